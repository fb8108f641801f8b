#include "ProcessorFixture.h"

#include <functional>
#include <memory>

// A frequency switch moves one position every 50 ms of audio, passing every position:
// each step lands on its own frame, whatever the block size, however fast the host
// renders and whether or not a message loop runs.
namespace
{
    std::unique_ptr<EqualizerProcessor> makeProcessor (bool q7)
    {
        if (q7)
            return std::make_unique<Orvo_q7AudioProcessor>();

        return std::make_unique<Orvo_q3AudioProcessor>();
    }

    SectionRack& rackOf (EqualizerProcessor& p)
    {
        if (auto* q3 = dynamic_cast<Orvo_q3AudioProcessor*> (&p))
            return q3->sections;

        return dynamic_cast<Orvo_q7AudioProcessor&> (p).sections;
    }

    using Stereo = std::vector<std::vector<float>>;

    Stereo noiseInput (int frames) { return { noise (frames, 1, 0.5f), noise (frames, 2, 0.5f) }; }

    // A value sent to a parameter before the block that starts at this frame.
    struct Change
    {
        int frame, parameter;
        float value;
    };

    // Stereo noise through the processor in blocks; `between` runs after every block.
    Stereo render (EqualizerProcessor& p, const std::vector<Change>& changes, int frames, int block,
                   const std::function<void()>& between = {})
    {
        auto audio = noiseInput (frames);
        juce::MidiBuffer midi;

        for (int start = 0; start < frames; start += block)
        {
            for (const auto& c : changes)
                if (c.frame == start)
                    p.setParameter (c.parameter, c.value);

            float* channels[] { audio[0].data() + start, audio[1].data() + start };
            juce::AudioBuffer<float> buffer (channels, 2, std::min (block, frames - start));
            p.processBlock (buffer, midi);

            if (between)
                between();
        }

        return audio;
    }

    // A step the switch must take: where it lands and the position it lands on.
    struct Step
    {
        int frame, position;
    };

    struct MoveCase
    {
        const char* what;
        bool q7;
        double rate;
        int parameter, steps;
        float from;
        std::vector<Change> changes;   // at frames that are block boundaries in every size below
        std::vector<Step> expected;
        int frames;
    };

    // The reference: each section's own processStereo, with every expected step
    // written into the section by hand at its frame.
    Stereo renderByHand (EqualizerProcessor& p, const MoveCase& c)
    {
        auto audio = noiseInput (c.frames);
        auto& rack = rackOf (p);
        int start = 0;

        const auto runTo = [&] (int end)
        {
            for (int s = 0; s < p.product.numSections; ++s)
                rack.section (s).processStereo (audio[0].data() + start, audio[1].data() + start, end - start);

            start = end;
        };

        for (const auto& step : c.expected)
        {
            runTo (step.frame);
            rack.setting (c.parameter) = (float) ((double) step.position / c.steps);
            rack.section (p.product.parameters[(size_t) c.parameter].section).updateCoefficients();
        }

        runTo (c.frames);
        return audio;
    }
}

TEST (SwitchStepping, EachStepLandsOnItsFrameInEveryBlockSize)
{
    const MoveCase cases[] {
        // ORVO-Q3 "midFreq" over all six positions, 2205 frames apart at 44.1 kHz.
        { "Q3 mid up", false, 44100.0, 4, 6, 0.0f, { { 4096, 4, 1.0f } },
          { { 4096, 1 }, { 6301, 2 }, { 8506, 3 }, { 10711, 4 }, { 12916, 5 }, { 15121, 6 } }, 20480 },
        // ORVO-Q7 "lowFreq" sent up, then back while it moves: it turns from the
        // position reached, keeping its spacing from the last step.
        { "Q7 low reversed", true, 48000.0, 11, 5, 0.0f, { { 0, 11, 1.0f }, { 4096, 11, 0.2f } },
          { { 0, 1 }, { 2400, 2 }, { 4800, 1 } }, 8192 },
        // ORVO-Q7 "highMidFreq" at 96 kHz: a move ends, and the next one starts at
        // once from where the switch stands.
        { "Q7 high-mid twice", true, 96000.0, 5, 10, 0.0f, { { 0, 5, 0.3f }, { 12288, 5, 1.0f } },
          { { 0, 1 }, { 4800, 2 }, { 9600, 3 }, { 12288, 4 }, { 17088, 5 }, { 21888, 6 }, { 26688, 7 },
            { 31488, 8 }, { 36288, 9 }, { 41088, 10 } }, 45056 },
        // ORVO-Q3 "lowCutFreq" down from its last position.
        { "Q3 low cut down", false, 44100.0, 9, 4, 1.0f, { { 8192, 9, 0.25f } },
          { { 8192, 3 }, { 10397, 2 }, { 12602, 1 } }, 16384 },
    };

    for (const auto& c : cases)
        for (int block : { 1, 64, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << c.what << ", blocks of " << block);
            auto p = makeProcessor (c.q7), hand = makeProcessor (c.q7);

            for (auto* q : { p.get(), hand.get() })
            {
                q->setParameter (c.parameter, c.from);
                ProcessorDriver { *q }.prepare (c.rate);
            }

            EXPECT_EQ (p->switchStepSpacing(), (int) std::lround (c.rate * 0.05));

            const auto heard = render (*p, c.changes, c.frames, block);
            const auto expected = renderByHand (*hand, c);

            for (int ch = 0; ch < 2; ++ch)
                EXPECT_LE (deviation (expected[(size_t) ch], heard[(size_t) ch]), 1e-6) << "channel " << ch;

            EXPECT_EQ (p->sectionSetting (c.parameter), hand->sectionSetting (c.parameter));
            EXPECT_EQ (p->appliedValue (c.parameter), c.changes.back().value);
        }
}

