#include "ResamplerResponse.h"
#include "dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The resampler from outside: flat through the band, no images or aliases of it,
// linear phase with the delay it reports, and deaf to how the host splits its blocks.
using resampler_response::pi;

namespace
{
    const double hostRates[] = { 44100.0, 48000.0, 88200.0, 96000.0 };

    // Test tones, all whole multiples of 10 Hz: over rate / 10 frames each is a whole
    // number of cycles, and so are its images and aliases, so that fitting the tone
    // leaves exactly the rest of the spectrum.
    const double tones[] = { 20.0, 1000.0, 5000.0, 10000.0, 15000.0, 18000.0, 20000.0 };

    std::vector<float> sine (double frequency, double rate, int frames, float amplitude = 0.5f)
    {
        std::vector<float> v ((size_t) frames);

        for (int i = 0; i < frames; ++i)
            v[(size_t) i] = amplitude * (float) std::sin (2.0 * pi * frequency * i / rate);

        return v;
    }

    // Level in dB of what is left of x[from...] once the tone at `frequency` is fitted
    // out, against the tone's own level.
    double residueDb (const std::vector<float>& x, int from, double frequency, double rate)
    {
        const int n = (int) x.size() - from;
        double c = 0.0, s = 0.0;

        for (int i = 0; i < n; ++i)
        {
            const double phase = 2.0 * pi * frequency * (from + i) / rate;
            c += x[(size_t) (from + i)] * std::cos (phase);
            s += x[(size_t) (from + i)] * std::sin (phase);
        }

        c *= 2.0 / n;
        s *= 2.0 / n;
        double rest = 0.0;

        for (int i = 0; i < n; ++i)
        {
            const double phase = 2.0 * pi * frequency * (from + i) / rate;
            const double r = x[(size_t) (from + i)] - c * std::cos (phase) - s * std::sin (phase);
            rest += r * r;
        }

        const double toneRms = std::sqrt (0.5 * (c * c + s * s));
        return 20.0 * std::log10 (std::sqrt (rest / n) / toneRms);
    }

    // Level in dB of x[from...] against a sine of the given amplitude.
    double levelDb (const std::vector<float>& x, int from, double amplitude)
    {
        double sum = 0.0;

        for (size_t i = (size_t) from; i < x.size(); ++i)
            sum += (double) x[i] * x[i];

        return 10.0 * std::log10 (sum / (double) (x.size() - (size_t) from) / (0.5 * amplitude * amplitude));
    }
}

TEST (Oversampler, RoundTripIsFlatAndLinearPhaseWithTheDelayItReports)
{
    for (double rate : hostRates)
    {
        SCOPED_TRACE (rate);
        Oversampler os;
        os.prepare (rate, 512, 1);
        const int latency = os.latency();
        EXPECT_EQ (latency, Oversampler::latencyForRate (rate));
        EXPECT_EQ (os.factor(), rate < 88200.0 ? 4 : 2);

        const auto ir = resampler_response::roundTripImpulse (rate, 4 * latency + 64);
        const auto peak = std::max_element (ir.begin(), ir.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_EQ ((int) (peak - ir.begin()), latency);

        // Symmetric about the delay over the whole response; frames before 0 are 0.
        for (int k = 1; latency + k < (int) ir.size(); ++k)
        {
            const float before = k <= latency ? ir[(size_t) (latency - k)] : 0.0f;
            ASSERT_NEAR (ir[(size_t) (latency + k)], before, 1e-6f) << "frame " << latency + k;
        }

        double worst = 0.0;

        for (double f = 10.0; f <= 20000.0; f *= 1.02)
            worst = std::max (worst, std::abs (resampler_response::magnitudeDb (ir, f, rate)));

        EXPECT_LT (worst, 0.1);
        RecordProperty ("flatness_db_at_" + std::to_string ((int) rate), std::to_string (worst));
    }
}

// Up-sampling makes images of the band at m * rate +- f; down-sampling folds whatever
// lies above the host's band back into it. Both must stay 100 dB down for the band.
TEST (Oversampler, NoImagesOrAliasesOfTheBand)
{
    for (double rate : hostRates)
    {
        Oversampler os;
        const int block = 512, warm = 1024, frames = (int) rate / 10;
        os.prepare (rate, block, 1);
        const int factor = os.factor();
        const double high = factor * rate;

        for (double f : tones)
        {
            SCOPED_TRACE (::testing::Message() << f << " Hz at " << rate);

            // Images: everything up-sampling makes besides the tone.
            os.reset();
            const auto in = sine (f, rate, warm + frames);
            std::vector<float> up (in.size() * (size_t) factor), back (in.size());

            for (int start = 0; start < (int) in.size(); start += block)
            {
                const int n = std::min (block, (int) in.size() - start);
                os.up (0, in.data() + start, n, up.data() + start * factor);
            }

            EXPECT_LT (residueDb (up, warm * factor, f, high), -100.0);

            // Aliases: tones at the higher rate that fold onto f, down-sampled alone.
            for (int m = 1; m <= factor / 2; ++m)
                for (double g : { m * rate - f, m * rate + f })
                {
                    if (g > high / 2.0)
                        continue;

                    os.reset();
                    const auto above = sine (g, high, (warm + frames) * factor);

                    for (int start = 0; start < warm + frames; start += block)
                    {
                        const int n = std::min (block, warm + frames - start);
                        os.down (0, above.data() + start * factor, n, back.data() + start);
                    }

                    EXPECT_LT (levelDb (back, warm, 0.5), -100.0) << "from " << g << " Hz";
                }
        }
    }
}

// The same audio cut into calls of any size gives the same frames, and one channel
// leaves the other's state alone.
TEST (Oversampler, OutputDoesNotDependOnHowCallsSplitTheInput)
{
    const int frames = 3000, maxBlock = 512;

    for (double rate : hostRates)
    {
        SCOPED_TRACE (rate);
        const std::vector<float> inputs[2] { noise (frames, 7, 0.5f), noise (frames, 8, 0.5f) };

        const auto run = [&] (const std::vector<int>& pattern)
        {
            Oversampler os;
            os.prepare (rate, maxBlock, 2);
            const int factor = os.factor();
            std::vector<std::vector<float>> result (4);   // up, then round trip, per channel

            for (int c = 0; c < 2; ++c)
            {
                result[(size_t) c].resize ((size_t) (frames * factor));
                result[(size_t) (2 + c)].resize ((size_t) frames);
            }

            for (int start = 0, call = 0; start < frames; ++call)
            {
                const int n = std::min (pattern[(size_t) call % pattern.size()], frames - start);

                for (int c = 0; c < 2; ++c)
                {
                    float* high = result[(size_t) c].data() + start * factor;
                    os.up (c, inputs[c].data() + start, n, high);
                    os.down (c, high, n, result[(size_t) (2 + c)].data() + start);
                }

                start += n;
            }

            return result;
        };

        const auto whole = run ({ maxBlock });

        for (const auto& pattern : { std::vector<int> { 1 }, std::vector<int> { 7 }, std::vector<int> { 1, 511, 7, 300, 2 } })
            EXPECT_EQ (run (pattern), whole) << "calls of " << pattern[0] << (pattern.size() > 1 ? " and more" : "");
    }
}
