/*
 * Checks the filter building blocks from the maths upwards: prototype polynomials become z-domain
 * coefficients, a ramped filter moves its current coefficients to those targets, and a section
 * mixes the filtered signal with the dry input. A section takes on a filter by being given a
 * sample rate, reset and updated, in that order; the first update loads its values at once, while
 * a later one starts a ramp at the next process call. Many comparisons are bit-exact, so even
 * reordering arithmetic in the tested code can fail them. Pot taper and decibel conversion are
 * tested on their own.
 */
#include <gtest/gtest.h>

#include "dsp/TestSignals.h"
#include "dsp/BilinearTransform.h"
#include "dsp/GainRamp.h"
#include "dsp/PotTaper.h"
#include "dsp/Section.h"

#include <cmath>
#include <vector>

namespace
{
    // A second-order low-pass-ish prototype with a settable corner, for ramp tests.
    void lowPass (double corner, double* den, double* num)
    {
        // The denominator is 1 + 1.4ws + (ws)^2 in ascending powers of s. At the corner |ws| = 1,
        // so the gain is 1/1.4, about -2.9 dB; at DC it is 1.
        const double w = 1.0 / (2.0 * M_PI * corner);
        den[0] = 1.0; den[1] = 1.4 * w; den[2] = w * w;
        num[0] = 1.0; num[1] = 0.0;     num[2] = 0.0;
    }

    // A mixing section whose prototype is set from outside.
    struct TestSection : Section<2>
    {
        double corner = 1000.0;
        bool on = true;

        // A test that changes corner or on must call this again before the change reaches the
        // filter. The off branch still supplies a prototype, so the filter has coefficients to run
        // with while the mix is dry.
        void updateCoefficients() override
        {
            if (! on)
            {
                switchOff ([] (double* den, double* num) { lowPass (5000.0, den, num); });
                return;
            }

            double den[3], num[3];
            lowPass (corner, den, num);
            setMixOn();
            setPrototype (den, num);
        }
    };

}

TEST (BilinearTransform, PureCubeGivesBinomialRow)
{
    const double c[] = { 0, 0, 0, 1 };
    // With s = 2 * rate * (1 - z^-1) / (1 + z^-1), clearing the fraction turns s^3 into (2 *
    // 44100)^3 * (1 - z^-1)^3, hence 88200 cubed times 1, -3, 3, -1.
    const double k3 = 88200.0 * 88200.0 * 88200.0;
    const double expected[] = { 1, -3, 3, -1 };

    for (int n = 0; n <= 3; ++n)
        EXPECT_DOUBLE_EQ (bilinearCoefficient (c, 3, n, 44100.0), k3 * expected[n]) << n;

    EXPECT_EQ (factorial (0), 1.0);
    EXPECT_EQ (factorial (6), 720.0);
}

// The filters take every coefficient of an order at once; each must be the very
// value the single-coefficient form gives, on the table and beyond it.
TEST (BilinearTransform, AllCoefficientsAtOnceMatchOneByOne)
{
    // The values shrink with each power to offset the (2 * rate)^k scaling: at 44.1 kHz the last
    // term is 2.2e-24 * 88200^5, about 11.7. High orders therefore still affect the sums, and
    // mixed signs expose rounding differences.
    const double c[] = { 1.3e-3, -2.7e-5, 4.1e-9, 6.5e-14, -3.3e-19, 2.2e-24 };

    for (int N = 0; N <= 5; ++N)
        for (double rate : { 44100.0, 96000.0 })
        {
            double all[6];
            bilinearCoefficients (c, N, rate, all);

            for (int n = 0; n <= N; ++n)
                EXPECT_EQ (all[n], bilinearCoefficient (c, N, n, rate)) << "order " << N << ", z^-" << n << " at " << rate;
        }
}

TEST (BilinearTransform, UnitPrototypeAndIdentity)
{
    FxSZBase2 m;
    const double one[] = { 1, 0, 0 };
    m.setPrototype (one, one);
    // A constant prototype leaves (1 + z^-1)^2 = 1, 2, 1 on both sides. Targets are stored as a1,
    // a2, b0, b1, b2 with a0 normalised to 1 and left out, giving 2, 1, 1, 2, 1.
    EXPECT_EQ (m.target[0], 2.0);
    EXPECT_EQ (m.target[1], 1.0);
    EXPECT_EQ (m.target[2], 1.0);
    EXPECT_EQ (m.target[3], 2.0);
    EXPECT_EQ (m.target[4], 1.0);

    // N = D: b = (A0..AK)/A0 and a = (A1..AK)/A0, so b0 = 1 and b_k = a_k exactly.
    FxSZBase3 id;
    const double p[] = { 1.0, 3e-4, 2e-8, 7e-13 };
    id.setPrototype (p, p);
    EXPECT_EQ (id.target[3], 1.0);

    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ (id.target[3 + k], id.target[k - 1]);
}

