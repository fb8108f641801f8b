// ORVO-Q7 coefficients against networks built here from their component values: the
// rate-dependent components and the "Off" preloads. Gains 0 and 1 put the pot wiper at
// an end (L = 0 or M = 0), so no taper table is needed to know L and M.
#include "orvo-q7/sections/HighCut.h"
#include "orvo-q7/sections/LowCut.h"
#include "orvo-q7/sections/MidBand.h"
#include "orvo-q7/sections/ShelfPeakBand.h"

#include "dsp/FxSZOrder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvo_q7;

namespace
{
    // End-to-end resistance of the pot. Both Pot constants below split exactly this amount, so L +
    // M = Rp holds, and the network formulas rely on that sum wherever they use Rp alone.
    constexpr double Rp = 10000.0;

    // The two parts of the pot on either side of its wiper, in ohms.
    struct Pot
    {
        double L, M;
    };

    // These pair with section gains of 1 and 0. A test that sets one gain must pass the matching
    // constant, or the reference describes the opposite end of the pot.
    constexpr Pot fullBoost { Rp, 0.0 }, fullCut { 0.0, Rp };

    // Third-order bell of the high band, capacitors C1 (bell) and C2.
    void highBell (Pot p, double C1, double C2, double* den, double* num)
    {
        // L and M trade places between den[2] and num[2], and the other terms are shared. Swapping
        // the pot ends therefore swaps numerator and denominator, which turns a boost into the
        // mirror-image cut, and L = M would make the two polynomials equal. At full boost the
        // products are 10620 * 15620 above and 620 * 25620 below.
        const double R1 = 620.0, R2 = 15000.0, L = p.L, M = p.M;
        den[0] = num[0] = 1.0;
        den[1] = num[1] = 2 * C1 * R1 + C2 * (2 * R1 + R2 + Rp);
        den[2] = C2 * C2 * (M + R1) * (L + R1 + R2) + 2 * C1 * C2 * R1 * (R1 + R2 + Rp);
        num[2] = C2 * C2 * (L + R1) * (M + R1 + R2) + 2 * C1 * C2 * R1 * (R1 + R2 + Rp);
        // The L * M part vanishes at either end of the pot, so the tests here exercise only the
        // (R1 + R2) * Rp part of this term.
        den[3] = num[3] = C1 * C2 * C2 * R1 * (2 * L * M + (R1 + R2) * Rp);
    }

    // Second-order bell of the mid bands: series E, C and Rs, R3 = 30 kΩ.
    void midBell (Pot p, double E, double C, double Rs, double* den, double* num)
    {
        // All terms carry a common factor Rp, so den[0] is 10000 and not 1; only ratios matter.
        // Numerator and denominator differ in the first-order term alone. At resonance the other
        // two cancel, which leaves (R3 + Rs) / Rs at full boost: with Rs = 4300 that is 34300 /
        // 4300, about 7.98 or 18 dB.
        const double R3 = 30000.0;
        den[0] = num[0] = Rp;
        den[1] = C * (p.L * p.M + R3 * p.M + Rs * Rp);
        num[1] = C * (p.L * p.M + R3 * p.L + Rs * Rp);
        den[2] = num[2] = C * E * Rp;
    }

    template <typename Section>
    void expectTargetsOf (const Section& s, const double* den, const double* num)
    {
        // The reference runs at the section's own rate and takes the denominator first. Both
        // arrays need order + 1 entries in rising powers of s.
        FxSZOrder<Section::order> reference;
        reference.setSampleRate (s.sampleRate);
        reference.setPrototype (den, num);

        // The tolerance is absolute near zero and relative for large values: a reference of 0
        // allows 1e-9, a reference of 3 allows 4e-9.
        for (int i = 0; i < Section::numCoefficients; ++i)
            EXPECT_NEAR (s.target[i], reference.target[i], 1e-9 * (1.0 + std::fabs (reference.target[i])))
                << "coefficient " << i << " at " << s.sampleRate << " Hz";
    }
}

TEST (Q7HighBand, BellCapacitorsFollowTheRateBand)
{
    // Expected capacitors for one rate and switch value. Rows 1 Hz apart, such as 45999 and 46000,
    // pin the edge from both sides. At position 1.0 only C1 changes with the rate, while at 0.6 C2
    // moves as well.
    struct Row { float rate; float position; double C1, C2; };

    // Exact band boundaries belong to the upper band.
    const Row rows[] = {
        { 44100.0f, 1.0f, 6.84e-10, 1.5e-8 },   { 45999.0f, 1.0f, 6.84e-10, 1.5e-8 },
        { 46000.0f, 1.0f, 8.82e-10, 1.5e-8 },   { 48000.0f, 1.0f, 8.82e-10, 1.5e-8 },
        { 68100.0f, 1.0f, 1.6632e-9, 1.5e-8 },  { 88200.0f, 1.0f, 1.6632e-9, 1.5e-8 },
        { 92100.0f, 1.0f, 1.6992e-9, 1.5e-8 },  { 96000.0f, 1.0f, 1.6992e-9, 1.5e-8 },
        { 68099.0f, 0.6f, 3.74448e-9, 3.626e-8 }, { 68100.0f, 0.6f, 3.87672e-9, 3.633e-8 },
        { 44100.0f, 0.4f, 5.44812e-9, 5.46e-8 }, { 192000.0f, 0.4f, 5.53776e-9, 5.46e-8 },
    };

    for (const auto& row : rows)
    {
        // A new section for each row keeps the update a first one, so no earlier network can
        // influence the result.
        High s;
        s.setSampleRate (row.rate);
        s.reset();
        s.freqPosition = row.position;
        s.shelfPeak = 1.0f;
        // Full boost, to agree with the fullBoost pot given to highBell below.
        s.gain = 1.0f;
        s.updateCoefficients();

        double den[4], num[4];
        highBell (fullBoost, row.C1, row.C2, den, num);
        SCOPED_TRACE (::testing::Message() << "position value " << row.position);
        expectTargetsOf (s, den, num);
    }
}