// The host may render faster than real time, at real time or with pauses, and the
// message thread may run any number of times in between: the audio is the same.
TEST (SwitchStepping, RendersAreTheSameBitsAtAnySpeed)
{
    const std::vector<Change> changes { { 0, 5, 1.0f }, { 0, 8, 0.6f }, { 0, 14, 0.4f }, { 0, 7, 0.9f },
                                        { 5120, 5, 0.2f }, { 5120, 2, 0.8f }, { 10240, 11, 1.0f } };
    Stereo renders[2];

    for (int paced = 0; paced < 2; ++paced)
    {
        Orvo_q7AudioProcessor p;
        ProcessorDriver { p }.prepare (48000.0);
        int blocks = 0;

        renders[paced] = render (p, changes, 48000, 512, [&]
        {
            if (paced == 0)
                return;

            for (int tick = 0; tick < 3; ++tick)
                p.timerCallback();

            if (++blocks % 16 == 0)
                juce::Thread::sleep (60);
        });
    }

    EXPECT_TRUE (renders[0] == renders[1]);
}

TEST (SwitchStepping, ValueAndTextChangeAtOnceAndTheSectionPassesEveryPosition)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0);
    p.setParameter (4, 1.0f);   // "midFreq" from "Off" to "7.2 kHz"

    EXPECT_EQ (p.getParameter (4), 1.0f);
    EXPECT_EQ (p.getParameterText (4), "7.2 kHz");
    EXPECT_EQ (p.appliedValue (4), 0.0f);

    for (int k = 1; k <= 6; ++k)
    {
        driver.run (k == 1 ? 1 : p.switchStepSpacing(), 1000);
        EXPECT_EQ (p.sections.mid.midFreq, (float) (k / 6.0)) << k;
    }

    EXPECT_EQ (p.appliedValue (4), 1.0f);
    driver.settleSwitches();
    EXPECT_EQ (p.sections.mid.midFreq, 1.0f);
}

// A program change and an A/B switch move every switch that differs, all in the
// same frames.
TEST (SwitchStepping, ProgramsAndChannelsMoveSeveralSwitchesTogether)
{
    const std::function<void (EqualizerProcessor&)> sources[] {
        [] (EqualizerProcessor& p) { p.setCurrentProgram (3); },
        [] (EqualizerProcessor& p) { p.switchChannel (1); },
    };

    for (const auto& source : sources)
    {
        Orvo_q7AudioProcessor p;
        ProcessorDriver driver { p };
        driver.prepare (48000.0);
        const int spacing = p.switchStepSpacing();

        for (int channel = 0; channel < 2; ++channel)
        {
            p.program (3).setValue (channel, 5, 0.3f);    // high-mid: 3 positions
            p.program (3).setValue (channel, 11, 0.4f);   // low: 2 positions
            p.program (0).setValue (1, 5, 0.3f);
            p.program (0).setValue (1, 11, 0.4f);
        }

        source (p);
        driver.run (1);
        EXPECT_EQ (p.sections.highMid.freqPosition, 0.1f);
        EXPECT_EQ (p.sections.low.freqPosition, 0.2f);

        driver.run (spacing - 1, 256);
        EXPECT_EQ (p.sections.highMid.freqPosition, 0.1f);   // one frame before the next step
        driver.run (1);
        EXPECT_EQ (p.sections.highMid.freqPosition, 0.2f);
        EXPECT_EQ (p.sections.low.freqPosition, 0.4f);

        driver.run (spacing);
        EXPECT_EQ (p.sections.highMid.freqPosition, 0.3f);
        EXPECT_EQ (p.sections.low.freqPosition, 0.4f);
    }
}

