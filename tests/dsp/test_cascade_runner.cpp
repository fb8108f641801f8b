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

#include <algorithm>
#include <cmath>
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
        virtual void turnOneKnob (float v) = 0;   // one section's gain, updated
        virtual std::unique_ptr<Chain> clone() const = 0;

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
        std::unique_ptr<Chain> clone() const override { return std::make_unique<Q3Chain> (*this); }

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

        void turnOneKnob (float v) override
        {
            highLow.highGain = v;
            highLow.updateCoefficients();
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
        std::unique_ptr<Chain> clone() const override { return std::make_unique<Q7Chain> (*this); }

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

        void turnOneKnob (float v) override
        {
            high.gain = v;
            high.updateCoefficients();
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

    // Every instruction set this processor runs; SSE2 always.
    std::vector<InstructionSet> instructionSets()
    {
        std::vector<InstructionSet> sets;

        for (auto set : { InstructionSet::sse2, InstructionSet::avx2, InstructionSet::avx512 })
            if (CascadeRunner::processorRuns (set))
                sets.push_back (set);

        return sets;
    }

    const char* nameOf (InstructionSet set)
    {
        return set == InstructionSet::avx512 ? "AVX-512" : set == InstructionSet::avx2 ? "AVX2" : "SSE2";
    }

    bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }

    double peakOf (const std::vector<float>& block)
    {
        double peak = 0.0;

        for (float v : block)
            peak = std::max (peak, std::abs ((double) v));

        return peak;
    }

    // The largest difference from the reference block as a share of that block's peak:
    // the paths that fuse and regroup must stay within a millionth. `ringing` is the
    // peak of what still rings in from before the block (where a ramp has driven a
    // section through a transient far louder than the block, rounding differences of
    // that transient remain). Blocks quieter than the flush's offset (1e-20) are
    // measured against it, so a dead tail cut to zero may differ by up to 1e-26.
    double deviation (const std::vector<float>& reference, const std::vector<float>& candidate, double ringing = 0.0)
    {
        double worst = 0.0;

        for (size_t i = 0; i < reference.size(); ++i)
            worst = std::max (worst, std::abs ((double) reference[i] - (double) candidate[i]));

        return worst / std::max ({ peakOf (reference), ringing, 1e-20 });
    }

    constexpr double tolerance = 1e-6;

    template <class Check>
    void forEachSection (FxSZBase& a, FxSZBase& b, Check&& check)
    {
        ASSERT_EQ (a.sectionOrder(), b.sectionOrder());

        switch (a.sectionOrder())
        {
            case 2:  check (static_cast<Section<2>&> (a), static_cast<Section<2>&> (b)); break;
            case 3:  check (static_cast<Section<3>&> (a), static_cast<Section<3>&> (b)); break;
            default: check (static_cast<Section<4>&> (a), static_cast<Section<4>&> (b)); break;
        }
    }

    // The ramps run the same additions on every path, so coefficients, mix and ramp
    // position are the same bits; the filter state is too on SSE2, and close elsewhere
    // (the outputs of the blocks after it show how close).
    void expectSameState (FxSZBase& a, FxSZBase& b, bool exactHistory)
    {
        forEachSection (a, b, [exactHistory] (auto& x, auto& y)
        {
            if (exactHistory)
            {
                EXPECT_EQ (std::memcmp (x.history, y.history, sizeof x.history), 0);
            }

            EXPECT_EQ (std::memcmp (x.current, y.current, sizeof x.current), 0);
            EXPECT_EQ (x.rampCounter, y.rampCounter);
            EXPECT_EQ (x.mixCurrent, y.mixCurrent);
        });
    }

    double largestState (FxSZBase& section)
    {
        double largest = 0.0;
        forEachSection (section, section, [&] (auto& s, auto&)
        {
            for (const auto& h : s.history)
                for (double v : h)
                    largest = std::max (largest, std::abs (v));
        });
        return largest;
    }

    bool ramping (FxSZBase& section)
    {
        bool moving = false;
        forEachSection (section, section, [&] (auto& s, auto&) { moving = s.updatePending || s.rampCounter < s.rampLength; });
        return moving;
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
    // compares every block's output and the states after it. At 44.1 kHz the jump of
    // ORVO-Q7's high cut from 0.9 to 0.55 passes through coefficients that swell a
    // transient to about 1e22; the next block holds its remainder, about 1e9, so that
    // block is measured against the transient's peak.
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
        double ringing = 0.0;   // the previous block's peak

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

            if (set == InstructionSet::sse2)
            {
                ASSERT_TRUE (sameBits (left, left2)) << step.frames << " frames after setting " << step.setting;
                ASSERT_TRUE (! stereo || sameBits (right, right2)) << step.frames << " frames after setting " << step.setting;
            }

            ASSERT_LE (deviation (left, left2, ringing), tolerance) << step.frames << " frames after setting " << step.setting;
            ASSERT_LE (deviation (right, stereo ? right2 : right, ringing), tolerance) << step.frames << " frames after setting " << step.setting;
            ringing = std::max (peakOf (left), peakOf (right));

            auto a = reference->sections(), b = candidate->sections();

            for (size_t s = 0; s < a.size(); ++s)
                expectSameState (*a[s], *b[s], set == InstructionSet::sse2);
        }
    }
}

