/*
 * Turns parameter values into text and typed text back into values. Both directions work from the
 * table row: its kind picks the formula or the label list, and the helpers in the second unnamed
 * namespace take numbers, units and label words apart. Reading reports failure as an empty
 * optional, and valueForText replaces that with the stored value. A change to a formula on one
 * side needs the matching change on the other, or a shown text no longer reads back as its value.
 */
#include "processor/EqualizerProcessor.h"

#include <cmath>
#include <optional>

juce::String EqualizerProcessor::parameterText (int index, float v) const
{
    if (! juce::isPositiveAndBelow (index, numParameters()))
        return {};

    // Hosts may ask for the text of any number; show what such a value would do.
    v = std::isnan (v) ? 0.0f : limitToUnitRange (v);
    const auto& s = row (index);

    switch (s.kind)
    {
        case ParameterKind::toggle:
            return v == 0.0f ? "Off" : "On";

        case ParameterKind::gain:
            return juce::String (20.0f * v - 10.0f, 2);

        case ParameterKind::output:
            return juce::String (40.0f * v - 20.0f, 2) + "db";

        case ParameterKind::stepped:
            // The first label whose bound fits wins, so the bounds must ascend. The loop stops
            // before the last label, which is the fallback and must exist. The value is widened to
            // double for the test: 0.1f becomes slightly more than 0.1, so an inclusive bound has
            // to be a widened float too if it is to match.
            for (size_t k = 0; k + 1 < s.labels.size(); ++k)
            {
                const auto& l = s.labels[k];

                if (l.inclusive ? (double) v <= l.bound : (double) v < l.bound)
                    return l.label;
            }

            return s.labels.back().label;
    }

    return {};
}

juce::String EqualizerProcessor::readableName (int index) const
{
    // The list of readable names may be shorter than the table; a parameter without an entry keeps
    // its table name.
    if (! juce::isPositiveAndBelow (index, (int) product.readableNames.size()))
        return juce::isPositiveAndBelow (index, numParameters()) ? juce::String (row (index).name) : juce::String();

    return product.readableNames[(size_t) index].name;
}

juce::String EqualizerProcessor::readableText (int index, float value) const
{
    if (juce::isPositiveAndBelow (index, (int) product.readableNames.size()) && row (index).kind == ParameterKind::toggle)
    {
        const auto& names = product.readableNames[(size_t) index];
        // Asking parameterText keeps a single rule for what counts as on.
        return parameterText (index, value) == "On" ? names.on : names.off;
    }

    return parameterText (index, value);
}

namespace
{
    // A plain decimal number ("-3", "+1.5", ".5"), read without the locale.
    std::optional<double> decimalValue (const juce::String& text)
    {
        auto t = text.trim();
        const bool hasDigit = t.containsAnyOf ("0123456789");
        const auto body = t.startsWithChar ('-') || t.startsWithChar ('+') ? t.substring (1) : t;

        // Only one sign was removed, so "--3" fails here. Two different dot positions refuse
        // "1.2.3"; without a dot both searches give -1 and agree.
        if (! hasDigit || ! body.containsOnly ("0123456789.") || body.indexOfChar ('.') != body.lastIndexOfChar ('.'))
            return std::nullopt;

        return t.getDoubleValue();
    }

    juce::String withoutSuffix (juce::String text, const char* suffix)
    {
        text = text.trim();
        // The second trim removes the space before the unit: "3 dB" becomes "3".
        return text.endsWithIgnoreCase (suffix) ? text.dropLastCharacters ((int) strlen (suffix)).trim() : text;
    }

    // A frequency text as a number and the factor of its unit: "1.6 kHz", "1.6k" and
    // "1.6khz" give (1.6, 1000), "60 Hz" (60, 1), "60" (60, 0: no unit given).
    std::optional<std::pair<double, double>> frequencyValue (const juce::String& text)
    {
        auto t = text.removeCharacters (" ").toLowerCase();
        double unit = 0.0;

        // "khz" has to be tested before "hz", or "1.6khz" would be cut to "1.6k" and fail as a
        // number.
        if (t.endsWith ("khz"))     { unit = 1000.0; t = t.dropLastCharacters (3); }
        else if (t.endsWith ("k"))  { unit = 1000.0; t = t.dropLastCharacters (1); }
        else if (t.endsWith ("hz")) { unit = 1.0;    t = t.dropLastCharacters (2); }

        if (auto number = decimalValue (t))
            return std::make_pair (*number, unit);

        return std::nullopt;
    }

    bool sameNumber (double a, double b)
    {
        // The tolerance is relative, to absorb rounding in products such as 1.6 * 1000. Two zeros
        // still match, since 0 <= 0.
        return std::abs (a - b) <= 1.0e-9 * std::max (std::abs (a), std::abs (b));
    }

    // Whether the entered text names a position label: the same words in any case,
    // or the same frequency with or without its unit.
    bool namesLabel (const juce::String& entered, const juce::String& label)
    {
        if (entered.removeCharacters (" ").equalsIgnoreCase (label.removeCharacters (" ")))
            return true;

        const auto e = frequencyValue (entered), l = frequencyValue (label);

        if (! e || ! l)
            return false;

        // Without a unit the number is compared as printed: "1.6" finds "1.6 kHz", "1600" does
        // not.
        if (e->second == 0.0)
            return sameNumber (e->first, l->first);

        // With a unit both sides are compared in Hz, so "1600 Hz" finds "1.6 kHz". A label without
        // a unit counts as Hz.
        return sameNumber (e->first * e->second, l->first * (l->second == 0.0 ? 1.0 : l->second));
    }
}

float EqualizerProcessor::valueForText (int index, const juce::String& text) const
{
    if (! juce::isPositiveAndBelow (index, numParameters()))
        return 0.0f;

    // Text that cannot be read gives the value stored in the active channel of the current
    // program.
    const auto& p = program (currentProgram.load());
    return readValueText (index, text).value_or (p.value (p.active(), index));
}

std::optional<float> EqualizerProcessor::readValueText (int index, const juce::String& text) const
{
    if (! juce::isPositiveAndBelow (index, numParameters()))
        return std::nullopt;

    const auto& s = row (index);

    switch (s.kind)
    {
        case ParameterKind::toggle:
        {
            const auto t = text.trim();
            const auto* names = juce::isPositiveAndBelow (index, (int) product.readableNames.size())
                                  ? &product.readableNames[(size_t) index] : nullptr;

            if (t.equalsIgnoreCase ("on") || (names != nullptr && t.equalsIgnoreCase (names->on)))   return 1.0f;
            if (t.equalsIgnoreCase ("off") || (names != nullptr && t.equalsIgnoreCase (names->off))) return 0.0f;
            return std::nullopt;
        }

        case ParameterKind::gain:
            // "+3 dB" gives (3 + 10) / 20 = 0.65; "15" gives 1.25 and is held at 1.
            if (auto db = decimalValue (withoutSuffix (text, "db")))
                return limitToUnitRange ((float) ((*db + 10.0) / 20.0));
            return std::nullopt;

        case ParameterKind::output:
            if (auto db = decimalValue (withoutSuffix (text, "db")))
                return limitToUnitRange ((float) ((*db + 20.0) / 40.0));
            return std::nullopt;

        case ParameterKind::stepped:
            // The first matching label wins. Its place in the list is the switch position, so
            // label 2 of a switch with 4 steps gives 2 / 4 = 0.5.
            for (size_t position = 0; position < s.labels.size(); ++position)
                if (namesLabel (text, s.labels[position].label))
                    return (float) ((double) position / s.steps);
            return std::nullopt;
    }

    return std::nullopt;
}
