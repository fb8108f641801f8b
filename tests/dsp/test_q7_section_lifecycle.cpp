// Behaviour shared by all six ORVO-Q7 sections: switch buckets, first update, the
// Off preload and mix fade, decaying tails and hostile settings.
#include "dsp/TestSignals.h"
#include "orvo-q7/sections/HighCut.h"
#include "orvo-q7/sections/LowCut.h"
#include "orvo-q7/sections/MidBand.h"
#include "orvo-q7/sections/ShelfPeakBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace orvo_q7;

namespace
{
    // One section in one mode. `steps` is the number of switch steps, `off` the switch
    // position that means "Off", `lowestOn` the value of the lowest-frequency "on" position.
    struct LowCutCase
    {
        using Section = LowCut;
        static constexpr const char* name = "LowCut";
        static constexpr int steps = 5, off = 0;
        // The value of position 1 out of 5, the first one above Off.
        static constexpr float lowestOn = 0.2f;
        static void select (LowCut& s, float v) { s.cutPosition = v; }
        // The cut filters have no setting besides the switch, so there is nothing to configure and
        // setAll does the same as select.
        static void configure (LowCut&) {}
        static void setAll (LowCut& s, float v) { s.cutPosition = v; }
    };

    struct HighCutCase
    {
        using Section = HighCut;
        static constexpr const char* name = "HighCut";
        // Off sits at the top of this switch, so switch value 0.0 is an active position here and
        // 1.0 is the silent one.
        static constexpr int steps = 5, off = 5;
        static constexpr float lowestOn = 0.0f;
        static void select (HighCut& s, float v) { s.cutPosition = v; }
        static void configure (HighCut&) {}
        static void setAll (HighCut& s, float v) { s.cutPosition = v; }
    };

    // The gain is passed as a whole percentage because floating-point template parameters need
    // C++20; 80 becomes 0.8 in configure.
    template <typename Band, bool peak, int gainPercent>
    struct OuterCase
    {
        using Section = Band;
        static constexpr int steps = 5, off = 0;
        static constexpr float lowestOn = 0.2f;
        static void select (Band& s, float v) { s.freqPosition = v; }
        static void configure (Band& s) { s.shelfPeak = peak ? 1.0f : 0.0f; s.gain = gainPercent / 100.0f; }
        // Writes the same value to each setting, the switch included, so that the hostile-value
        // test reaches them all at once.
        static void setAll (Band& s, float v) { s.freqPosition = s.shelfPeak = s.gain = v; }
    };

    // Full boost and full cut of the low shelf and bell are included on purpose: there
    // the network loses its top-order term.
    struct LowShelfCase : OuterCase<Low, false, 100> { static constexpr const char* name = "LowShelf"; };
    struct LowPeakCase : OuterCase<Low, true, 0> { static constexpr const char* name = "LowPeak"; };
    struct HighShelfCase : OuterCase<High, false, 80> { static constexpr const char* name = "HighShelf"; };
    struct HighPeakCase : OuterCase<High, true, 100> { static constexpr const char* name = "HighPeak"; };

    template <typename Band, bool narrow>
    struct MidCase
    {
        using Section = Band;
        // Ten steps also enable the additional 0.7 rows in the bucket test.
        static constexpr int steps = 10, off = 0;
        static constexpr float lowestOn = 0.1f;
        static void select (Band& s, float v) { s.freqPosition = v; }
        static void configure (Band& s) { s.qSwitch = narrow ? 1.0f : 0.0f; s.gain = 0.9f; }
        static void setAll (Band& s, float v) { s.freqPosition = s.qSwitch = s.gain = v; }
    };

    struct LowMidCase : MidCase<LowMid, false> { static constexpr const char* name = "LowMidBroad"; };
    struct HighMidCase : MidCase<HighMid, true> { static constexpr const char* name = "HighMidNarrow"; };

    struct CaseNames
    {
        // GoogleTest calls this to label each typed instance, so a failure shows LowShelf or
        // HighCut and not an index.
        template <typename T>
        static std::string GetName (int) { return T::name; }
    };

}

// The fixture holds static helpers and no section of its own; each test creates its sections and
// brings them to a first update through prepare. Inside the typed tests the helpers need this-> or
// TestFixture:: because the base class depends on the template parameter.
template <typename Case>
class Q7Sections : public ::testing::Test
{
protected:
    using Section = typename Case::Section;
    static constexpr int K = Section::order;

    static void prepare (Section& s, float switchValue, float rate = 44100.0f)
    {
        s.setSampleRate (rate);
        s.reset();
        // Mode settings and the switch must both be in place before the one update, since that
        // first update is the one that loads coefficients without a ramp.
        Case::configure (s);
        Case::select (s, switchValue);
        s.updateCoefficients();
    }

    static float positionValue (int position) { return (float) position / (float) Case::steps; }