// The packed and pipelined runner against the scalar sections: both whole chains and
// every section alone, stereo and mono, at each rate band, with each instruction set
// the processor has; bit for bit on SSE2, within the tolerance on the others.
TEST (CascadeRunner, MatchesTheScalarSections)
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
                                                         << (only < 0 ? " chain" : " section ") << only << " " << nameOf (set));
                        compareOverSchedule (make, rate, stereo, only, set);
                    }
                }
}

// One knob turning (settings to 0.7), or one section switched off so that it fades
// (settings to 0): one section ramps while the others of its register, and any other
// register, run still; a second section starts its ramp later, so the two land in
// different blocks, and the first one's last fade steps must not move it again.
TEST (CascadeRunner, ARampBesideStillSectionsMatchesTheScalarSections)
{
    for (auto set : instructionSets())
        for (const auto& [name, make] : products)
            for (float rate : { 44100.0f, 96000.0f })
                for (bool stereo : { true, false })
                    for (float value : { 0.7f, 0.0f })
                    {
                        const int count = (int) make()->sections().size();

                        for (int first = 0; first < count; ++first)
                        {
                            SCOPED_TRACE (testing::Message() << name << " at " << rate << (stereo ? " stereo" : " mono")
                                                             << ", settings to " << value << ", section " << first
                                                             << " ramping, " << nameOf (set));
                            auto reference = make(), candidate = make();
                            unsigned seed = 1;

                            for (auto* c : { reference.get(), candidate.get() })
                            {
                                c->prepare (rate, 0.4f);
                                c->set (value);                         // taken in only where updated
                                c->sections()[(size_t) first]->updateCoefficients();
                            }

                            for (int frames : { 700, 1500, 64, 2100, 3000 })
                            {
                                if (frames == 64)
                                    for (auto* c : { reference.get(), candidate.get() })
                                        c->sections()[(size_t) ((first + 2) % count)]->updateCoefficients();

                                auto left = noise (frames, seed++, 0.7f), right = noise (frames, seed++, 0.7f);
                                auto left2 = left, right2 = right;
                                sectionBySection (reference->sections(), left.data(), stereo ? right.data() : nullptr, frames);
                                runner (candidate->sections(), left2.data(), stereo ? right2.data() : nullptr, frames, set);

                                ASSERT_LE (deviation (left, left2), tolerance) << frames << " frames";
                                ASSERT_LE (deviation (right, stereo ? right2 : right), tolerance) << frames << " frames";

                                auto a = reference->sections(), b = candidate->sections();

                                for (size_t i = 0; i < a.size(); ++i)
                                    expectSameState (*a[i], *b[i], set == InstructionSet::sse2);
                            }
                        }
                    }
}

// The tolerance is tight enough to see the smallest fault a runner could make: one
// ramp step lost in one section while the others ramp on.
TEST (CascadeRunner, ToleranceSeesOneLostRampStep)
{
    for (const auto& [name, make] : products)
    {
        SCOPED_TRACE (name);
        auto reference = make();
        reference->prepare (48000.0f, 0.4f);
        reference->set (0.7f);
        reference->update();
        auto candidate = reference->clone();

        auto left = noise (512, 5, 0.7f), right = noise (512, 6, 0.7f);
        auto left2 = left, right2 = right;
        sectionBySection (reference->sections(), left.data(), right.data(), 512);

        auto faulty = candidate->sections();
        faulty[2]->processStereo (left2.data(), right2.data(), 0);   // starts the ramp
        forEachSection (*faulty[2], *faulty[2], [] (auto& s, auto&)
        {
            ++s.rampCounter;

            for (int i = 0; i < s.numCoefficients; ++i)
                s.current[i] += s.increment[i];
        });

        sectionBySection (faulty, left2.data(), right2.data(), 512);
        EXPECT_GT (std::max (deviation (left, left2), deviation (right, right2)), 10 * tolerance);
    }
}

