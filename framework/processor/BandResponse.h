#pragma once

#include "processor/EqualizerProcessor.h"

#include <optional>

// What a band does to the sound at its own frequency, measured on a fresh copy of
// the product's sections set as the processor's are: the figure a readout shows
// beside a gain. Runs on the message thread; the processor's own sections are
// never touched.
namespace band_response
{
    // The switch that sets the frequency of a gain's band ("midGain" -> "midFreq"),
    // or -1 for a parameter that is no band's gain.
    int frequencySwitchOf (const ProductInfo&, int gainParameter);

    // The frequency a band switch stands on ("1.6 kHz" -> 1600), or nothing when
    // the band is off.
    std::optional<double> switchFrequency (const EqualizerProcessor&, int switchParameter);

    // The gain in dB at hz of the section a parameter drives, with every setting as
    // the processor now holds it, at the rate its sections run at; nothing when the product
    // gives no sections to measure.
    std::optional<double> sectionGainDb (const EqualizerProcessor&, int parameter, double hz);
}
