#pragma once

// Ramp length shared by the section coefficient ramps and the output volume ramp;
// about 46 ms at 44.1/88.2/176.4 kHz. Boundary rates take the longer ramp.
inline int rampLengthForRate (float rate)
{
    if (rate < 34050.0f)  return 1024;
    if (rate < 68000.0f)  return 2048;
    if (rate < 136000.0f) return 4096;
    return 8192;
}

// Sample-rate band A..D (0..3) by which sections adjust component values, since the
// bilinear transform is used without pre-warping.
inline int sampleRateBand (float rate)
{
    if (rate < 46000.0f) return 0;
    if (rate < 68100.0f) return 1;
    if (rate < 92100.0f) return 2;
    return 3;
}