// After sound the tails ring on in silence until they die away; then they are cut to
// zero, the chain comes to rest and silent blocks are skipped. Every block stays
// within the tolerance of the full path, the first block of sound after the rest too.
TEST (CascadeRunner, SilenceAfterSoundComesToRestAndSoundResumesAsOnTheFullPath)
{
    for (auto set : instructionSets())
        for (const auto& [name, make] : products)
            for (bool stereo : { true, false })
            {
                SCOPED_TRACE (testing::Message() << name << (stereo ? " stereo " : " mono ") << nameOf (set));
                auto reference = make(), candidate = make();
                reference->prepare (48000.0f, 0.8f);
                candidate->prepare (48000.0f, 0.8f);

                auto a = reference->sections(), b = candidate->sections();
                int skipped = 0, firstSkipped = -1;
                constexpr int n = 480, soundBlocks = 10, silentBlocks = 300;

                for (int block = 0; block < soundBlocks + silentBlocks + 3; ++block)
                {
                    const bool sound = block < soundBlocks || block >= soundBlocks + silentBlocks;
                    const auto silence = std::vector<float> ((size_t) n, 0.0f);
                    auto left = sound ? noise (n, (unsigned) block + 1, 0.5f) : silence;
                    auto right = sound ? noise (n, (unsigned) block + 1000, 0.5f) : silence;
                    auto left2 = left, right2 = right;

                    if (CascadeRunner::isRestingSilence (b.data(), (int) b.size(), left2.data(), stereo ? right2.data() : nullptr, n))
                    {
                        firstSkipped = firstSkipped < 0 ? block : firstSkipped;
                        ++skipped;
                    }

                    sectionBySection (a, left.data(), stereo ? right.data() : nullptr, n);
                    runner (b, left2.data(), stereo ? right2.data() : nullptr, n, set);

                    ASSERT_LE (deviation (left, left2), tolerance) << "block " << block;
                    ASSERT_LE (deviation (right, stereo ? right2 : right), tolerance) << "block " << block;
                }

                // Within two seconds of silence the chain is at rest for good.
                EXPECT_GT (firstSkipped, soundBlocks);
                EXPECT_LT (firstSkipped, soundBlocks + 200);
                EXPECT_EQ (skipped, soundBlocks + silentBlocks - firstSkipped);
            }
}

