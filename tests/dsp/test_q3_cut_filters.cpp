/*
 * Checks the low-cut and high-cut sections through their computed coefficients and through the
 * audio they produce. Helpers build a section at one switch position, then read its frequency
 * response or take a snapshot of its targets, mix target and gain, so that positions and sample
 * rates can be compared. The response tests cover corners, flatness, switch buckets and
 * sample-rate bands. The audio tests cover the off position and the fade from off to on, which is
 * compared sample by sample with a plain third-order filter kept in step with the section.
 */
#include "dsp/TestSignals.h"
#include "FilterResponse.h"
#include "orvo-q3/sections/HighCut.h"
#include "orvo-q3/sections/LowCut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace orvo_q3;
using filter_response::findCrossing;
using filter_response::targetDb;

namespace
{
    // The position is set before the only update, so the returned section has its coefficients
    // loaded directly, with no ramp from an earlier setting.
    template <typename Section>
    Section firstUpdate (float cutPosition, float rate = 44100.0f)
    {
        Section s;
        s.setSampleRate (rate);
        s.reset();
        s.cutPosition = cutPosition;
        s.updateCoefficients();
        return s;
    }

    // The coefficients alone leave out the make-up gain. A factor of 1.656 adds about 4.4 dB, so a
    // unity pass band means the network itself sits near -4.4 dB.
    template <typename Section>
    double outputDb (const Section& s, double frequency)
    {
        return targetDb (s, frequency) + 20.0 * std::log10 (s.outputGain);
    }


    // The off positions, 0 for the low cut and 1 for the high cut, are left out of the table
    // because their output gain is 1 and not the 1.656 that the test requires.
    struct CornerCase
    {
        bool lowCut;
        float position;
        float rate;
        double cornerHz;
    };

    // Low cuts do not depend on the rate; the high-cut factors keep corners near their
    // labels at both rates.
    const CornerCase cornerCases[] = {
        { true, 0.25f, 44100, 40 },   { true, 0.5f, 44100, 67 },    { true, 0.75f, 44100, 137 },  { true, 1.0f, 44100, 264 },
        { true, 0.25f, 96000, 40 },   { true, 1.0f, 96000, 264 },
        { false, 0.0f, 44100, 6040 }, { false, 0.2f, 44100, 8000 }, { false, 0.4f, 44100, 9940 },
        { false, 0.6f, 44100, 13700 }, { false, 0.8f, 44100, 17800 },
        { false, 0.0f, 96000, 6040 }, { false, 0.2f, 96000, 8100 }, { false, 0.4f, 96000, 10080 },
        { false, 0.6f, 96000, 14000 }, { false, 0.8f, 96000, 18200 },
    };
}

TEST (Q3CutFilters, CornersSitNearTheirLabelsWithAFlatPassBand)
{
    for (const auto& c : cornerCases)
    {
        SCOPED_TRACE (testing::Message() << (c.lowCut ? "LowCut " : "HighCut ") << c.position << " at " << c.rate);

        // Both sections are built for every case, but only the one chosen by lowCut is measured.
        const LowCut low = firstUpdate<LowCut> (c.position, c.rate);
        const HighCut high = firstUpdate<HighCut> (c.position, c.rate);
        auto db = [&] (double f) { return c.lowCut ? outputDb (low, f) : outputDb (high, f); };

        ASSERT_DOUBLE_EQ (c.lowCut ? low.outputGain : high.outputGain, 1.656);

        // The far pass band (Nyquist for a low cut, DC for a high cut) is unity after make-up.
        const double passBand = c.lowCut ? db (c.rate / 2) : db (0.0);
        EXPECT_NEAR (passBand, 0.0, 0.3);

        // The corner is taken 3 dB below the measured pass band, not below 0 dB, so a small level
        // error does not shift it. The high-cut search stops just short of Nyquist.
        const double corner = c.lowCut ? findCrossing (db, passBand - 3.0, 5.0, 2000.0)
                                       : findCrossing (db, passBand - 3.0, 1000.0, 0.4999 * c.rate);
        // The tolerance is 2 percent, so a 40 Hz corner may lie between 39.2 and 40.8 Hz.
        EXPECT_NEAR (corner, c.cornerHz, 0.02 * c.cornerHz);

        // No peaking anywhere.
        for (double f = 10.0; f < 0.5 * c.rate; f *= 1.02)
            EXPECT_LT (db (f), 0.3) << f << " Hz";
    }
}

namespace
{
    struct SectionState
    {
        std::vector<double> targets;
        double mixTarget, outputGain;

