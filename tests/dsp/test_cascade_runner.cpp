#include <gtest/gtest.h>

#include "dsp/TestSignals.h"
#include "dsp/Cascade.h"
#include "orvo-q3/sections/HighCut.h"
#include "orvo-q3/sections/HighLow.h"
#include "orvo-q3/sections/LowCut.h"
#include "orvo-q3/sections/Mid.h"
#include "orvo-q7/sections/HighCut.h"
#include "orvo-q7/sections/LowCut.h"
#include "orvo-q7/sections/MidBand.h"
#include "orvo-q7/sections/ShelfPeakBand.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    // A product's sections in processing order, with one knob setting that moves
    // every control: 0 switches everything off, other values pick positions and gains.
    struct Chain
    {
        virtual ~Chain() = default;
        virtual std::vector<FxSZBase*> sections() = 0;
        virtual void set (float v) = 0;

        void prepare (float rate, float v)
        {
            for (auto* s : sections())
            {
                s->setSampleRate (rate);
                s->reset();
            }

            set (v);
            update();
        }

        void update()
        {
            for (auto* s : sections())
                s->updateCoefficients();
        }
    };

    struct Q3Chain : Chain
    {
        orvo_q3::HighCut highCut;
        orvo_q3::HighLow highLow;
        orvo_q3::Mid mid;
        orvo_q3::LowCut lowCut;

        std::vector<FxSZBase*> sections() override { return { &highCut, &highLow, &mid, &lowCut }; }

        void set (float v) override
        {
            highCut.cutPosition = v == 0.0f ? 1.0f : v;
            highLow.highFreq = v;
            highLow.lowFreq = v * 0.8f;
            highLow.highGain = 0.3f + 0.5f * v;
            highLow.lowGain = 0.9f - 0.6f * v;
            mid.midFreq = v;
            mid.midQ = v > 0.5f ? 1.0f : 0.0f;
            mid.midGain = 0.2f + 0.7f * v;
            lowCut.cutPosition = v;
        }
    };

    struct Q7Chain : Chain
    {
        orvo_q7::HighCut highCut;
        orvo_q7::High high;
        orvo_q7::HighMid highMid;
        orvo_q7::LowMid lowMid;
        orvo_q7::Low low;
        orvo_q7::LowCut lowCut;

        std::vector<FxSZBase*> sections() override { return { &highCut, &high, &highMid, &lowMid, &low, &lowCut }; }

        void set (float v) override
        {
            highCut.cutPosition = v == 0.0f ? 1.0f : 1.0f - v;
            lowCut.cutPosition = v;

            for (auto* band : { (orvo_q7::ShelfPeakBand*) &high, (orvo_q7::ShelfPeakBand*) &low })
            {
                band->freqPosition = v;
                band->shelfPeak = v > 0.5f ? 1.0f : 0.0f;
                band->gain = 0.25f + 0.6f * v;
            }

            for (auto* band : { (orvo_q7::MidBand*) &highMid, (orvo_q7::MidBand*) &lowMid })
            {
                band->freqPosition = v;
                band->qSwitch = v > 0.3f ? 1.0f : 0.0f;
                band->gain = 0.8f - 0.5f * v;
            }
        }
    };

    using MakeChain = std::function<std::unique_ptr<Chain>()>;

    const std::vector<std::pair<const char*, MakeChain>> products {
        { "ORVO-Q3", [] { return std::unique_ptr<Chain> (new Q3Chain); } },
        { "ORVO-Q7", [] { return std::unique_ptr<Chain> (new Q7Chain); } },
    };

    // The reference: each section's own processStereo / processMono in turn.
    void sectionBySection (std::vector<FxSZBase*> sections, float* left, float* right, int n)
    {
        for (auto* s : sections)
            right != nullptr ? s->processStereo (left, right, n) : (void) s->processMono (left, n);
    }

    using InstructionSet = CascadeRunner::InstructionSet;

    void runner (std::vector<FxSZBase*> sections, float* left, float* right, int n,
                 InstructionSet set = CascadeRunner::best)
    {
        CascadeRunner::process (sections.data(), (int) sections.size(), left, right, n, set);
    }

    // The plain SSE2 code always runs; the AVX-512 code only where the processor has it.
    std::vector<InstructionSet> instructionSets()
    {
        if (CascadeRunner::best == InstructionSet::avx512)
            return { InstructionSet::sse2, InstructionSet::avx512 };

        return { InstructionSet::sse2 };
    }

    bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }

    template <int K>
    void expectSameState (const Section<K>& a, const Section<K>& b)
    {
        EXPECT_EQ (std::memcmp (a.history, b.history, sizeof a.history), 0);
        EXPECT_EQ (std::memcmp (a.current, b.current, sizeof a.current), 0);
        EXPECT_EQ (a.rampCounter, b.rampCounter);
        EXPECT_EQ (a.mixCurrent, b.mixCurrent);
    }

    void expectSameState (FxSZBase& a, FxSZBase& b)
    {
        ASSERT_EQ (a.sectionOrder(), b.sectionOrder());

        switch (a.sectionOrder())
        {
            case 2:  expectSameState (static_cast<Section<2>&> (a), static_cast<Section<2>&> (b)); break;
            case 3:  expectSameState (static_cast<Section<3>&> (a), static_cast<Section<3>&> (b)); break;
            default: expectSameState (static_cast<Section<4>&> (a), static_cast<Section<4>&> (b)); break;
        }
    }

    // Blocks of noise of awkward lengths (one frame, less than the chain, longer than
    // the runner's chunk), with settings changed between blocks so that ramps start,
    // overlap, land mid-block, and sections fade off and on.
    struct Step
    {
        int frames;
        float setting;   // negative: leave the settings alone
    };

    const Step schedule[] = {
        { 512, -1 }, { 1, 0.7f }, { 3, -1 }, { 700, 0.2f }, { 2100, -1 }, { 64, 0.0f },
        { 5000, -1 }, { 333, 0.9f }, { 4096, 0.55f }, { 9000, -1 }, { 256, 0.1f }, { 17000, -1 },
    };

    // Runs the schedule through two copies of a chain, one with each path, and
    // compares every output sample and the states after every block.
    void compareOverSchedule (const MakeChain& make, float rate, bool stereo, int onlySection, InstructionSet set)
    {
        auto reference = make(), candidate = make();
        reference->prepare (rate, 0.4f);
        candidate->prepare (rate, 0.4f);

        auto pick = [&] (Chain& c)
        {
            auto all = c.sections();
            return onlySection < 0 ? all : std::vector<FxSZBase*> { all[(size_t) onlySection] };
        };

        unsigned seed = 1;

        for (const auto& step : schedule)
        {
            if (step.setting >= 0.0f)
            {
                for (auto* c : { reference.get(), candidate.get() })
                {
                    c->set (step.setting);
                    c->update();
                }
            }

            auto left = noise (step.frames, seed++, 0.7f);
            auto right = noise (step.frames, seed++, 0.7f);
            auto left2 = left, right2 = right;

            sectionBySection (pick (*reference), left.data(), stereo ? right.data() : nullptr, step.frames);
            runner (pick (*candidate), left2.data(), stereo ? right2.data() : nullptr, step.frames, set);

            ASSERT_TRUE (sameBits (left, left2)) << step.frames << " frames after setting " << step.setting;

            ASSERT_TRUE (! stereo || sameBits (right, right2)) << step.frames << " frames after setting " << step.setting;

            auto a = reference->sections(), b = candidate->sections();

            for (size_t s = 0; s < a.size(); ++s)
                expectSameState (*a[s], *b[s]);
        }
    }
}

