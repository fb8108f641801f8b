/*
 * Builds one line of text for a parameter from its row in the product's table, its current value
 * and its readable name, with the row's kind choosing the form. A gain row goes further and asks
 * band_response for the band's frequency and the gain there; when one of these answers is missing,
 * a shorter text is returned. An index outside the table gives an empty string.
 */
#include "editor/ReadoutText.h"

#include "processor/BandResponse.h"
#include "processor/PanelUnits.h"

namespace
{
    // One decimal with its sign, and a true minus sign: "+3.0", "−6.0", "0.0".
    juce::String signedNumber (double v)
    {
        // Rounding comes before the sign is chosen, so −0.04 becomes zero and reads "0.0" without
        // a sign, while −5.96 reads "−6.0".
        const auto rounded = std::round (v * 10.0) / 10.0;
        const auto digits = juce::String (std::abs (rounded), 1);

        if (rounded > 0.0) return "+" + digits;
        if (rounded < 0.0) return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) + digits;
        return digits;
    }
}

juce::String readoutText (const EqualizerProcessor& processor, int parameter)
{
    const auto& product = processor.product;

    if (! juce::isPositiveAndBelow (parameter, product.numParameters()))
        return {};

    const auto& row = product.parameters[(size_t) parameter];
    const float value = processor.currentValue (parameter);
    const auto name = processor.readableName (parameter);

    switch (row.kind)
    {
        case ParameterKind::toggle:
            return name + " " + processor.readableText (parameter, value);

        case ParameterKind::stepped:
            // "Mid Frequency" is cut to "Mid"; a name without that word, such as "Mid Q", comes
            // back whole.
            return name.upToLastOccurrenceOf (" Frequency", false, false) + " " + processor.parameterText (parameter, value);

        case ParameterKind::output:
            return name + " " + signedNumber (panel_units::fromValue (row, value)) + " dB";

        case ParameterKind::gain:
        {
            auto text = name + " " + signedNumber (panel_units::fromValue (row, value));
            const int frequency = band_response::frequencySwitchOf (product, parameter);

            if (frequency < 0)
                return text;

            const auto hz = band_response::switchFrequency (processor, frequency);

            if (! hz)
                return text + " (band off)";

            // With no gain to report for this section, the text ends after the panel's number.
            if (const auto db = band_response::sectionGainDb (processor, parameter, *hz))
                text << " = " << signedNumber (*db) << " dB at " << processor.parameterText (frequency, processor.currentValue (frequency));

            return text;
        }
    }

    return {};
}