        // Mix and gain have to be compared too: the low cut loads the same coefficients at 0 and
        // 0.25, so only these two fields tell off from the lowest cut. Equality is exact, as
        // positions in one bucket must give identical results.
        bool operator== (const SectionState& o) const
        {
            return targets == o.targets && mixTarget == o.mixTarget && outputGain == o.outputGain;
        }
    };

    template <typename Section>
    SectionState stateFor (float cutPosition, float rate = 44100.0f)
    {
        const Section s = firstUpdate<Section> (cutPosition, rate);
        // A third-order filter has seven targets: a1 to a3 followed by b0 to b3.
        return { std::vector<double> (s.target, s.target + 7), s.mixTarget, s.outputGain };
    }

    // Gives the largest float smaller than v, for v above -1, to probe the last value before a
    // bucket starts.
    float below (float v) { return std::nextafter (v, -1.0f); }
}

TEST (Q3CutFilters, SwitchValuesFallIntoSinglePrecisionBuckets)
{
    // value -> the bucket start (or 0 / 1.0) whose position it must select
    const std::pair<float, float> lowCutCases[] = {
        { below (0.25f), 0.0f }, { 0.25f, 0.3f }, { below (0.5f), 0.25f }, { 0.5f, 0.6f },
        { 0.75f, 0.9f }, { below (1.0f), 0.75f }, { 7.0f, 1.0f }, { -0.01f, 1.0f },
    };
    const std::pair<float, float> highCutCases[] = {
        { below (0.2f), 0.0f }, { 0.2f, 0.3f }, { 0.4f, 0.5f }, { 0.6f, 0.7f }, { 0.8f, 0.9f },
        { below (1.0f), 0.8f }, { 3.0f, 1.0f }, { -0.5f, 1.0f },
    };

    // Out-of-range values on either side select position 1.0. A negative value therefore gives the
    // highest low cut here, but off for the high cut below.
    for (const auto& [value, same] : lowCutCases)
        EXPECT_TRUE (stateFor<LowCut> (value) == stateFor<LowCut> (same)) << "LowCut " << value;

    for (const auto& [value, same] : highCutCases)
        EXPECT_TRUE (stateFor<HighCut> (value) == stateFor<HighCut> (same)) << "HighCut " << value;

    // The "on" buckets are distinct networks; "Off" is the lowest low cut and highest high cut.
    std::vector<SectionState> lowStates, highStates;

    for (const float v : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        lowStates.push_back (stateFor<LowCut> (v));

    for (const float v : { 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f })
        highStates.push_back (stateFor<HighCut> (v));

    for (size_t i = 0; i < lowStates.size(); ++i)
    {
        EXPECT_EQ (lowStates[i].mixTarget, i == 0 ? 0.0 : 1.0);
        EXPECT_EQ (lowStates[i].outputGain, i == 0 ? 1.0 : 1.656);

        // j starts at 1 because the off state at index 0 shares its preloaded coefficients with
        // index 1 and would fail this check.
        for (size_t j = 1; j < i; ++j)
            EXPECT_NE (lowStates[i].targets, lowStates[j].targets) << i << " " << j;
    }

    for (size_t i = 0; i < highStates.size(); ++i)
    {
        EXPECT_EQ (highStates[i].mixTarget, i == 5 ? 0.0 : 1.0);
        EXPECT_EQ (highStates[i].outputGain, i == 5 ? 1.0 : 1.656);

        // The i < 5 condition keeps the off state, the last entry, out of the pairwise comparison,
        // since its coefficients are only a preload.
        for (size_t j = 0; j < i && i < 5; ++j)
            EXPECT_NE (highStates[i].targets, highStates[j].targets) << i << " " << j;
    }
}

TEST (Q3CutFilters, HighCutBandEdgeRatesTakeTheUpperBand)
{
    struct Case { float rate, position; bool bandChanges; };

    // The rates are the lower edges of the sample-rate bands. An edge belongs to the band above
    // it, so coefficients may jump just below the edge but not just above it.
    const Case cases[] = {
        { 46000.0f, 0.0f, true }, { 68100.0f, 0.0f, true }, { 92100.0f, 0.8f, true }, { 92100.0f, 0.6f, true },
        // "6 kHz", "8 kHz" and "10 kHz" use the same factors in bands C and D.
        { 92100.0f, 0.0f, false }, { 92100.0f, 0.4f, false },
    };

    auto maxDifference = [] (const SectionState& a, const SectionState& b)
    {
        double d = 0.0;

        // The result is the largest absolute difference, not a relative one. The limits of 1e-5
        // and 1e-3 leave a factor of 100 between a mere rate step and a change of factors.
        for (size_t i = 0; i < a.targets.size(); ++i)
            d = std::max (d, std::abs (a.targets[i] - b.targets[i]));

        return d;
    };

    for (const auto& c : cases)
    {
        const auto atEdge = stateFor<HighCut> (c.position, c.rate);
        const auto justAbove = stateFor<HighCut> (c.position, std::nextafter (c.rate, 1e6f));
        const auto justBelow = stateFor<HighCut> (c.position, std::nextafter (c.rate, 0.0f));

        // A float step of the rate alone moves the coefficients by about 1e-7 relative.
        EXPECT_LT (maxDifference (atEdge, justAbove), 1e-5) << c.rate << " " << c.position;

        if (c.bandChanges)
            EXPECT_GT (maxDifference (atEdge, justBelow), 1e-3) << c.rate << " " << c.position;
        else
            EXPECT_LT (maxDifference (atEdge, justBelow), 1e-5) << c.rate << " " << c.position;
    }
}

TEST (Q3CutFilters, OffAsFirstSettingPassesTheInputAndPreloads)
{
    const auto input = noise (3000);

    {
        LowCut s = firstUpdate<LowCut> (0.0f);
        auto buffer = input;
        s.processMono (buffer.data(), (int) buffer.size());
        // Exact equality needs both a fully dry mix and an output gain of 1; the 1.656 make-up
        // must not apply while off.
        EXPECT_EQ (buffer, input);

        // The preload is the "45 Hz" network.
        EXPECT_EQ (std::vector<double> (s.target, s.target + 7), stateFor<LowCut> (0.25f).targets);
    }
    {
        HighCut s = firstUpdate<HighCut> (1.0f);
        auto left = input, right = noise (3000, 2), rightIn = right;
        s.processStereo (left.data(), right.data(), (int) left.size());
        EXPECT_EQ (left, input);
        EXPECT_EQ (right, rightIn);
    }
}

namespace
{
    // Off first, then switched on: the output must be the make-up gain times the dry/wet
    // mix of the input and a plain order-3 filter that runs the same coefficient ramp.
    template <typename Section>
    void checkSwitchOnFade (float offPosition, float onPosition)
    {
        // This is the ramp length for the default 44.1 kHz of firstUpdate. The input has 500
        // frames while off, the whole fade, and 200 frames at full mix.
        constexpr int rampLength = 2048;
        const auto input = noise (500 + rampLength + 200);

        Section s = firstUpdate<Section> (offPosition);

        FxSZBase3 reference;
        // The reference starts from the section's own coefficients and pending flag. No sample
        // rate is set on it, so its initial ramp length has to match the section's for the two to
        // stay aligned.
        std::copy (s.current, s.current + 7, reference.current);
        std::copy (s.target, s.target + 7, reference.target);
        reference.firstUpdate = false;
        reference.updatePending = s.updatePending;

        int n = 0;

        for (; n < 500; ++n)
        {
            float x = input[(size_t) n], r = x;
            s.processMono (&x, 1);
            // The reference output is discarded, but the call fills its history. The later match
            // thus requires the section to keep its filter running while the mix is dry.
            reference.processMono (&r, 1);
            ASSERT_EQ (x, input[(size_t) n]);
        }

        s.cutPosition = onPosition;
        s.updateCoefficients();
        // The new targets are copied and marked pending before the next frame, so both coefficient
        // ramps start on the same sample.
        std::copy (s.target, s.target + 7, reference.target);
        reference.updatePending = true;

        for (int frame = 1; n < (int) input.size(); ++n, ++frame)
        {
            const float x = input[(size_t) n];
            float out = x, r = x;
            s.processMono (&out, 1);
            reference.processMono (&r, 1);

            const double filtered = reference.history[0][3];   // y1 at full precision
            // The mix steps before it is used: frame 1 has m = 1/2048, and m reaches 1 at frame
            // 2048 and stays there.
            const double m = std::min (frame, rampLength) / (double) rampLength;
            // The gain multiplies dry and wet parts alike, so the full 1.656 applies from frame 1
            // while the filter is still fading in. The sum stays in double and is rounded to float
            // once, as the exact comparison demands.
            const float expected = (float) (((double) x * (1.0 - m) + filtered * m) * 1.656);

            ASSERT_EQ (out, expected) << "frame " << frame;
        }

        EXPECT_EQ (s.mixCurrent, 1.0);
    }
}

TEST (Q3CutFilters, SwitchingOnLiftsAtOnceAndFadesTheFilterIn)
{
    {
        SCOPED_TRACE ("LowCut");
        // Position 0.5 differs from the network preloaded at 0, which is that of 0.25, so the
        // coefficients ramp while the mix fades.
        checkSwitchOnFade<LowCut> (0.0f, 0.5f);
    }
    {
        SCOPED_TRACE ("HighCut");
        checkSwitchOnFade<HighCut> (1.0f, 0.2f);
    }
}
