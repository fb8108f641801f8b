/*
 * Checks the coefficients and the frequency response of HighLow, the section that shapes highs and
 * lows together through two switches and two gains. Most tests set the four controls on a freshly
 * reset section, run one coefficient update and read the targets or the decibel response that
 * follows from them. Others also run audio through the section, to see how the running
 * coefficients and the mix value follow those targets. Rate and reset come before the controls,
 * and the update comes last, because the targets are worked out from the controls as they stand at
 * that call.
 */
#include "dsp/TestSignals.h"
#include "FilterResponse.h"
#include "orvo-q3/sections/HighLow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace orvo_q3;
using filter_response::targetDb;

namespace
{
    // Switch values of the positions: high Off, 10, 12, 16 kHz; low Off, 35, 60, 110, 220 Hz.
    constexpr float highOff = 0.0f, high10k = 1.0f / 3, high12k = 2.0f / 3, high16k = 1.0f;
    constexpr float lowOff = 0.0f, low35 = 0.25f, low60 = 0.5f, low110 = 0.75f, low220 = 1.0f;

    // The tests fill this by position, so the order of the fields matters: { high10k, 1.0f, low35,
    // 0.5f } boosts the highs fully and leaves the lows centred.
    struct Settings
    {
        float highFreq, highGain, lowFreq, lowGain;
    };

    HighLow firstUpdate (Settings v, float rate = 44100.0f)
    {
        HighLow s;
        s.setSampleRate (rate);
        s.reset();
        s.highFreq = v.highFreq;
        s.highGain = v.highGain;
        s.lowFreq = v.lowFreq;
        s.lowGain = v.lowGain;
        s.updateCoefficients();
        return s;
    }

    std::vector<double> targets (const HighLow& s)
    {
        // A copy can be compared exactly with ==, and it keeps its values when the section is
        // updated again.
        return std::vector<double> (s.target, s.target + HighLow::numCoefficients);
    }

}

TEST (Q3HighLow, CentredGainsAreAnIdentityInEveryConfiguration)
{
    for (const float rate : { 44100.0f, 192000.0f })
        for (const float highFreq : { highOff, high10k, high12k, high16k })
            for (const float lowFreq : { lowOff, low35, low60, low110, low220 })
            {
                const HighLow s = firstUpdate ({ highFreq, 0.5f, lowFreq, 0.5f }, rate);
                const double tolerance = rate < 50000.0f ? 1e-10 : 1e-8;

                // Feedback terms a1 to a4 sit in target[0] to target[3], feed-forward terms b0 to
                // b4 in target[4] to target[8]. The filter is an identity when b0 is 1 and each b
                // equals its a, so target[5] is held against target[0] and target[8] against
                // target[3].
                EXPECT_NEAR (s.target[4], 1.0, tolerance);

                for (int k = 1; k <= 4; ++k)
                    EXPECT_NEAR (s.target[4 + k], s.target[k - 1], tolerance)
                        << "k " << k << ", high " << highFreq << ", low " << lowFreq << ", " << rate << " Hz";
            }
}

