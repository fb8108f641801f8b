#pragma once

#include "dsp/Oversampler.h"

#include <cmath>
#include <complex>
#include <vector>

// The resampler measured from outside: impulse responses and tone levels.
namespace resampler_response
{
    constexpr double pi = 3.14159265358979323846;

    // Host frames of up then down for a unit impulse at frame 0.
    inline std::vector<float> roundTripImpulse (double hostRate, int frames)
    {
        Oversampler os;
        os.prepare (hostRate, frames, 1);
        std::vector<float> in ((size_t) frames, 0.0f), high ((size_t) (frames * os.factor())), out ((size_t) frames);
        in[0] = 1.0f;
        os.up (0, in.data(), frames, high.data());
        os.down (0, high.data(), frames, out.data());
        return out;
    }

    // The spectrum of an impulse response at one frequency.
    inline std::complex<double> spectrum (const std::vector<float>& ir, double frequency, double rate)
    {
        std::complex<double> sum = 0.0;

        for (size_t i = 0; i < ir.size(); ++i)
            sum += (double) ir[i] * std::polar (1.0, -2.0 * pi * frequency * (double) i / rate);

        return sum;
    }

    inline double magnitudeDb (const std::vector<float>& ir, double frequency, double rate)
    {
        return 20.0 * std::log10 (std::abs (spectrum (ir, frequency, rate)));
    }
}
