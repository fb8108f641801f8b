/*
 * Writes the same samples to both channels: a sweep over the first three quarters, then a steady
 * tone whose phase restarts at zero.
 */
#include "host/TestSignal.h"

#include <cmath>

namespace host
{
    juce::AudioBuffer<float> makeTestSignal (double sampleRate, double seconds)
    {
        const int total = (int) (sampleRate * seconds);
        const int sweepLength = total * 3 / 4;
        const double f0 = 20.0, f1 = 20000.0, level = std::pow (10.0, -12.0 / 20.0);
        const double k = std::log (f1 / f0);
        juce::AudioBuffer<float> audio (2, total);

        for (int i = 0; i < total; ++i)
        {
            double phase;

            if (i < sweepLength)
            {
                const double t = i / sampleRate, duration = sweepLength / sampleRate;
                // The phase is the integral of the rising frequency f0 * exp (k * t / duration),
                // so the frequency goes from f0 at t = 0 to f1 at the sweep's end.
                phase = 2.0 * juce::MathConstants<double>::pi * f0 * duration / k * (std::exp (t / duration * k) - 1.0);
            }
            else
            {
                phase = 2.0 * juce::MathConstants<double>::pi * 1000.0 * (i - sweepLength) / sampleRate;
            }

            const float s = (float) (level * std::sin (phase));
            audio.setSample (0, i, s);
            audio.setSample (1, i, s);
        }

        return audio;
    }
}