// The packed and pipelined runner against the scalar sections, bit for bit: both
// whole chains and every section alone, stereo and mono, at each rate band, with
// each instruction set the processor has.
TEST (CascadeRunner, MatchesTheScalarSectionsBitForBit)
{
    for (auto set : instructionSets())
        for (const auto& [name, make] : products)
            for (float rate : { 44100.0f, 96000.0f, 192000.0f })
                for (bool stereo : { true, false })
                {
                    const int count = (int) make()->sections().size();

                    for (int only = -1; only < count; ++only)
                    {
                        SCOPED_TRACE (testing::Message() << name << " at " << rate << (stereo ? " stereo" : " mono")
                                                         << (only < 0 ? " chain" : " section ") << only
                                                         << (set == InstructionSet::avx512 ? " AVX-512" : " SSE2"));
                        compareOverSchedule (make, rate, stereo, only, set);
                    }
                }
}

// A chain at rest (here: fresh, its state exactly zero) leaves silent blocks alone;
// outputs and states stay those of the full path, also on the first block of sound
// after the silence and on the silence after that, when the tails are still ringing.
TEST (CascadeRunner, RestingSilenceIsSkippedWithoutChangingAnything)
{
    for (const auto& [name, make] : products)
        for (bool stereo : { true, false })
        {
            SCOPED_TRACE (testing::Message() << name << (stereo ? " stereo" : " mono"));
            auto reference = make(), candidate = make();
            reference->prepare (48000.0f, 0.8f);
            candidate->prepare (48000.0f, 0.8f);

            auto a = reference->sections(), b = candidate->sections();
            int skipped = 0;

            for (int block = 0; block < 12; ++block)
            {
                const bool sound = block == 4 || block == 5;
                const int n = block == 3 ? 3 : 480;   // too short to settle every state: the full path runs
                const auto silence = std::vector<float> ((size_t) n, 0.0f);
                auto left = sound ? noise (n, (unsigned) block + 1, 0.5f) : silence;
                auto right = sound ? noise (n, (unsigned) block + 7, 0.5f) : silence;
                auto left2 = left, right2 = right;

                if (CascadeRunner::isRestingSilence (b.data(), (int) b.size(), left2.data(), stereo ? right2.data() : nullptr, n))
                    ++skipped;

                sectionBySection (a, left.data(), stereo ? right.data() : nullptr, n);
                runner (b, left2.data(), stereo ? right2.data() : nullptr, n);

                ASSERT_TRUE (sameBits (left, left2)) << "block " << block;
                ASSERT_TRUE (! stereo || sameBits (right, right2)) << "block " << block;

                for (size_t s = 0; s < a.size(); ++s)
                    expectSameState (*a[s], *b[s]);
            }

            EXPECT_EQ (skipped, 3);
        }
}

// An empty chain leaves the audio as it is, on every path.
TEST (CascadeRunner, EmptyChainPassesTheAudioThrough)
{
    for (auto set : instructionSets())
        for (bool stereo : { true, false })
        {
            auto left = noise (700, 3, 0.5f), right = noise (700, 4, 0.5f);
            const auto left0 = left, right0 = right;
            CascadeRunner::process (nullptr, 0, left.data(), stereo ? right.data() : nullptr, 700, set);
            EXPECT_TRUE (sameBits (left, left0) && sameBits (right, right0));
        }
}
