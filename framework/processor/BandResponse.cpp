/*
 * Links a gain to its band's frequency switch by parameter name, reads that switch's frequency
 * from its display text, and measures a section's gain by running a sine through it. The index
 * from the first step suits the second, and the hertz from the second suits the third. Nothing is
 * kept between calls: each measurement gets a new rack and only reads the processor's values.
 */
#include "processor/BandResponse.h"

#include <cmath>
#include <vector>

namespace band_response
{
    int frequencySwitchOf (const ProductInfo& product, int gainParameter)
    {
        if (! juce::isPositiveAndBelow (gainParameter, product.numParameters())
            || product.parameters[(size_t) gainParameter].kind != ParameterKind::gain)
            return -1;

        // A name without "Gain" is kept whole, so the search is then for that name plus "Freq".
        const auto band = juce::String (product.parameters[(size_t) gainParameter].name).upToLastOccurrenceOf ("Gain", false, false);

        for (int i = 0; i < product.numParameters(); ++i)
            if (product.parameters[(size_t) i].kind == ParameterKind::stepped && band + "Freq" == product.parameters[(size_t) i].name)
                return i;

        return -1;
    }

    std::optional<double> switchFrequency (const EqualizerProcessor& processor, int switchParameter)
    {
        const auto text = processor.parameterText (switchParameter, processor.currentValue (switchParameter))
                              .removeCharacters (" ").toLowerCase();

        // Tested before "hz", which "1.6khz" also ends with and which would give 1.6 instead of
        // 1600.
        if (text.endsWith ("khz"))
            return text.dropLastCharacters (3).getDoubleValue() * 1000.0;

        if (text.endsWith ("hz"))
            return text.dropLastCharacters (2).getDoubleValue();

        return std::nullopt;
    }

    std::optional<double> sectionGainDb (const EqualizerProcessor& processor, int parameter, double hz)
    {
        const auto& product = processor.product;
        auto rack = processor.createSectionRack();

        if (rack == nullptr || ! juce::isPositiveAndBelow (parameter, product.numParameters()) || hz <= 0.0)
            return std::nullopt;

        const int index = product.parameters[(size_t) parameter].section;

        if (index < 0)
            return std::nullopt;

        // With high accuracy the sections run at a multiple of the host's rate, and
        // the resampling around them is flat in the band.
        const double hostRate = processor.getSampleRate() > 0.0 ? processor.getSampleRate() : 48000.0;
        const double rate = hostRate * (processor.isHighAccuracy() ? Oversampler::factorForRate (hostRate) : 1);
        auto& section = rack->section (index);
        section.setSampleRate ((float) rate);
        section.reset();

        for (int i = 0; i < product.numParameters(); ++i)
            if (product.parameters[(size_t) i].section == index)
                rack->setting (i) = processor.currentValue (i);

        // Coming after the reset and the settings, this loads the coefficients at once, without a
        // ramp.
        section.updateCoefficients();

        // A tone long enough for the lowest band to settle, then whole cycles measured.
        const double cycle = rate / hz;
        // At 48000 Hz a 60 Hz tone has 800 frames a cycle: 16000 frames settle (20 cycles exceed
        // 0.3 s), then 3200 are measured (4 cycles exceed 0.05 s).
        const int settle = (int) std::ceil (std::max (0.3 * rate, 20.0 * cycle));
        const int measured = (int) std::round (std::ceil (std::max (0.05 * rate, 4.0 * cycle) / cycle) * cycle);
        std::vector<float> tone ((size_t) (settle + measured));

        for (size_t n = 0; n < tone.size(); ++n)
            tone[n] = (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * (double) n / cycle));

        double in = 0.0;

        for (int n = settle; n < (int) tone.size(); ++n)
            in += (double) tone[(size_t) n] * tone[(size_t) n];

        // Works in place, so the input's energy has to be summed before this call.
        section.processMono (tone.data(), (int) tone.size());
        double out = 0.0;

        for (int n = settle; n < (int) tone.size(); ++n)
            out += (double) tone[(size_t) n] * tone[(size_t) n];

        // Written as a negation so that a NaN sum is refused along with silence.
        if (! (in > 0.0 && out > 0.0))
            return std::nullopt;

        // Energies, not amplitudes, hence 10 rather than 20: four times the energy is about 6 dB.
        return 10.0 * std::log10 (out / in);
    }
}
