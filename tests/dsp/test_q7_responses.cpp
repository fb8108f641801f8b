// ORVO-Q7 frequency responses, evaluated on the unit circle from the section coefficients.
#include "FilterResponse.h"

#include "orvo-q7/sections/HighCut.h"
#include "orvo-q7/sections/LowCut.h"
#include "orvo-q7/sections/MidBand.h"
#include "orvo-q7/sections/ShelfPeakBand.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvo_q7;
using filter_response::findCrossing;
using filter_response::findPeak;
using filter_response::targetDb;

namespace
{
    template <typename Section, typename Configure>
    Section prepared (float rate, Configure&& configure)
    {
        // The settings go in before the single updateCoefficients call, which turns them into
        // target. No audio is processed, so callers should read target and not current.
        Section s;
        s.setSampleRate (rate);
        s.reset();
        configure (s);
        s.updateCoefficients();
        return s;
    }

    template <typename Band>
    Band outerBand (float rate, int position, bool peak, float gain)
    {
        // Positions run from 1 to 5, and 0 would be Off: position 3 gives the switch value 0.6.
        return prepared<Band> (rate, [&] (Band& s) { s.freqPosition = position / 5.0f; s.shelfPeak = peak ? 1.0f : 0.0f; s.gain = gain; });
    }

    template <typename Band>
    Band midBand (float rate, int position, bool narrow, float gain)
    {
        // The mid bands have ten positions, so position 3 gives 0.3 here but 0.6 in outerBand.
        return prepared<Band> (rate, [&] (Band& s) { s.freqPosition = position / 10.0f; s.qSwitch = narrow ? 1.0f : 0.0f; s.gain = gain; });
    }

    double dbOf (double ratio) { return 20.0 * std::log10 (ratio); }

    // Nominal centre frequencies in Hz. Position 0 is Off and has no entry, so position p is found
    // at index p - 1.
    constexpr double lowMidLabels[] = { 220, 270, 330, 390, 470, 560, 680, 820, 1000, 1200 };
    constexpr double highMidLabels[] = { 1500, 1800, 2200, 2700, 3300, 3900, 4700, 5600, 6800, 8200 };

    template <typename Section>
    void expectTransparent (const Section& s, double tolerance)
    {
        // The target array holds a1 to aK first and then b0 to bK, with a0 taken as 1. The filter
        // passes its input unchanged when b0 is 1 and each bn equals an. For order 2 that means
        // target[2] is 1, target[3] equals target[0] and target[4] equals target[1].
        constexpr int K = Section::order;
        EXPECT_NEAR (s.target[K], 1.0, tolerance);

        for (int n = 1; n <= K; ++n)
            EXPECT_NEAR (s.target[K + n], s.target[n - 1], tolerance) << "b" << n << " against a" << n;
    }

    template <typename Section>
    void expectReciprocal (const Section& boost, const Section& cut)
    {
        // Two responses are reciprocal when their decibel values add up to zero. The steps are
        // geometric, which gives 31 points from 20 Hz to about 16 kHz, evenly spread over the
        // octaves.
        for (double f = 20.0; f < 20000.0; f *= 1.25)
            EXPECT_NEAR (targetDb (boost, f) + targetDb (cut, f), 0.0, 1e-4) << f << " Hz";
    }
}