TEST (Q3HighLow, BoostFiguresAt44k1)
{
    // At 0 Hz the capacitors are open and only the low pot matters. At full boost its whole 50000
    // ohms lies on the output side: (50000 + 6800) / 6800 = 8.35, or about 18.4 dB.
    const double lowShelfDc = 20.0 * std::log10 (56800.0 / 6800.0);
    // At the top the capacitors act as shorts. The 6800, 6800 and 12000 ohm resistors then amount
    // to 30800 ohms from input and from output to the summing node, in parallel with 620 and 10620
    // ohms. The ratio of the two conductances is about 12.99, or 22.3 dB.
    const double highShelfTop = 20.0 * std::log10 ((10620.0 * 31420.0) / (620.0 * 41420.0));

    struct Case { Settings settings; double frequency, db, tolerance; };

    const Case cases[] = {
        // Both bands on, "10 kHz" and "35 Hz". (Exactly at Nyquist the order-3 limit of this
        // network is 0/0 in the order-4 filter, so the top is read just below it.)
        { { high10k, 1.0f, low35, 1.0f }, 0.0, lowShelfDc, 1e-6 },
        { { high10k, 1.0f, low35, 1.0f }, 35.0, 14.1, 0.1 },
        { { high10k, 1.0f, low35, 1.0f }, 1000.0, 0.6, 0.1 },
        { { high10k, 1.0f, low35, 1.0f }, 10000.0, 19.2, 0.1 },
        { { high10k, 1.0f, low35, 1.0f }, 22049.0, highShelfTop, 1e-3 },
        { { high10k, 0.75f, low35, 0.75f }, 0.0, 9.1, 0.1 },
        { { high10k, 0.75f, low35, 0.75f }, 22000.0, 9.3, 0.1 },
        // Low band alone.
        { { highOff, 0.5f, low35, 1.0f }, 0.0, lowShelfDc, 1e-6 },
        { { highOff, 0.5f, low60, 1.0f }, 0.0, lowShelfDc, 1e-6 },
        { { highOff, 0.5f, low110, 1.0f }, 0.0, lowShelfDc, 1e-6 },
        { { highOff, 0.5f, low220, 1.0f }, 0.0, lowShelfDc, 1e-6 },
        { { highOff, 0.5f, low35, 1.0f }, 35.0, 13.9, 0.1 },
        // High band alone.
        { { high10k, 1.0f, lowOff, 0.5f }, 22050.0, highShelfTop, 1e-6 },
        { { high12k, 1.0f, lowOff, 0.5f }, 22050.0, highShelfTop, 1e-6 },
        { { high16k, 1.0f, lowOff, 0.5f }, 22050.0, highShelfTop, 1e-6 },
        { { high10k, 1.0f, lowOff, 0.5f }, 10000.0, 19.3, 0.1 },
    };

    for (const auto& c : cases)
    {
        const HighLow s = firstUpdate (c.settings);
        EXPECT_NEAR (targetDb (s, c.frequency), c.db, c.tolerance)
            << "high " << c.settings.highFreq << "/" << c.settings.highGain << ", low " << c.settings.lowFreq
            << "/" << c.settings.lowGain << " at " << c.frequency << " Hz";
    }
}

TEST (Q3HighLow, MirroredGainsGiveReciprocalResponses)
{
    // The three pairs cover both bands on, the high band alone and the low band alone.
    for (const auto& [highFreq, lowFreq] : { std::pair { high12k, low60 }, { high16k, lowOff }, { highOff, low220 } })
        for (const float g : { 0.0f, 0.125f, 0.375f })
        {
            // The low gain moves half as far as the high one, so the bands are not at equal
            // settings: g = 0.125 pairs gains 0.125 and 0.0625 with 0.875 and 0.9375. Reciprocal
            // responses have decibel values that add up to zero.
            const HighLow cut = firstUpdate ({ highFreq, g, lowFreq, g / 2 });
            const HighLow boost = firstUpdate ({ highFreq, 1.0f - g, lowFreq, 1.0f - g / 2 });

            for (const double f : { 0.0, 30.0, 200.0, 2000.0, 12000.0, 21000.0 })
                EXPECT_NEAR (targetDb (cut, f) + targetDb (boost, f), 0.0, 1e-9)
                    << "high " << highFreq << ", low " << lowFreq << ", gain " << g << " at " << f << " Hz";
        }
}

