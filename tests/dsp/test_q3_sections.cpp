// Behaviour shared by all four sections: silence after a signal never reaches denormal
// numbers, and no setting a host can send makes a section produce NaN or infinity.

#include "dsp/TestSignals.h"
#include "orvo-q3/sections/HighCut.h"
#include "orvo-q3/sections/HighLow.h"
#include "orvo-q3/sections/LowCut.h"
#include "orvo-q3/sections/Mid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace orvo_q3;

namespace
{

    template <typename Section>
    Section prepared (float rate, const std::function<void (Section&)>& settings)
    {
        Section s;
        s.setSampleRate (rate);
        s.reset();
        settings (s);
        s.updateCoefficients();
        return s;
    }

    // Signal, then two seconds of zeros: neither the output nor the filter state may ever
    // hold a subnormal, and the tail must die away below the bound.
    template <typename Section>
    void checkTail (Section s, double bound = 1e-15)
    {
        auto signal = noise (4096, 11, 0.9f);
        s.processMono (signal.data(), (int) signal.size());

        std::vector<float> block (512);
        const int blocks = (int) (2.0f * s.sampleRate) / 512;

        for (int b = 0; b < blocks; ++b)
        {
            std::fill (block.begin(), block.end(), 0.0f);
            s.processMono (block.data(), (int) block.size());

            for (const float y : block)
                ASSERT_NE (std::fpclassify (y), FP_SUBNORMAL) << "block " << b;

            for (const double h : s.history[0])
                ASSERT_NE (std::fpclassify (h), FP_SUBNORMAL) << "block " << b;
        }

        for (const float y : block)
            EXPECT_LT (std::abs (y), bound);

        for (const double h : s.history[0])
            EXPECT_LT (std::abs (h), bound);
    }
}

TEST (Q3Sections, TailsDecayWithoutDenormals)
{
    // Slowly decaying networks, mostly at the highest common rate.
    {
        SCOPED_TRACE ("LowCut 45 Hz");
        checkTail (prepared<LowCut> (192000, [] (LowCut& s) { s.cutPosition = 0.25f; }));
    }
    {
        SCOPED_TRACE ("HighCut 6 kHz");
        checkTail (prepared<HighCut> (44100, [] (HighCut& s) { s.cutPosition = 0.0f; }));
    }
    {
        SCOPED_TRACE ("HighLow strong boost and cut");
        checkTail (prepared<HighLow> (192000, [] (HighLow& s) { s.highFreq = 1.0f / 3; s.highGain = 0.05f; s.lowFreq = 0.25f; s.lowGain = 0.95f; }));
    }
    {
        SCOPED_TRACE ("HighLow off, preload running");
        checkTail (prepared<HighLow> (192000, [] (HighLow& s) { s.highGain = 0.9f; s.lowGain = 0.9f; }));
    }
    {
        // With the low pot at an end (Ml * Ll = 0) the top coefficient of D(s) vanishes and the
        // transform leaves a pole on z = -1, cancelled by a zero only in exact arithmetic:
        // rounding residue keeps circulating at Nyquist far below audibility, without growing.
        SCOPED_TRACE ("HighLow low pot at an end");
        checkTail (prepared<HighLow> (192000, [] (HighLow& s) { s.highFreq = 1.0f / 3; s.highGain = 1.0f; s.lowFreq = 0.25f; s.lowGain = 1.0f; }), 1e-12);
        checkTail (prepared<HighLow> (44100, [] (HighLow& s) { s.highGain = 1.0f; s.lowGain = 1.0f; }), 1e-12);
        checkTail (prepared<HighLow> (44100, [] (HighLow& s) { s.lowFreq = 1.0f; s.lowGain = 0.0f; }), 1e-12);
    }
    {
        SCOPED_TRACE ("Mid 0.35 kHz narrow boost");
        checkTail (prepared<Mid> (192000, [] (Mid& s) { s.midFreq = 1.0f / 6; s.midQ = 1.0f; s.midGain = 1.0f; }));
    }
}

namespace
{
    const float hostileValues[] = { -1.0f, 2.0f, 1e9f, -1e9f, std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };

    template <typename Section>
    void checkFinite (const std::function<void (Section&, float)>& setAll)
    {
        for (const float v : hostileValues)
        {
            for (const float rate : { 8000.0f, 44100.0f, 384000.0f })
            {
                Section s;
                s.setSampleRate (rate);
                s.reset();
                setAll (s, v);
                s.updateCoefficients();

                for (const double c : s.target)
                    ASSERT_TRUE (std::isfinite (c)) << v << " at " << rate;

                // A second update ramps from the first; the output must stay finite and bounded.
                setAll (s, 0.3f);
                s.updateCoefficients();
                auto buffer = noise (4096, 11, 0.9f);
                s.processMono (buffer.data(), (int) buffer.size());

                for (const float y : buffer)
                    ASSERT_LT (std::abs (y), 100.0f) << v << " at " << rate;
            }
        }
    }
}

TEST (Q3Sections, HostileSettingsGiveFiniteStableFilters)
{
    checkFinite<LowCut> ([] (LowCut& s, float v) { s.cutPosition = v; });
    checkFinite<HighCut> ([] (HighCut& s, float v) { s.cutPosition = v; });
    checkFinite<HighLow> ([] (HighLow& s, float v) { s.highFreq = s.highGain = s.lowFreq = s.lowGain = v; });
    checkFinite<HighLow> ([] (HighLow& s, float v) { s.highFreq = 0.5f; s.lowFreq = 0.5f; s.highGain = v; s.lowGain = 1.0f - v; });
    checkFinite<Mid> ([] (Mid& s, float v) { s.midFreq = s.midQ = s.midGain = v; });
    checkFinite<Mid> ([] (Mid& s, float v) { s.midFreq = 0.5f; s.midGain = v; });
}