// A state restored while a switch moves: the switch goes on from the position it
// reached towards the restored value, in step.
TEST (SwitchStepping, StateRestoredDuringAMoveTurnsTheSwitchInStep)
{
    Orvo_q3AudioProcessor p, saved;
    saved.setParameter (4, 0.5f);   // "1.6 kHz", position 3
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    ProcessorDriver driver { p };
    driver.prepare (44100.0);
    const int spacing = p.switchStepSpacing();
    const int restoredAt = 3 * spacing + spacing / 2;
    p.setParameter (4, 1.0f);
    driver.run (restoredAt);   // steps at 0, S, 2S and 3S: position 4
    EXPECT_EQ (p.sections.mid.midFreq, (float) (4.0 / 6.0));

    p.setStateInformation (state.getData(), (int) state.getSize());
    driver.run (4 * spacing - restoredAt);   // up to the frame before 4S
    EXPECT_EQ (p.sections.mid.midFreq, (float) (4.0 / 6.0));
    driver.run (1);
    EXPECT_EQ (p.sections.mid.midFreq, 0.5f);
    driver.settleSwitches();
    EXPECT_EQ (p.sections.mid.midFreq, 0.5f);
    EXPECT_EQ (p.getParameterText (4), "1.6 kHz");
}

TEST (SwitchStepping, SamePositionOnlyTakesTheValue)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0);
    p.setParameter (7, 0.26f);   // rounds to position 1
    driver.run (1);

    p.setParameter (7, 0.24f);   // still position 1
    EXPECT_EQ (p.appliedValue (7), 0.26f);
    driver.run (1);
    EXPECT_EQ (p.appliedValue (7), 0.24f);
    EXPECT_EQ (p.sectionSetting (7), 0.25f);   // the section stays on the last step written
}

TEST (SwitchStepping, RoundsToPositionsAsEachSwitchDoes)
{
    // 0.35f * 10 is just below 3.5 in double precision but exactly 3.5 in float; host
    // values far outside 0..1 are taken as its ends.
    const struct { int parameter; float value, position; } cases[] {
        { 5, 0.35f, 0.3f },       // high-mid: double rounding, position 3
        { 8, 0.35f, 0.4f },       // low-mid: float rounding, position 4
        { 14, 1.0e30f, 1.0f },
        { 11, -1.0e30f, 0.0f },
    };

    Orvo_q7AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (48000.0);

    for (const auto& c : cases)
        p.setParameter (c.parameter, c.value);

    driver.settleSwitches();

    for (const auto& c : cases)
        EXPECT_EQ (p.sectionSetting (c.parameter), c.position) << p.getParameterName (c.parameter);
}

TEST (SwitchStepping, PrepareLandsPendingMovesAtOnce)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0);
    p.setParameter (4, 1.0f);
    driver.run (1);
    driver.prepare (44100.0);
    EXPECT_EQ (p.sections.mid.midFreq, 1.0f);

    driver.run (p.switchStepSpacing() * 2);   // nothing left to move: the section is not dragged back
    EXPECT_EQ (p.sections.mid.midFreq, 1.0f);

    p.setParameter (4, 0.5f);   // a later move starts from where the switch stands
    driver.run (1);
    EXPECT_EQ (p.sections.mid.midFreq, (float) (5.0 / 6.0));
}

// Switched off or bypassed by the host, the processor still lets the switches move,
// so that they stand where they should when the sound comes back.
TEST (SwitchStepping, SwitchesMoveWhileSwitchedOff)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0);
    p.setParameter (0, 0.0f);
    p.setParameter (4, 0.5f);
    driver.settleSwitches();
    EXPECT_EQ (p.sections.mid.midFreq, 0.5f);

    juce::AudioBuffer<float> buffer (2, p.switchStepSpacing() * 4);
    juce::MidiBuffer midi;
    p.setParameter (4, 0.0f);
    buffer.clear();
    p.processBlockBypassed (buffer, midi);
    EXPECT_EQ (p.sections.mid.midFreq, 0.0f);
}