// A dead tail is cut only after a silent block, only where every state value of the
// section lies below 1e-30, and never while a ramp or a fade moves the section. Before
// each block the full path takes over the runner's state, so each cut is judged
// against what that path leaves from the same start. The settings change every few
// blocks, so that tails die away while ramps and fades run too.
TEST (CascadeRunner, DeadTailsAreCutOnlyBelowTheThresholdAndNeverWhileMoving)
{
    for (const auto& [name, make] : products)
    {
        SCOPED_TRACE (name);
        auto candidate = make();
        candidate->prepare (48000.0f, 0.8f);

        auto sound = noise (4800, 9, 0.5f), sound2 = noise (4800, 10, 0.5f);
        runner (candidate->sections(), sound.data(), sound2.data(), 4800);

        const int count = (int) candidate->sections().size();
        std::vector<int> cuts ((size_t) count, 0);
        int cutsWhileBelowAndMoving = 0, belowAndMoving = 0;
        constexpr int n = 480;

        for (int block = 0; block < 600; ++block)
        {
            if (block % 8 == 0 && block < 400)
            {
                candidate->set (block % 16 == 0 ? 0.0f : 0.8f);   // every section fades off or on
                candidate->update();
            }

            auto reference = candidate->clone();
            auto a = reference->sections(), b = candidate->sections();
            std::vector<bool> moving;

            for (auto* s : b)
                moving.push_back (ramping (*s));

            std::vector<float> left ((size_t) n, 0.0f), right ((size_t) n, 0.0f);
            auto left2 = left, right2 = right;
            sectionBySection (a, left.data(), right.data(), n);
            runner (b, left2.data(), right2.data(), n, InstructionSet::sse2);

            for (int s = 0; s < count; ++s)
            {
                const double before = largestState (*a[(size_t) s]);
                const bool cut = largestState (*b[(size_t) s]) == 0.0 && before != 0.0;
                belowAndMoving += before < 1e-30 && before != 0.0 && moving[(size_t) s];

                if (cut)
                {
                    ++cuts[(size_t) s];
                    EXPECT_LT (before, 1e-30) << "section " << s << ", block " << block;
                    cutsWhileBelowAndMoving += moving[(size_t) s];
                }
                else
                {
                    expectSameState (*a[(size_t) s], *b[(size_t) s], true);
                }
            }
        }

        EXPECT_GT (belowAndMoving, 0) << "no tail was below the threshold during a ramp";
        EXPECT_EQ (cutsWhileBelowAndMoving, 0);

        for (int s = 0; s < count; ++s)
            EXPECT_GT (cuts[(size_t) s], 0) << "section " << s;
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

// Registers kept from one block for the next give the very bits of gathering them
// from the sections every block, whatever happens to the sections in between: blocks
// of other lengths (one frame, past the chunk), a ramp, one knob turning while the
// other sections stand (its ramp going on over several blocks, restarted, landing), a
// state cleared, a section run on its own, a block run without keeping, mono and
// stereo in turn, another instruction set, and silence long enough for the tails to
// be cut.
TEST (CascadeRunner, KeptRegistersGiveTheSameBitsAsGatheringThemEveryBlock)
{
    enum class Between { nothing, setting, oneKnob, clearOne, runOneAlone, unkeptBlock, plainSet, silence };

    struct Block
    {
        int frames;
        bool stereo;
        Between before;
    };

    const Block blocks[] = {
        { 64, true, Between::nothing },      { 64, true, Between::nothing },     { 64, true, Between::nothing },
        { 100, true, Between::nothing },     { 1, true, Between::nothing },      { 700, true, Between::nothing },
        { 64, true, Between::setting },      { 4096, true, Between::nothing },   { 64, true, Between::nothing },
        { 64, true, Between::oneKnob },      { 64, true, Between::nothing },     { 64, true, Between::oneKnob },
        { 64, false, Between::nothing },     { 1000, true, Between::oneKnob },   { 2048, true, Between::nothing },
        { 64, true, Between::nothing },
        { 64, true, Between::clearOne },     { 64, true, Between::nothing },     { 64, true, Between::runOneAlone },
        { 64, true, Between::nothing },      { 64, true, Between::unkeptBlock }, { 64, true, Between::nothing },
        { 64, false, Between::nothing },     { 64, false, Between::nothing },    { 64, true, Between::nothing },
        { 64, true, Between::plainSet },     { 64, true, Between::nothing },     { 48000, true, Between::silence },
        { 64, true, Between::silence },      { 64, true, Between::nothing },     { 64, true, Between::nothing },
    };

    for (auto set : instructionSets())
        for (const auto& [name, make] : products)
        {
            SCOPED_TRACE (testing::Message() << name << " " << nameOf (set));
            auto gathered = make(), kept = make();
            gathered->prepare (48000.0f, 0.6f);
            kept->prepare (48000.0f, 0.6f);
            auto a = gathered->sections(), b = kept->sections();
            CascadeRunner::Kept registers;
            unsigned seed = 7;
            int index = 0, keptAfter = 0;

            for (const auto& block : blocks)
            {
                SCOPED_TRACE (testing::Message() << "block " << index++);
                const bool silent = block.before == Between::silence;
                auto left = silent ? std::vector<float> ((size_t) block.frames, 0.0f) : noise (block.frames, seed++, 0.7f);
                auto right = silent ? left : noise (block.frames, seed++, 0.7f);

                // What happens between blocks happens to both chains alike.
                for (auto* chain : { gathered.get(), kept.get() })
                {
                    auto sections = chain->sections();
                    auto other = noise (32, 99, 0.7f), other2 = noise (32, 98, 0.7f);

                    if (block.before == Between::setting)
                    {
                        chain->set (0.3f);
                        chain->update();
                    }
                    else if (block.before == Between::oneKnob)
                        chain->turnOneKnob (0.3f + 0.05f * (float) (index % 8));
                    else if (block.before == Between::clearOne)
                        sections[1]->clearHistory();
                    else if (block.before == Between::runOneAlone)
                        sections[2]->processStereo (other.data(), other2.data(), 32);
                    else if (block.before == Between::unkeptBlock)
                        runner (sections, other.data(), other2.data(), 32, set);
                    else if (block.before == Between::plainSet)
                        runner (sections, other.data(), other2.data(), 32, InstructionSet::sse2);
                }

                auto left2 = left, right2 = right;
                float* r = block.stereo ? right.data() : nullptr;
                float* r2 = block.stereo ? right2.data() : nullptr;
                runner (a, left.data(), r, block.frames, set);
                CascadeRunner::process (b.data(), (int) b.size(), left2.data(), r2, block.frames, set, &registers);

                ASSERT_TRUE (sameBits (left, left2));
                ASSERT_TRUE (sameBits (right, right2));

                for (size_t s = 0; s < a.size(); ++s)
                    expectSameState (*a[s], *b[s], true);

                keptAfter += registers.valid ? 1 : 0;
            }

            // The packed paths keep them after most of these blocks; SSE2 never does.
            EXPECT_EQ (keptAfter > 10, set != InstructionSet::sse2) << keptAfter;
        }
}