    // What distinguishes one position from another after a first update.
    static std::vector<double> fingerprint (float switchValue)
    {
        Section s;
        prepare (s, switchValue);
        std::vector<double> f (std::begin (s.target), std::end (s.target));
        // The mix target has to be part of the fingerprint. Low at Off preloads the same bell as
        // its first position, so with coefficients alone positions 0 and 1 of LowPeak would look
        // identical. It goes last, where the bucket test reads it with back().
        f.push_back (s.mixTarget);
        return f;
    }

    static int observedPosition (float switchValue)
    {
        // Finds the position whose first update gives exactly the same numbers. The comparison is
        // bitwise strict on purpose, as equal settings run the same arithmetic. The lowest match
        // wins, and -1 means that the value behaves like no regular position.
        const auto f = fingerprint (switchValue);

        for (int k = 0; k <= Case::steps; ++k)
            if (fingerprint (positionValue (k)) == f)
                return k;

        return -1;
    }

    static void expectCurrentEqualsTarget (const Section& s)
    {
        // Exact equality shows that no coefficient ramp is still pending.
        for (int i = 0; i < Section::numCoefficients; ++i)
            EXPECT_EQ (s.current[i], s.target[i]) << "coefficient " << i;
    }
};

using Q7Cases = ::testing::Types<LowCutCase, HighCutCase, LowShelfCase, LowPeakCase, HighShelfCase,
                                 HighPeakCase, LowMidCase, HighMidCase>;
TYPED_TEST_SUITE (Q7Sections, Q7Cases, CaseNames);

TYPED_TEST (Q7Sections, SwitchValuesSelectTheirBuckets)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The largest float smaller than v, for probing a bucket edge from below.
    const auto below = [] (float v) { return std::nextafter (v, 0.0f); };
    const int last = TypeParam::steps;

    struct Row { float value; int position; };
    // Negative values, NaN and anything above 1 are expected in the last bucket, while negative
    // zero counts as zero. For HighCut that last bucket is Off; for the other sections it is the
    // highest active position.
    std::vector<Row> rows = { { 0.0f, 0 }, { -0.0f, 0 }, { 1.0f, last }, { 1.5f, last }, { below (1.0f), last - 1 },
                              { -0.01f, last }, { nan, last }, { std::numeric_limits<float>::infinity(), last } };

    // Each edge belongs to the bucket above it. With five steps, 3 / 5 must give position 3 and
    // the next float below it position 2.
    for (int k = 1; k < last; ++k)
    {
        rows.push_back ({ this->positionValue (k), k });
        rows.push_back ({ below (this->positionValue (k)), k - 1 });
    }

    if (last == 10)
    {
        // The written constant is tried as well as the quotient 7 / 10, with a value just under
        // the edge beside it.
        rows.push_back ({ 0.7f, 7 });
        rows.push_back ({ 0.69999f, 6 });
    }

    for (const auto& row : rows)
        EXPECT_EQ (this->observedPosition (row.value), row.position) << "switch value " << row.value;

    // "Off" really is off: its mix target is 0, every other position's is 1.
    for (int k = 0; k <= last; ++k)
        EXPECT_EQ (this->fingerprint (this->positionValue (k)).back(), k == TypeParam::off ? 0.0 : 1.0) << "position " << k;
}

TYPED_TEST (Q7Sections, FirstUpdateTakesEffectWithoutFade)
{
    typename TestFixture::Section s;
    this->prepare (s, TypeParam::lowestOn);

    // A fully open mix right after the first update means that the section does not fade in from
    // dry.
    EXPECT_EQ (s.mixCurrent, 1.0);
    this->expectCurrentEqualsTarget (s);

    std::vector<float> impulse (300, 0.0f);
    impulse[0] = 1.0f;
    s.processMono (impulse.data(), (int) impulse.size());

    // With empty history the first output for a unit impulse is b0 alone, which sits at index K
    // after the a coefficients. The cast matches the float precision of the buffer.
    EXPECT_EQ (impulse[0], (float) s.target[TestFixture::K]);   // b0, wet from the first sample
    this->expectCurrentEqualsTarget (s);
}