TEST (Q7CutFilters, CornersAndPassBand)
{
    // The corner is the frequency in Hz where the response has fallen by 3 dB. The Off positions,
    // 0.0 for the low cut and 1.0 for the high cut, are left out because they have no corner to
    // measure.
    struct Row { bool lowCut; float rate; float cutPosition; double corner; };
    const Row rows[] = {
        { true, 44100.0f, 0.2f, 27.0 },      { true, 44100.0f, 0.4f, 46.0 },     { true, 44100.0f, 0.6f, 84.0 },
        { true, 44100.0f, 0.8f, 151.0 },     { true, 44100.0f, 1.0f, 277.0 },
        { true, 96000.0f, 0.2f, 27.0 },      { true, 96000.0f, 1.0f, 277.0 },
        { false, 44100.0f, 0.0f, 3900.0 },   { false, 44100.0f, 0.2f, 5500.0 },  { false, 44100.0f, 0.4f, 8100.0 },
        { false, 44100.0f, 0.6f, 11700.0 },  { false, 44100.0f, 0.8f, 15800.0 },
        { false, 96000.0f, 0.0f, 3800.0 },   { false, 96000.0f, 0.2f, 5500.0 },  { false, 96000.0f, 0.4f, 8100.0 },
        { false, 96000.0f, 0.6f, 11900.0 },  { false, 96000.0f, 0.8f, 17900.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (::testing::Message() << (row.lowCut ? "low cut " : "high cut ") << row.corner << " Hz at " << row.rate);
        // Both filters are built for every row because they have different types, and the lambda
        // db picks the one that the row is about. The other may even be at Off, as the high cut is
        // when cutPosition is 1.0, and is not evaluated.
        const auto lowCut = prepared<LowCut> (row.rate, [&] (LowCut& s) { s.cutPosition = row.cutPosition; });
        const auto highCut = prepared<HighCut> (row.rate, [&] (HighCut& s) { s.cutPosition = row.cutPosition; });
        const auto db = [&] (double f) { return row.lowCut ? targetDb (lowCut, f) : targetDb (highCut, f); };

        // The search stops just short of Nyquist. A tolerance of 2 % means about 0.5 Hz at 27 Hz
        // and 358 Hz at 17900 Hz.
        const double corner = findCrossing (db, -3.0, 1.0, 0.4999 * row.rate);
        EXPECT_NEAR (corner, row.corner, 0.02 * row.corner);

        // The pass band begins three octaves away from the measured corner, where the roll-off
        // should have faded below 0.3 dB. A low cut at 277 Hz is checked from about 2216 Hz up to
        // 0.45 of the rate, a high cut at 3900 Hz from 10 Hz up to about 488 Hz.
        const double passFrom = row.lowCut ? 8.0 * corner : 10.0;
        const double passTo = row.lowCut ? 0.45 * row.rate : corner / 8.0;

        for (double f = passFrom; f < passTo; f *= 1.1)
            EXPECT_NEAR (db (f), 0.0, 0.3) << "pass band at " << f << " Hz";
    }
}

TEST (Q7Bands, CentreGainIsExactlyTransparent)
{
    // Direct-form coefficients of low sections are ill-conditioned at high rates.
    for (float rate : { 44100.0f, 192000.0f })
    {
        const double tolerance = rate < 50000.0f ? 1e-10 : 1e-8;
        SCOPED_TRACE (::testing::Message() << rate << " Hz");

        // Position 0 is skipped: Off is made by the mix, and its coefficients are only a preload.
        for (int position = 1; position <= 5; ++position)
            for (bool peak : { false, true })
            {
                SCOPED_TRACE (::testing::Message() << "outer position " << position << (peak ? " bell" : " shelf"));
                // Gain 0.5 puts the wiper where L equals M, so numerator and denominator must
                // coincide for shelf and bell alike.
                expectTransparent (outerBand<Low> (rate, position, peak, 0.5f), tolerance);
                expectTransparent (outerBand<High> (rate, position, peak, 0.5f), tolerance);
            }

        for (int position = 1; position <= 10; ++position)
            for (bool narrow : { false, true })
            {
                SCOPED_TRACE (::testing::Message() << "mid position " << position << (narrow ? " narrow" : " broad"));
                expectTransparent (midBand<LowMid> (rate, position, narrow, 0.5f), tolerance);
                expectTransparent (midBand<HighMid> (rate, position, narrow, 0.5f), tolerance);
            }
    }
}

TEST (Q7Bands, BoostAndCutMirrorEachOther)
{
    // Each value g is paired with 1 - g, so 0.875 is tested against 0.125 and 1.0 against 0.0. The
    // values run from the end of the pot to just beside its centre.
    const float boosts[] = { 1.0f, 0.875f, 0.7f, 0.55f };

    for (float g : boosts)
        for (int position : { 1, 3, 5 })
            for (bool mode : { false, true })
            {
                // The flag called mode means bell for the outer bands and narrow for the mid
                // bands.
                SCOPED_TRACE (::testing::Message() << "gain " << g << " position " << position << " mode " << mode);
                expectReciprocal (outerBand<Low> (44100.0f, position, mode, g), outerBand<Low> (44100.0f, position, mode, 1.0f - g));
                expectReciprocal (outerBand<High> (44100.0f, position, mode, g), outerBand<High> (44100.0f, position, mode, 1.0f - g));
                // Doubling the position gives the ten-step switch the same values as the five-step
                // one: 1, 3 and 5 become 2, 6 and 10, or 0.2, 0.6 and 1.0.
                expectReciprocal (midBand<LowMid> (44100.0f, 2 * position, mode, g), midBand<LowMid> (44100.0f, 2 * position, mode, 1.0f - g));
                expectReciprocal (midBand<HighMid> (44100.0f, 2 * position, mode, g), midBand<HighMid> (44100.0f, 2 * position, mode, 1.0f - g));
            }
}

TEST (Q7OuterBands, ShelfReachesItsFullLiftAtTheOuterEnd)
{
    const double R1 = 620.0, R2 = 15000.0, Rp = 10000.0;
    // With the wiper at its end the lift depends on resistors alone: 10620 * 15620 / (620 * 25620)
    // is about 10.44. No capacitor enters, so one figure serves every position and rate.
    const double fullLift = dbOf ((Rp + R1) * (R1 + R2) / (R1 * (R1 + R2 + Rp)));   // +20.38 dB

    for (float rate : { 44100.0f, 96000.0f })
        for (int position = 1; position <= 5; ++position)
            for (float gain : { 0.0f, 1.0f })
            {
                SCOPED_TRACE (::testing::Message() << "position " << position << " gain " << gain << " at " << rate);
                // Full cut is the exact inverse of full boost, hence the same figure with its sign
                // changed.
                const double expected = gain > 0.5f ? fullLift : -fullLift;
                const auto low = outerBand<Low> (rate, position, false, gain);
                const auto high = outerBand<High> (rate, position, false, gain);

                // The low shelf has its full lift at DC and returns to 0 dB at the top, and the
                // high shelf does the reverse. The two checks per band therefore swap their
                // expected values.
                EXPECT_NEAR (targetDb (low, 0.0), expected, 1e-6);
                // Exactly at Nyquist the low shelf at the pot's ends is 0/0 (a cancelled pair at z = -1).
                EXPECT_NEAR (targetDb (low, 0.49999 * rate), 0.0, 1e-3);
                EXPECT_NEAR (targetDb (high, 0.5 * rate), expected, 1e-6);
                EXPECT_NEAR (targetDb (high, 0.0), 0.0, 1e-6);
            }
}

TEST (Q7OuterBands, BellIsUnityAtDcAndNyquist)
{
    // The gains include both ends of the pot and two points between, because a bell has to return
    // to 0 dB at the band edges whatever its height.
    for (float rate : { 44100.0f, 192000.0f })
        for (int position = 1; position <= 5; ++position)
            for (float gain : { 0.0f, 0.2f, 0.7f, 1.0f })
            {
                SCOPED_TRACE (::testing::Message() << "position " << position << " gain " << gain << " at " << rate);

                for (double f : { 0.0, 0.5 * rate })
                {
                    const double lowF = f > 0.0 ? 0.49999 * rate : f;   // see the shelf test on Nyquist
                    // The low band gets the looser limit of 1e-3 dB since it is read slightly
                    // below Nyquist, while the high band can be read exactly there.
                    EXPECT_NEAR (targetDb (outerBand<Low> (rate, position, true, gain), lowF), 0.0, 1e-3) << f << " Hz";
                    EXPECT_NEAR (targetDb (outerBand<High> (rate, position, true, gain), f), 0.0, 1e-6) << f << " Hz";
                }
            }
}

TEST (Q7OuterBands, FullBoostBellPeaksNearItsLabel)
{
    const double lowLabels[] = { 33, 56, 100, 180, 330 };
    const double highLabels[] = { 3300, 4700, 6800, 10000, 15000 };

    for (float rate : { 44100.0f, 96000.0f })
        for (int position = 1; position <= 5; ++position)
        {
            SCOPED_TRACE (::testing::Message() << "position " << position << " at " << rate);

            const auto low = outerBand<Low> (rate, position, true, 1.0f);
            // The range spans all five labels, 33 to 330 Hz, with room on both sides, so a
            // misplaced peak is still found and reported by its frequency.
            const double lowPeak = findPeak ([&] (double f) { return targetDb (low, f); }, 5.0, 3000.0);
            EXPECT_NEAR (lowPeak, lowLabels[position - 1], 0.05 * lowLabels[position - 1]);
            // The bell stays below the 20.38 dB that the shelf reaches. Only the low band's height
            // is checked here; for the high band the test covers the frequency alone.
            EXPECT_NEAR (targetDb (low, lowPeak), 19.0, 0.2);

            const auto high = outerBand<High> (rate, position, true, 1.0f);
            // The upper limit follows the rate: at 44.1 kHz it is about 22046 Hz, which still
            // leaves room above the 15000 Hz label.
            const double highPeak = findPeak ([&] (double f) { return targetDb (high, f); }, 500.0, 0.4999 * rate);
            EXPECT_NEAR (highPeak, highLabels[position - 1], 0.05 * highLabels[position - 1]);
        }
}

TEST (Q7MidBands, FullBoostPeakHeightAndFrequency)
{
    // Series resistance per position with the Q switch on and off; the analogue peak
    // (R3 + Rs) / Rs survives the transform, which only moves frequencies.
    struct Row { double narrow, broad; };
    // The broad value is the narrow one plus 6200 ohms in each row, so the low-mid peak height
    // changes slightly with position.
    const Row lowMidRs[] = { { 3000, 9200 }, { 3000, 9200 }, { 3000, 9200 }, { 3300, 9500 }, { 3300, 9500 },
                             { 3300, 9500 }, { 3300, 9500 }, { 3300, 9500 }, { 3600, 9800 }, { 3600, 9800 } };
    // One pair serves all ten high-mid positions; its two values differ by 6800 ohms.
    const Row highMidRs { 4300, 11100 };

    for (float rate : { 44100.0f, 96000.0f })
        for (int position = 1; position <= 10; ++position)
            for (bool narrow : { true, false })
            {
                SCOPED_TRACE (::testing::Message() << "position " << position << (narrow ? " narrow" : " broad") << " at " << rate);

                // The parameter type is generic because LowMid and HighMid are different types.
                // The lambda takes narrow from the enclosing loop, so it must stay inside it.
                const auto check = [&] (const auto& s, double label, const Row& Rs)
                {
                    // Searching one octave either side of the label keeps the search on this bell
                    // while leaving room for a shifted peak.
                    const double f = findPeak ([&] (double x) { return targetDb (s, x); }, 0.5 * label, 2.0 * label);
                    const double series = narrow ? Rs.narrow : Rs.broad;
                    EXPECT_NEAR (f, label, 0.015 * label);
                    // With 3000 ohms the ratio is 33000 / 3000 = 11, or 20.83 dB. With 9200 ohms
                    // it is about 4.26, or 12.59 dB.
                    EXPECT_NEAR (targetDb (s, f), dbOf ((30000.0 + series) / series), 0.05);
                };

                check (midBand<LowMid> (rate, position, narrow, 1.0f), lowMidLabels[position - 1], lowMidRs[position - 1]);
                check (midBand<HighMid> (rate, position, narrow, 1.0f), highMidLabels[position - 1], highMidRs);
            }
}

TEST (Q7MidBands, BroadSettingWidensTheBell)
{
    // Width in octaves where the boost is half its peak in dB.
    const auto width = [] (const auto& s, double label)
    {
        const auto db = [&] (double f) { return targetDb (s, f); };
        const double peak = findPeak (db, 0.5 * label, 2.0 * label);
        // Half is taken of each bell's own peak, since the broad bell is also lower. Peaks of
        // 20.83 and 12.59 dB are measured at about 10.4 and 6.3 dB, so the height difference does
        // not pass for a change in width.
        const double half = 0.5 * db (peak);
        // The peak splits the search in two, so each call has one flank to itself. The base-2
        // logarithm of upper over lower crossing is the width in octaves: 2000 Hz over 500 Hz
        // would give 2.
        return std::log2 (findCrossing (db, half, peak, 0.45 * s.sampleRate) / findCrossing (db, half, 10.0, peak));
    };

    for (int position = 1; position <= 10; ++position)
    {
        SCOPED_TRACE (::testing::Message() << "position " << position);
        const double lowMidLabel = lowMidLabels[position - 1], highMidLabel = highMidLabels[position - 1];

        // The factor 1.2 asks for a clear widening, so rounding or search error cannot satisfy the
        // test.
        EXPECT_GT (width (midBand<LowMid> (44100.0f, position, false, 1.0f), lowMidLabel),
                   1.2 * width (midBand<LowMid> (44100.0f, position, true, 1.0f), lowMidLabel));
        EXPECT_GT (width (midBand<HighMid> (44100.0f, position, false, 1.0f), highMidLabel),
                   1.2 * width (midBand<HighMid> (44100.0f, position, true, 1.0f), highMidLabel));
    }
}
