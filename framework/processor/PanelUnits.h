#pragma once

#include "processor/ParameterTable.h"

#include <cmath>

// A parameter in the units its panel prints, as the formats that carry plain
// numbers (LV2 ports, CLAP) see it: a frequency switch as its position 0..k, an
// on/off switch as 0 or 1, a gain as -10..+10 steps, the output as -20..+20 dB.
namespace panel_units
{
    struct Range
    {
        double minimum, maximum;
    };

    inline Range range (const ParameterRow& row)
    {
        switch (row.kind)
        {
            case ParameterKind::toggle:  return { 0.0, 1.0 };
            case ParameterKind::stepped: return { 0.0, (double) row.steps };
            case ParameterKind::gain:    return { -10.0, 10.0 };
            case ParameterKind::output:  return { -20.0, 20.0 };
        }

        return { 0.0, 1.0 };
    }

    // The panel number of a 0..1 value, as the panel's own texts compute it.
    inline double fromValue (const ParameterRow& row, float value)
    {
        value = limitToUnitRange (value);

        switch (row.kind)
        {
            case ParameterKind::toggle:  return value > 0.0f ? 1.0 : 0.0;
            case ParameterKind::stepped: return std::round ((double) value * row.steps);
            case ParameterKind::gain:    return 20.0f * value - 10.0f;
            case ParameterKind::output:  return 40.0f * value - 20.0f;
        }

        return value;
    }

    // The 0..1 value of any panel number a host may send: out-of-range numbers are
    // held at the ends, a switch goes to the nearest position, an on/off switch is
    // on from one half up. Not-a-number gives the default.
    inline float toValue (const ParameterRow& row, double number)
    {
        if (std::isnan (number))
            return row.defaultValue;

        const auto r = range (row);
        number = number < r.minimum ? r.minimum : (number > r.maximum ? r.maximum : number);

        switch (row.kind)
        {
            case ParameterKind::toggle:  return number >= 0.5 ? 1.0f : 0.0f;
            case ParameterKind::stepped: return (float) (std::round (number) / row.steps);
            case ParameterKind::gain:    return (float) ((number + 10.0) / 20.0);
            case ParameterKind::output:  return (float) ((number + 20.0) / 40.0);
        }

        return row.defaultValue;
    }
}