TEST (Q3HighLow, SwitchValuesFallIntoSinglePrecisionBuckets)
{
    auto same = [] (float highFreq, float lowFreq, float highAs, float lowAs)
    {
        const HighLow a = firstUpdate ({ highFreq, 0.8f, lowFreq, 0.3f });
        const HighLow b = firstUpdate ({ highAs, 0.8f, lowAs, 0.3f });
        return targets (a) == targets (b) && a.mixTarget == b.mixTarget;
    };

    // The largest float below the threshold shows that the bucket starts exactly at 1.0f / 3.
    const float belowThird = std::nextafter (1.0f / 3, 0.0f);

    EXPECT_TRUE (same (1.0f / 3, low60, 0.5f, low60));
    EXPECT_TRUE (same (belowThird, low60, highOff, low60));
    EXPECT_TRUE (same (2.0f / 3, low60, 0.9f, low60));
    EXPECT_TRUE (same (5.0f, low60, high16k, low60));
    EXPECT_TRUE (same (high12k, std::nextafter (0.25f, 0.0f), high12k, lowOff));
    EXPECT_TRUE (same (high12k, 0.25f, high12k, 0.4f));
    EXPECT_TRUE (same (high12k, 0.75f, high12k, 0.9f));
    EXPECT_TRUE (same (high12k, 2.0f, high12k, low220));
    EXPECT_FALSE (same (high10k, low60, high12k, low60));

    // With the low band off, the mix depends on the high switch alone: one float step below a
    // third leaves both bands off, and the target falls from 1 to 0.
    EXPECT_EQ (firstUpdate ({ 1.0f / 3, 0.8f, lowOff, 0.3f }).mixTarget, 1.0);
    EXPECT_EQ (firstUpdate ({ belowThird, 0.8f, lowOff, 0.3f }).mixTarget, 0.0);
}

TEST (Q3HighLow, NegativeSwitchValueTurnsTheWholeSectionOff)
{
    const auto input = noise (2000, 7);

    // In each setting one switch is negative while the other selects a real position, so a single
    // negative value must be enough to bypass both bands.
    for (const Settings v : { Settings { -0.1f, 0.9f, low60, 0.1f }, Settings { high12k, 0.9f, -2.0f, 0.1f } })
    {
        HighLow s = firstUpdate (v);
        auto buffer = input;
        s.processMono (buffer.data(), (int) buffer.size());

        EXPECT_EQ (s.mixTarget, 0.0);
        // Exact equality also shows that the mix is 0 from the first sample, since any fade out of
        // the filter would alter the start of the buffer.
        EXPECT_EQ (buffer, input);
    }
}

TEST (Q3HighLow, TurningTheLowBandOffLeavesASecondOrderFilter)
{
    HighLow s = firstUpdate ({ high10k, 0.8f, low60, 0.3f });
    std::vector<float> buffer (100, 0.25f);
    s.processMono (buffer.data(), (int) buffer.size());

    s.lowFreq = lowOff;
    s.updateCoefficients();
    // The high band is still on, so only the coefficients ramp and the mix stays at 1.
    EXPECT_EQ (s.mixTarget, 1.0);

    // The ramp lasts 2048 samples, so this block ends just as it completes.
    buffer.assign (2048, 0.25f);
    s.processMono (buffer.data(), (int) buffer.size());

    for (const int i : { 2, 3, 7, 8 })   // a3, a4, b3, b4
        EXPECT_EQ (s.current[i], 0.0) << i;

    // The ramp must land exactly on its targets. Rounding left over from the steps would keep the
    // four upper terms from being true zeros.
    EXPECT_EQ (std::vector<double> (s.current, s.current + 9), targets (firstUpdate ({ high10k, 0.8f, lowOff, 0.3f })));
    EXPECT_EQ (s.mixCurrent, 1.0);
}

TEST (Q3HighLow, BothOffAfterResetPassesTheInputAndPreloadsTheLowestPositions)
{
    HighLow s = firstUpdate ({ highOff, 0.65f, lowOff, 0.2f });

    const auto input = noise (3000, 7);
    auto left = input, right = input;
    s.processStereo (left.data(), right.data(), (int) left.size());

    EXPECT_EQ (left, input);
    EXPECT_EQ (right, input);

    // The preload is the both-bands network with 33 nF and 200 nF, at the current gains.
    EXPECT_EQ (targets (s), targets (firstUpdate ({ high10k, 0.65f, low35, 0.2f })));
    // The running coefficients hold the preload although the output is the dry input, so the
    // filter is already set when a band is switched on.
    EXPECT_EQ (std::vector<double> (s.current, s.current + 9), targets (s));
}
