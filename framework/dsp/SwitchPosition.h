#pragma once

#include <cstddef>

// Position of a stepped switch for any value: the number of bucket starts (single
// precision, ascending, the last one 1.0) at or below it. Values below 0, and NaN,
// select the last position like values of 1 and above.
template <std::size_t N>
int switchPosition (float value, const float (&bucketStarts)[N])
{
    if (! (value >= 0.0f))
        return (int) N;

    int position = 0;

    for (const float start : bucketStarts)
        if (value >= start)
            ++position;

    return position;
}

// The same for evenly spaced positions 0..steps, position j starting at j/steps in
// single precision, so the values the processor writes land exactly on their positions.
inline int switchPosition (float value, int steps)
{
    if (! (value >= 0.0f) || value >= 1.0f)
        return steps;

    int position = 0;

    while (position + 1 < steps && value >= (float) (position + 1) / (float) steps)
        ++position;

    return position;
}