TEST (RampLength, ChosenByFloatRateWithBoundariesTakingTheLongerRamp)
{
    // The fractional rates sit just below a boundary in single precision, so a comparison with the
    // wrong strictness picks the wrong length.
    const std::pair<float, int> cases[] = { { 22050.0f, 1024 }, { 32000.0f, 1024 }, { 34049.996f, 1024 },
                                            { 34050.0f, 2048 }, { 44100.0f, 2048 }, { 48000.0f, 2048 },
                                            { 67999.99f, 2048 }, { 68000.0f, 4096 }, { 96000.0f, 4096 },
                                            { 136000.0f, 8192 }, { 192000.0f, 8192 } };
    for (auto [rate, length] : cases)
    {
        FxSZBase2 m;
        m.setSampleRate (rate);
        EXPECT_EQ (m.rampLength, length) << rate;
        // The lengths are powers of two, so the step is exact in binary and adding it length times
        // gives exactly 1.
        EXPECT_EQ (m.rampStep, 1.0 / length);
    }

    EXPECT_EQ (sampleRateBand (45999.996f), 0);
    EXPECT_EQ (sampleRateBand (46000.0f), 1);
    EXPECT_EQ (sampleRateBand (68100.0f), 2);
    EXPECT_EQ (sampleRateBand (92100.0f), 3);
}

TEST (CoefficientRamp, LandsExactlyOnTheTargetsAfterRampLengthFrames)
{
    for (float rate : { 32000.0f, 44100.0f, 96000.0f, 192000.0f })
    {
        TestSection s;
        s.setSampleRate (rate);
        s.reset();
        s.updateCoefficients();
        s.corner = 3000.0;
        // This second update has to ramp, since the first one already loaded the 1000 Hz
        // coefficients.
        s.updateCoefficients();

        auto x = noise (s.rampLength + 300);
        // Stopping one frame short shows that the ramp does not finish early. The next block
        // supplies the last ramp frame and 299 more, which must leave the coefficients at rest.
        const int firstBlock = s.rampLength - 1;
        s.processMono (x.data(), firstBlock);
        EXPECT_NE (s.current[0], s.target[0]) << rate;

        s.processMono (x.data() + firstBlock, 300);

        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (s.current[i], s.target[i]) << rate;   // bit-identical, no drift
    }
}

TEST (CoefficientRamp, StereoAdvancesOncePerFrameAndEmptyBlockStartsRamp)
{
    TestSection mono, stereo;

    for (auto* s : { &mono, &stereo })
    {
        s->setSampleRate (44100.0f);
        s->reset();
        s->updateCoefficients();
        s->corner = 200.0;
        s->updateCoefficients();
    }

    // An empty call consumes the pending update and fixes the increments.
    float none = 0.0f;
    EXPECT_EQ (mono.processMono (&none, 0), 0);
    EXPECT_FALSE (mono.updatePending);
    EXPECT_EQ (mono.rampCounter, 0);
    EXPECT_NE (mono.increment[0], 0.0);

    auto a = noise (700), b = noise (700, 7), c = noise (700);
    mono.processMono (a.data(), 700);
    stereo.processStereo (c.data(), b.data(), 700);
    // 700 stereo frames hold 1400 samples, so a counter advanced per sample would read 1400. Both
    // ramps are still running, as 44.1 kHz uses 2048 frames.
    EXPECT_EQ (mono.rampCounter, 700);
    EXPECT_EQ (stereo.rampCounter, 700);
    EXPECT_EQ (a, c);   // channel 1 of the stereo path matches the mono path
}

TEST (Section, FreshPassesThroughAndFirstUpdateTakesEffectWithoutFade)
{
    TestSection s;
    auto x = noise (256), y = x;
    s.processMono (y.data(), 256);
    EXPECT_EQ (x, y);

    s.setSampleRate (48000.0f);
    s.reset();
    s.updateCoefficients();

    FxSZBase2 direct;   // the same coefficients, loaded without a section
    direct.setSampleRate (48000.0f);
    double den[3], num[3];
    lowPass (1000.0, den, num);
    direct.setPrototype (den, num);

    auto z = x;
    // y still equals x after the pass-through, so both filters get the same input; equality from
    // the first sample also requires reset to leave no trace of the earlier block.
    s.processMono (y.data(), 256);
    direct.processMono (z.data(), 256);
    EXPECT_EQ (y, z);
}

