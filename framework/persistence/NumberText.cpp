/*
 * Converts between numbers and document text without regard to the locale, and keeps the results
 * within what an int or a float can hold.
 */
#include "persistence/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace persistence
{
    juce::String numberText (double value)
    {
        char text[64];
        // Six digits with sign, point and exponent fit easily in 64 characters. No terminating
        // zero is added, so the length comes from the returned pointer.
        const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 6);
        return juce::String (text, (size_t) (result.ptr - text));
    }

    int integerValue (const juce::String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 v = 0;

        // Capping at each digit keeps v from overflowing however long the text is. The cap is
        // 2147483648, one above the int maximum, so that -2147483648 comes out exactly.
        for (; *p >= '0' && *p <= '9'; ++p)
            v = juce::jmin (limit, v * 10 + (juce::int64) (*p - '0'));

        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(),
                                   negative ? -v : v);
    }

    std::optional<float> finiteFloat (double value)
    {
        // Narrowing a double beyond the float range is undefined, so check first.
        if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
            return std::nullopt;

        return (float) value;
    }

    std::optional<float> floatValue (const juce::String& text)
    {
        return finiteFloat (text.getDoubleValue());
    }
}
