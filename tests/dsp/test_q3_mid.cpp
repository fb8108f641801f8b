/*
 * Checks the coefficients, peak gain, peak frequency and switching of Mid, a bell filter with a
 * stepped frequency, two bandwidths and a gain. A helper resets a section, sets the three controls
 * and runs one update, after which the tests read the targets directly or search the response for
 * its peak or dip. The last test keeps one section alive instead, and follows it from the off
 * state through the ramp that begins when a position is selected.
 */
#include "FilterResponse.h"
#include "orvo-q3/sections/Mid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace orvo_q3;
using filter_response::findPeak;
using filter_response::targetDb;

namespace
{
    // Switch values k/6 of the positions "0.35 kHz" ... "7.2 kHz".
    const float positionValues[] = { 1.0f / 6, 2.0f / 6, 3.0f / 6, 4.0f / 6, 5.0f / 6, 1.0f };

    Mid firstUpdate (float midFreq, float midQ, float midGain, float rate = 44100.0f)
    {
        Mid s;
        s.setSampleRate (rate);
        s.reset();
        s.midFreq = midFreq;
        s.midQ = midQ;
        s.midGain = midGain;
        s.updateCoefficients();
        return s;
    }

    std::vector<double> targets (const Mid& s)
    {
        return std::vector<double> (s.target, s.target + Mid::numCoefficients);
    }

    // Frequency of the bell's extremum: the peak of a boost, the dip of a cut.
    double centre (const Mid& s, bool boost)
    {
        // The search looks for a maximum, so a cut is negated to turn its dip into a peak. The
        // range stops just short of Nyquist, at 0.499 of the sample rate.
        return findPeak ([&] (double f) { return boost ? targetDb (s, f) : -targetDb (s, f); },
                         10.0, 0.499 * s.sampleRate);
    }
}

TEST (Q3Mid, CentredGainIsAnIdentityAtEveryPositionAndBandwidth)
{
    for (const float rate : { 44100.0f, 192000.0f })
        for (const float midFreq : positionValues)
            for (const float midQ : { 0.0f, 1.0f })
            {
                const Mid s = firstUpdate (midFreq, midQ, 0.5f, rate);
                const double tolerance = rate < 50000.0f ? 1e-10 : 1e-8;

                // Here target[0] and target[1] are the feedback terms a1 and a2, and target[2] to
                // target[4] are b0 to b2. With b0 at 1 and equal pairs after it, numerator and
                // denominator cancel.
                EXPECT_NEAR (s.target[2], 1.0, tolerance);
                EXPECT_NEAR (s.target[3], s.target[0], tolerance) << midFreq << " " << midQ << " " << rate;
                EXPECT_NEAR (s.target[4], s.target[1], tolerance) << midFreq << " " << midQ << " " << rate;
            }
}

TEST (Q3Mid, PeakGainDependsOnlyOnGainAndBandwidth)
{
    struct Case { float midQ, gain; double db; };

    // At resonance the coil and capacitor cancel, which leaves only the bandwidth resistor, 6800
    // or 2700 ohms, beside the 23200 ohm input resistor. At full boost the gain is therefore 1 +
    // 23200 / 6800 = 4.41, and full cut is its reciprocal.
    const Case cases[] = {
        { 0.0f, 1.0f, 20.0 * std::log10 (1.0 + 23200.0 / 6800.0) },    // +12.89 dB
        { 1.0f, 1.0f, 20.0 * std::log10 (1.0 + 23200.0 / 2700.0) },    // +19.64 dB
        { 0.0f, 0.0f, -20.0 * std::log10 (1.0 + 23200.0 / 6800.0) },
        { 1.0f, 0.0f, -20.0 * std::log10 (1.0 + 23200.0 / 2700.0) },
        { 0.0f, 0.75f, 6.48 },
        { 1.0f, 0.75f, 10.0 },
        { 1e-30f, 1.0f, 20.0 * std::log10 (1.0 + 23200.0 / 2700.0) },  // any positive midQ is narrow
        { -1.0f, 1.0f, 20.0 * std::log10 (1.0 + 23200.0 / 6800.0) },
    };

    for (const auto& c : cases)
        for (const float midFreq : positionValues)
        {
            const Mid s = firstUpdate (midFreq, c.midQ, c.gain);
            // The level is read at the extremum that was found and not at the label, so a shift in
            // frequency cannot disturb the gain check.
            EXPECT_NEAR (targetDb (s, centre (s, c.gain > 0.5f)), c.db, 0.05)
                << "midQ " << c.midQ << ", gain " << c.gain << ", position " << midFreq;
        }
}

