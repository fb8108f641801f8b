#pragma once

#include <cmath>

// Linear per-sample ramp of an output factor. It never snaps to its target: the
// value reached by the additions stays, and a new target restarts a full ramp.
struct GainRamp
{
    int counter = 0;
    int length = 0;
    float increment = 0.0f;
    float current = 1.0f;
    float target = 1.0f;

    void retarget (float newTarget)
    {
        if (newTarget == target)
            return;

        counter = 0;
        increment = (newTarget - current) * (float) (1.0 / length);
        target = newTarget;
    }

    void snap (float value)
    {
        current = target = value;
        increment = 0.0f;
        counter = length;
    }

    void step()
    {
        if (counter < length)
        {
            ++counter;
            current += increment;
        }
    }
};

// Decibels to a factor, with the float roundings that make 0 dB exactly 1.0.
inline float dbToGain (float decibels)
{
    const float c = 0.115129254758358f;   // ln(10) / 20
    const float x = decibels * c;
    return (float) std::exp ((double) x);
}