TYPED_TEST (Q7Sections, OffFirstIsDryThenSwitchingOnRampsFromThePreload)
{
    typename TestFixture::Section s;
    this->prepare (s, this->positionValue (TypeParam::off));

    EXPECT_EQ (s.mixCurrent, 0.0);
    EXPECT_EQ (s.mixTarget, 0.0);
    this->expectCurrentEqualsTarget (s);
    const std::vector<double> preload (std::begin (s.current), std::end (s.current));
    // A b0 of zero would suggest that the coefficients were still empty, and the ramp checked
    // below would then start from nothing.
    EXPECT_NE (preload[(size_t) TestFixture::K], 0.0) << "no preload network was loaded";

    auto in = noise (512, 1);
    auto out = in;
    s.processMono (out.data(), (int) out.size());
    // The dry path has to return the input bit for bit, although a network is loaded.
    EXPECT_EQ (out, in);

    TypeParam::select (s, TypeParam::lowestOn);
    s.updateCoefficients();
    const int n = s.rampLength;

    float x = 0.5f;
    s.processMono (&x, 1);
    // One sample moves the mix by one n-th of the way from 0 to 1.
    EXPECT_NEAR (s.mixCurrent, 1.0 / n, 1e-15);

    for (int i = 0; i < TestFixture::Section::numCoefficients; ++i)
    {
        // The coefficients ramp linearly alongside the mix, starting from the preload: one sample
        // covers 1 / n of the distance to the new target.
        const double expected = preload[(size_t) i] + (s.target[i] - preload[(size_t) i]) / n;
        EXPECT_NEAR (s.current[i], expected, 1e-12 * (1.0 + std::fabs (expected))) << "coefficient " << i;
    }

    // One sample of the ramp is already used, so n - 1 more complete it. The exact comparisons
    // that follow require it to land on the targets without rounding residue.
    auto rest = noise (n - 1, 2);
    s.processMono (rest.data(), (int) rest.size());
    EXPECT_EQ (s.mixCurrent, 1.0);
    this->expectCurrentEqualsTarget (s);
}

TYPED_TEST (Q7Sections, SwitchingOffFadesOnlyTheMixAndOnAgainContinuesIt)
{
    typename TestFixture::Section s;
    this->prepare (s, TypeParam::lowestOn);
    const std::vector<double> onTargets (std::begin (s.target), std::end (s.target));

    TypeParam::select (s, this->positionValue (TypeParam::off));
    s.updateCoefficients();
    // The expected mix of 0.5 needs an even rampLength, since an odd one would be rounded down
    // here.
    const int half = s.rampLength / 2;
    auto block = noise (half, 3);
    s.processMono (block.data(), half);

    EXPECT_NEAR (s.mixCurrent, 0.5, 1e-12);
    // Going from on to Off leaves the coefficient targets alone. The resting network is loaded
    // only when Off comes first, so the fading signal keeps its sound.
    EXPECT_EQ (std::vector<double> (std::begin (s.target), std::end (s.target)), onTargets);

    TypeParam::select (s, TypeParam::lowestOn);
    s.updateCoefficients();
    s.processMono (block.data(), 1);
    // Switching on again starts a new full-length ramp from the present mix. The remaining 0.5 is
    // spread over rampLength samples, so the step is half as large as in a fade from 0 to 1.
    EXPECT_NEAR (s.mixCurrent, 0.5 + 0.5 / s.rampLength, 1e-12);
}

TYPED_TEST (Q7Sections, TailIntoSilenceNeverGoesDenormalAndDiesAway)
{
    // A high rate combined with the lowest active frequency gives a slow decay, and so a long
    // stretch of very small values in the history.
    const float rate = 192000.0f;
    typename TestFixture::Section s;
    this->prepare (s, TypeParam::lowestOn, rate);

    auto left = noise (8192, 4), right = noise (8192, 5);
    s.processStereo (left.data(), right.data(), (int) left.size());

    const auto normalOrZero = [] (double v) { return std::fpclassify (v) != FP_SUBNORMAL && std::isfinite (v); };
    float l = 0.0f, r = 0.0f;

    // Two seconds of silence, or 384000 samples. They are fed singly so that the history can be
    // inspected after each one.
    for (int i = 0; i < 2 * (int) rate; ++i)
    {
        // Processing is in place, so both variables hold the previous output and must be cleared,
        // or the tail would be fed back as input.
        l = r = 0.0f;
        s.processStereo (&l, &r, 1);
        ASSERT_TRUE (normalOrZero (l) && normalOrZero (r)) << "sample " << i;

        for (const auto& h : s.history)
            for (double v : h)
                ASSERT_TRUE (normalOrZero (v)) << "sample " << i;
    }

    // At the pot's ends the low network keeps a cancelled pole-zero pair on Nyquist,
    // where a residue around 1e-14 can circulate; far below anything audible.
    for (const auto& h : s.history)
        for (double v : h)
            EXPECT_LT (std::fabs (v), 1e-12);
}

TYPED_TEST (Q7Sections, HostileSettingsGiveAFiniteFilter)
{
    const float inf = std::numeric_limits<float>::infinity();

    for (float v : { std::numeric_limits<float>::quiet_NaN(), inf, -inf, -3.0f, 7.0f, 1e30f })
    {
        // A new section per value prevents state left by one bad setting from affecting the next.
        typename TestFixture::Section s;
        s.setSampleRate (48000.0f);
        s.reset();
        TypeParam::setAll (s, v);
        s.updateCoefficients();

        for (double c : s.target)
            EXPECT_TRUE (std::isfinite (c)) << "setting " << v;

        // Finite coefficients can still describe an unstable filter, so noise is run through it as
        // well. For HighCut these values select Off, which leaves the mix at 0 during this run.
        auto block = noise (4096, 6);
        s.processMono (block.data(), (int) block.size());

        for (float x : block)
            ASSERT_TRUE (std::isfinite (x)) << "setting " << v;
    }
}
