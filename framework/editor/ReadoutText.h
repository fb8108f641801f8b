#pragma once

#include "processor/EqualizerProcessor.h"

// What the readout beside a control says, in the panel's units: "Mid 1.6 kHz",
// "Mid Q Narrow", "Output −6.0 dB", and for a band's gain also what the band does
// at its frequency, "Mid Gain +3.0 = +5.8 dB at 1.6 kHz", measured on the
// product's own sections.
juce::String readoutText (const EqualizerProcessor&, int parameter);
