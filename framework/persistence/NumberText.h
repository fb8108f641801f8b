#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace persistence
{
    // A number as patch documents carry it: six significant digits, the shorter
    // of fixed and exponent form, no trailing zeros, a point as separator
    // ("0.5", "3", "0.123457", "1e-05", "1.23457e+06"). Independent of the locale.
    juce::String numberText (double value);

    // The leading decimal digits of a text after optional white space and sign;
    // 0 without digits. Values beyond the int range saturate.
    int integerValue (const juce::String& text);

    // The value narrowed to single precision, or nothing when it is not finite there.
    std::optional<float> finiteFloat (double value);

    // The text's number in single precision (0 for text that is no number), or
    // nothing when it is not finite in single precision.
    std::optional<float> floatValue (const juce::String& text);
}
