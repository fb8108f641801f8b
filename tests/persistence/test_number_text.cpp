// Number and integer texts of patch documents.
#include "PersistenceFixture.h"

#include <limits>

// Exponent form begins below 0.0001 and at a million, judged after rounding: 999999.5 rounds up to
// seven digits and so becomes 1e+06. Six digits also hide what widening a float adds, so (float)
// 0.1 is still written as 0.1.
TEST (NumberText, SixSignificantDigitsInTheShorterForm)
{
    const struct { double value; const char* text; } cases[] = {
        { 0.5, "0.5" },                 { 3.0, "3" },                     { 0.123456789, "0.123457" },
        { 0.0, "0" },                   { -0.25, "-0.25" },               { 1.0e-5, "1e-05" },
        { 0.0001, "0.0001" },           { 0.000123456789, "0.000123457" }, { 123456.0, "123456" },
        { 1234567.0, "1.23457e+06" },   { 999999.5, "1e+06" },            { 1.0e20, "1e+20" },
        { 2.5e-300, "2.5e-300" },       { (float) 0.1, "0.1" },           { (float) 0.7, "0.7" },
        { (float) (1.0 / 3.0), "0.333333" }, { 20.0, "20" },              { -1.0e-7, "-1e-07" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (persistence::numberText (c.value), c.text) << c.value;
}

// Leading spaces and a sign are accepted, reading stops at the first character that is no digit,
// and text without digits gives 0. Numbers beyond the integer range stop at its ends instead of
// wrapping around.
TEST (NumberText, IntegersAreLeadingDigitsAndSaturate)
{
    const struct { const char* text; int value; } cases[] = {
        { "12", 12 }, { "-3", -3 }, { "+4", 4 }, { "  7x", 7 }, { "3abc", 3 }, { "1.9", 1 },
        { "x7", 0 }, { "", 0 }, { "-", 0 },
        { "99999999999", std::numeric_limits<int>::max() }, { "-99999999999", std::numeric_limits<int>::min() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (persistence::integerValue (c.text), c.value) << c.text;
}

// 1e39 fits a double but not a float, and 1e400 fits neither. The empty result differs from 0, so
// a caller can keep its old value.
TEST (NumberText, FloatsOutsideSinglePrecisionAreRefused)
{
    EXPECT_EQ (persistence::floatValue ("0.25"), 0.25f);
    EXPECT_EQ (persistence::floatValue ("abc"), 0.0f);    // no number reads as 0
    EXPECT_EQ (persistence::floatValue ("-1e-05"), -1.0e-5f);

    for (auto* text : { "nan", "inf", "-inf", "1e39", "-1e39", "1e400" })
        EXPECT_FALSE (persistence::floatValue (text).has_value()) << text;
}