TEST (Section, SwitchingOnFromOffFadesInOverOneRamp)
{
    TestSection s;
    s.setSampleRate (44100.0f);
    s.on = false;
    s.reset();
    s.updateCoefficients();   // off at the first update: preload, mix stays dry

    auto x = noise (4096), y = x;
    s.processMono (y.data(), 1024);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (y[(size_t) i], x[(size_t) i]);

    s.on = true;
    s.updateCoefficients();
    s.processMono (y.data() + 1024, 1);
    // One frame moves the mix by one step of the 2048-frame ramp; the 2047 frames that follow
    // complete it.
    EXPECT_DOUBLE_EQ (s.mixCurrent, 1.0 / 2048);
    s.processMono (y.data() + 1025, 2047);
    EXPECT_EQ (s.mixCurrent, 1.0);
}

TEST (Section, SilenceAfterSignalNeverProducesDenormals)
{
    TestSection s;
    s.setSampleRate (44100.0f);
    s.corner = 20.0;
    s.reset();
    s.updateCoefficients();

    auto x = noise (2000);
    s.processMono (x.data(), 2000);
    // A 20 Hz corner decays slowly, by roughly e^-88 per second, so an unguarded tail would cross
    // the float subnormal range after about one second. These zeros last about 4.5 seconds.
    std::vector<float> zeros (200000, 0.0f);
    s.processMono (zeros.data(), (int) zeros.size());

    for (float v : zeros)
        ASSERT_NE (std::fpclassify (v), FP_SUBNORMAL);

    for (double h : s.history[0])
    {
        EXPECT_NE (std::fpclassify (h), FP_SUBNORMAL);
        EXPECT_LT (std::fabs (h), 1e-15);
    }
}

TEST (PotTaper, HermiteEndpointsAndStraightLine)
{
    EXPECT_FLOAT_EQ (hermite4 (0.0f, 0.1f, 0.3f, 0.7f, 0.9f), 0.3f);
    EXPECT_FLOAT_EQ (hermite4 (1.0f, 0.1f, 0.3f, 0.7f, 0.9f), 0.7f);
    // On evenly spaced points the cubic must reduce to linear interpolation: a quarter of the way
    // from 2 to 3 is 2.25.
    EXPECT_FLOAT_EQ (hermite4 (0.25f, 1.0f, 2.0f, 3.0f, 4.0f), 2.25f);
}

TEST (PotTaper, PositionsAreSymmetricAndOutOfRangeGainsAreClamped)
{
    // Entries are 0.05 of gain apart, with 0.5 at index 1 and 1.0 at index 11. Index 0 mirrors
    // index 2 about the centre (0.43 and 0.57), and the trailing ones give the interpolation
    // neighbours past the end.
    static constexpr float table[15] = { 0.43f, 0.5f, 0.57f, 0.637f, 0.7f, 0.758f, 0.81f, 0.856f,
                                         0.896f, 0.931f, 0.963f, 1, 1, 1, 1 };
    EXPECT_EQ (potPosition (0.5f, table), 0.5f);
    EXPECT_EQ (potPosition (1.0f, table), 1.0f);
    EXPECT_EQ (potPosition (0.0f, table), 0.0f);
    EXPECT_FLOAT_EQ (potPosition (0.55f, table), 0.57f);   // one step: table entry 2

    for (float d : { 0.01f, 0.125f, 0.3f, 0.5f })
        EXPECT_FLOAT_EQ (potPosition (0.5f + d, table) - 0.5f, 0.5f - potPosition (0.5f - d, table)) << d;

    EXPECT_EQ (potPosition (7.0f, table), 1.0f);
    EXPECT_EQ (potPosition (-3.0f, table), 0.0f);
    EXPECT_EQ (potPosition (std::nanf (""), table), 0.0f);

    const auto parts = potParts (1.0f, table, 10000.0);
    EXPECT_EQ (parts.L, 10000.0);
    EXPECT_EQ (parts.M, 0.0);
}

TEST (OutputGain, DecibelsToFactorWithFloatRoundings)
{
    EXPECT_EQ (dbToGain (0.0f), 1.0f);
    // This is the float just below 0.1f, so the exact comparison pins the rounding of the
    // conversion and not only its formula.
    EXPECT_EQ (dbToGain (-20.0f), 0.099999994f);
    EXPECT_EQ (dbToGain (10.0f), 3.1622777f);
    EXPECT_FLOAT_EQ (dbToGain (20.0f), 10.0f);
}