TEST (Q3Mid, PeaksSitOnTheirLabels)
{
    // At 44.1 kHz each peak lies on the warped resonance fs/pi * atan(pi * f0 / fs) of its
    // network, f0 = 1 / (2 pi sqrt(E C)); at the other common rates up to 96 kHz it lies
    // within 1 % of its label (band D is placed for 96 kHz: at 192 kHz "7.2 kHz" peaks near 7.3 kHz).
    const double at44k1[] = { 350.9, 698.6, 1595.9, 3198.0, 4812.8, 7193.9 };
    const double labels[] = { 350, 700, 1600, 3200, 4800, 7200 };

    for (int p = 0; p < 6; ++p)
    {
        const Mid s = firstUpdate (positionValues[p], 0.0f, 1.0f);
        // For the second position the network has 1.05 H and 4.935e-8 F, so f0 is about 699.2 Hz,
        // which the formula above warps to 698.6 Hz. The tolerance of 0.2 % is 1.4 Hz there.
        EXPECT_NEAR (centre (s, true), at44k1[p], 0.002 * at44k1[p]) << labels[p];

        for (const float rate : { 48000.0f, 88200.0f, 96000.0f })
        {
            // These rates use the narrow full cut, so both bandwidths and both directions of the
            // gain are covered in this test.
            const Mid r = firstUpdate (positionValues[p], 1.0f, 0.0f, rate);
            EXPECT_NEAR (centre (r, false), labels[p], 0.01 * labels[p]) << labels[p] << " at " << rate;
        }
    }
}

TEST (Q3Mid, SwitchValuesFallIntoSinglePrecisionBuckets)
{
    auto same = [] (float value, float as)
    {
        const Mid a = firstUpdate (value, 0.0f, 0.8f);
        const Mid b = firstUpdate (as, 0.0f, 0.8f);
        return targets (a) == targets (b) && a.mixTarget == b.mixTarget;
    };

    EXPECT_TRUE (same (1.0f / 6, 0.2f));
    EXPECT_EQ (firstUpdate (1.0f / 6, 0.0f, 0.8f).mixTarget, 1.0);
    // One float step below the first position the section counts as off, which shows in the mix
    // target and not in the coefficients.
    EXPECT_EQ (firstUpdate (std::nextafter (1.0f / 6, 0.0f), 0.0f, 0.8f).mixTarget, 0.0);
    EXPECT_TRUE (same (2.0f / 3, 0.7f));
    EXPECT_TRUE (same (std::nextafter (2.0f / 3, 0.0f), 0.6f));
    // 5.0f / 6 rounds to about 0.83333331, slightly less than five sixths. A comparison with the
    // double 5.0 / 6 would drop it into the position below, so the threshold has to be a float
    // too.
    EXPECT_TRUE (same (5.0f / 6, 0.9f));
    EXPECT_TRUE (same (std::nextafter (1.0f, 0.0f), 5.0f / 6));
    EXPECT_TRUE (same (1.5f, 1.0f));
    // A negative value selects the top position here, whereas in HighLow it turns the section off.
    EXPECT_TRUE (same (-0.2f, 1.0f));
    EXPECT_FALSE (same (5.0f / 6, 1.0f));
}