TEST (Q7HighMid, TopPositionComponentsFollowTheRateBand)
{
    // E and C grow by the same factor, so their ratio stays put and only the resonance moves. The
    // analogue resonance is about 9300 Hz for the 44.1 kHz row and 8420 Hz for the 96 kHz row, yet
    // the response tests expect a peak near 8200 Hz at both rates.
    struct Row { float rate; double E, C; };
    const Row rows[] = { { 44100.0f, 0.1804, 1.6236e-9 }, { 46000.0f, 0.1844, 1.6596e-9 }, { 96000.0f, 0.1992, 1.7928e-9 } };

    for (const auto& row : rows)
    {
        HighMid s;
        s.setSampleRate (row.rate);
        s.reset();
        s.freqPosition = 1.0f;
        s.qSwitch = 1.0f;
        s.gain = 1.0f;
        s.updateCoefficients();

        double den[3], num[3];
        midBell (fullBoost, row.E, row.C, 4300.0, den, num);
        expectTargetsOf (s, den, num);
    }
}

TEST (Q7Preloads, OffFirstLoadsTheRestingNetwork)
{
    {
        SCOPED_TRACE ("LowCut");
        // No setting is assigned, so this case depends on the default cutPosition being the Off
        // position.
        LowCut s;
        s.setSampleRate (44100.0f);
        s.reset();
        s.updateCoefficients();
        const double den[4] = { 1.0, 0.033195, 0.0003278718, 1.004531463e-6 };
        // Only the third-order term is present and it equals den[3], so the gain tends to 1 at
        // high frequencies and to 0 at DC.
        const double num[4] = { 0.0, 0.0, 0.0, 1.004531463e-6 };
        expectTargetsOf (s, den, num);
    }
    {
        SCOPED_TRACE ("HighCut");
        HighCut s;
        s.setSampleRate (96000.0f);
        s.reset();
        // Off is the last position of this switch, unlike the other sections, so it has to be
        // selected explicitly.
        s.cutPosition = 1.0f;
        s.updateCoefficients();
        const double C = 3.3e-9, Ra = 1250, Rb = 1670, Rc = 1780;
        const double den[4] = { 1.0, C * (Ra + Rb + Rc), C * C * Rc * (Ra + Rb) + 1e-8 * C * Ra * Rb, 1e-8 * C * C * Ra * Rb * Rc };
        const double num[4] = { 1.0, 0.0, 0.0, 0.0 };
        expectTargetsOf (s, den, num);
    }
    {
        // The bell whatever the shelf/peak switch says.
        SCOPED_TRACE ("High");
        High s;
        s.setSampleRate (48000.0f);
        s.reset();
        // Only the gain is set. The frequency switch stays at Off and the shelf/peak switch at its
        // default, yet the full-cut bell is expected.
        s.gain = 0.0f;
        s.updateCoefficients();
        double den[4], num[4];
        highBell (fullCut, 4.98e-9, 7.2e-8, den, num);
        expectTargetsOf (s, den, num);
    }
    {
        // Low's resting capacitors are those of its first position.
        SCOPED_TRACE ("Low");
        // Comparing two sections avoids having to know L and M, so a gain between the pot's ends
        // can be used here.
        Low off, first;

        for (auto* s : { &off, &first })
        {
            s->setSampleRate (44100.0f);
            s->reset();
            s->gain = 0.7f;
        }

        off.updateCoefficients();
        first.freqPosition = 0.2f;
        // The bell must be chosen for the section that is switched on, while the one left at Off
        // has to arrive at it by itself.
        first.shelfPeak = 1.0f;
        first.updateCoefficients();

        for (int i = 0; i < Low::numCoefficients; ++i)
            EXPECT_EQ (off.target[i], first.target[i]) << "coefficient " << i;
    }
    {
        // The Q switch's resistance is added to the resting 3 kΩ.
        SCOPED_TRACE ("LowMid");
        LowMid s;
        s.setSampleRate (44100.0f);
        s.reset();
        s.gain = 1.0f;
        s.updateCoefficients();
        double den[3], num[3];
        // The Q switch is left at its default, the broad setting, so Rs is 3000 + 6200 = 9200
        // ohms. E and C resonate near 223 Hz, close to the first label of 220 Hz.
        midBell (fullBoost, 5.1, 1e-7, 9200.0, den, num);
        expectTargetsOf (s, den, num);
    }
    {
        SCOPED_TRACE ("HighMid");
        HighMid s;
        s.setSampleRate (96000.0f);
        s.reset();
        s.qSwitch = 1.0f;
        s.gain = 0.0f;
        s.updateCoefficients();
        double den[3], num[3];
        // With the Q switch on, Rs is the narrow 4300 ohms. E and C resonate near 1490 Hz, by the
        // first label of 1500 Hz.
        midBell (fullCut, 0.76, 1.5e-8, 4300.0, den, num);
        expectTargetsOf (s, den, num);
    }
}