TEST (Q3Mid, BandEdgeRatesTakeTheUpperBand)
{
    // Returns the largest difference between matching coefficients, so one changed term is enough
    // to show.
    auto maxDifference = [] (const Mid& a, const Mid& b)
    {
        double d = 0.0;

        for (int i = 0; i < Mid::numCoefficients; ++i)
            d = std::max (d, std::abs (a.target[i] - b.target[i]));

        return d;
    };

    // "7.2 kHz" has a different factor in each band.
    for (const float rate : { 46000.0f, 68100.0f, 92100.0f })
    {
        const Mid atEdge = firstUpdate (1.0f, 1.0f, 1.0f, rate);
        // The neighbouring float is only 0.004 to 0.008 Hz away. The rate itself enters the
        // coefficients, so they may differ slightly within a band, but a step beyond 1e-4 can only
        // come from a different factor. The edge must match the rate above it and not the one
        // below.
        EXPECT_LT (maxDifference (atEdge, firstUpdate (1.0f, 1.0f, 1.0f, std::nextafter (rate, 1e6f))), 1e-5) << rate;
        EXPECT_GT (maxDifference (atEdge, firstUpdate (1.0f, 1.0f, 1.0f, std::nextafter (rate, 0.0f))), 1e-4) << rate;
    }
}

TEST (Q3Mid, MirroredGainsGiveReciprocalResponses)
{
    for (const float midQ : { 0.0f, 1.0f })
        for (const float g : { 0.0f, 0.125f, 0.375f })
        {
            // A gain of 0.125 is paired with 0.875, equally far from the centre, so the two
            // responses should cancel at each frequency.
            const Mid cut = firstUpdate (3.0f / 6, midQ, g);
            const Mid boost = firstUpdate (3.0f / 6, midQ, 1.0f - g);

            for (const double f : { 100.0, 800.0, 1600.0, 3000.0, 15000.0 })
                EXPECT_NEAR (targetDb (cut, f) + targetDb (boost, f), 0.0, 1e-9) << midQ << " " << g << " " << f;
        }
}

TEST (Q3Mid, OffFirstPassesTheInputThenRampsFromTheLowestPosition)
{
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> input (1000);

    for (auto& x : input)
        x = dist (rng);

    // Position 0 is off, but the bandwidth and gain given here still shape the preload checked
    // below.
    Mid s = firstUpdate (0.0f, 1.0f, 0.8f);
    auto buffer = input;
    s.processMono (buffer.data(), (int) buffer.size());
    EXPECT_EQ (buffer, input);

    const auto preload = targets (s);
    EXPECT_EQ (preload, targets (firstUpdate (1.0f / 6, 1.0f, 0.8f)));

    s.midFreq = 2.0f / 6;
    // The update moves only the targets. The running coefficients still hold the preload, which is
    // where the ramp starts.
    s.updateCoefficients();
    const auto on = targets (s);
    EXPECT_EQ (on, targets (firstUpdate (2.0f / 6, 1.0f, 0.8f)));

    float x = 0.5f;
    s.processMono (&x, 1);
    // One sample advances the ramp by a single step of 1/2048, a power of two that a double holds
    // exactly, so equality is fair.
    EXPECT_EQ (s.mixCurrent, 1.0 / 2048);

    for (int i = 0; i < Mid::numCoefficients; ++i)
        EXPECT_NEAR (s.current[i], preload[(size_t) i] + (on[(size_t) i] - preload[(size_t) i]) / 2048, 1e-15);

    // Together with the single sample above this makes 2048, the full ramp, after which
    // coefficients and mix must equal their targets exactly.
    std::vector<float> rest (2047, 0.5f);
    s.processMono (rest.data(), (int) rest.size());
    EXPECT_EQ (std::vector<double> (s.current, s.current + Mid::numCoefficients), on);
    EXPECT_EQ (s.mixCurrent, 1.0);
}
