// What a careless or unusual host does to the built plug-ins: values far out of
// range, poisoned audio, its own bypass, and the pin and tail queries.
#include <gtest/gtest.h>

#include "host/PluginHost.h"
#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "persistence/DocumentText.h"
#include "persistence/PatchDocument.h"
#include "dsp/TestSignals.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <cmath>

namespace
{
    const char* const plugins[] = { ORVO_Q3_PLUGIN, ORVO_Q7_PLUGIN };

    // Loads at 44100 Hz with blocks of up to 4096 samples, the largest block the tests here send.
    // A failed load is recorded with the host's reason and comes back as null, so each caller must
    // check the pointer before using it.
    std::unique_ptr<juce::AudioPluginInstance> load (const char* path)
    {
        juce::String error;
        auto loaded = host::loadPlugin (path, 44100.0, 4096, error);
        EXPECT_NE (loaded.instance, nullptr) << error;

        if (loaded.instance != nullptr)
            loaded.instance->prepareToPlay (44100.0, 4096);

        // The move must be written out: a member of a local variable is not moved implicitly on
        // return, and a unique_ptr cannot be copied.
        return std::move (loaded.instance);
    }

    // The two channels get neighbouring seeds, so they differ from each other. The tests step
    // their seeds by two (3, 5, 7 and so on), which keeps the channels of successive blocks from
    // sharing a seed.
    juce::AudioBuffer<float> noiseBlock (int n, unsigned seed)
    {
        juce::AudioBuffer<float> buffer (2, n);

        for (int c = 0; c < 2; ++c)
        {
            const auto samples = noise (n, seed + (unsigned) c, 0.5f);
            buffer.copyFrom (c, 0, samples.data(), n);
        }

        return buffer;
    }

    // A block through the plug-in; false when any output sample is not finite.
    bool processIsFinite (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        // Processing happens in place, so a test that compares output with input must copy the
        // buffer beforehand.
        plugin.processBlock (buffer, midi);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (c, i)))
                    return false;

        return true;
    }

    // Compares sample by sample with no tolerance, so one rounded bit counts as a difference, and
    // so does a NaN, which never equals itself. The size comes from a; b must be at least as
    // large.
    bool equal (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (a.getSample (c, i) != b.getSample (c, i))
                    return false;

        return true;
    }

    juce::String display (juce::AudioPluginInstance& plugin, int index)
    {
        // Zeroed first, so a plug-in that writes nothing yields an empty string instead of stack
        // garbage.
        char text[256] = {};
        host::dispatch (plugin, effGetParamDisplay, index, 0, text);
        return text;
    }

    // Phase and volume changed, so that processing audibly differs from a wire
    // (the switches would need the plug-in's timer, which no message loop runs here).
    void shapeTheSound (juce::AudioPluginInstance& plugin)
    {
        // Counting from the end finds phase and output volume in both products, whose parameter
        // counts differ. A volume of 0.6 lies above the 0.5 that stands for 0 dB.
        auto& params = plugin.getParameters();
        params[params.size() - 2]->setValue (1.0f);
        params[params.size() - 1]->setValue (0.6f);
    }
}

TEST (HostRobustness, HugeValuesAreHeardAsTheLimitAndTheSoundComesBack)
{
    for (const char* path : plugins)
    {
        auto plugin = load (path);
        ASSERT_NE (plugin, nullptr);
        auto& params = plugin->getParameters();
        const int output = params.size() - 1;

        // From just past the limit to the largest float. 4294967296 is 2 to the power 32, one more
        // than an unsigned 32-bit integer can hold.
        for (float huge : { 1.5f, 100.0f, 4294967296.0f, std::numeric_limits<float>::max() })
        {
            params[output]->setValue (huge);
            // The value is limited when it is set, so the host reads back 1 and not what it sent.
            EXPECT_EQ (params[output]->getValue(), 1.0f);
            EXPECT_EQ (display (*plugin, output), "20.00db");

            auto buffer = noiseBlock (512, 3);
            EXPECT_TRUE (processIsFinite (*plugin, buffer)) << path << " at " << huge;
            // 20 dB is a factor of 10, so noise peaking at 0.5 may reach 5.0. The last factor
            // leaves a little room for rounding.
            EXPECT_LE (buffer.getMagnitude (0, 512), 0.5f * 10.0f * 1.0001f);
        }

        // Back at 0 dB the output is the input again once the ramp has run.
        params[output]->setValue (0.5f);
        // This block carries the volume ramp from 20 dB down to 0 dB. Without it the exact
        // comparison below would meet samples still being scaled.
        auto settle = noiseBlock (4096, 5);
        processIsFinite (*plugin, settle);
        auto buffer = noiseBlock (512, 7);
        const auto input = buffer;
        ASSERT_TRUE (processIsFinite (*plugin, buffer));
        EXPECT_TRUE (equal (buffer, input)) << path;
    }
}

TEST (HostRobustness, AStateChunkWithAHugeOutputValue)
{
    // A processor inside the test writes a default document, which is then altered and packed as a
    // chunk, so the built plug-in receives a well-formed state with just one kind of value out of
    // range.
    Orvo_q3AudioProcessor source;
    auto document = persistence::writePatchDocument (source, false);
    // Guards against a renamed tag or parameter: if nothing matched, the test stops before it
    // loads an unaltered document.
    bool edited = false;

    // Every stored "outputVol" of every program becomes 4294967296.
    std::function<void (juce::XmlElement&)> visit = [&] (juce::XmlElement& e)
    {
        // The parameter's name is expected in the element's first attribute, so this depends on
        // the order in which the writer adds attributes.
        if (e.hasTagName ("Value") && e.getAttributeValue (0) == "outputVol")
        {
            // The old text has to go first, or the new digits would stand beside the old ones.
            e.deleteAllTextElements();
            e.addTextElement ("4294967296");
            edited = true;
        }

        for (auto* child : e.getChildIterator())
            visit (*child);
    };
    visit (*document);
    ASSERT_TRUE (edited);

    juce::MemoryBlock chunk;
    persistence::writeChunk (*document, chunk);

    auto plugin = load (ORVO_Q3_PLUGIN);
    ASSERT_NE (plugin, nullptr);
    host::setChunk (*plugin, chunk);
    // Index 11 is the output volume, the last of the ORVO-Q3's twelve parameters.
    EXPECT_EQ (plugin->getParameters()[11]->getValue(), 1.0f);
    EXPECT_EQ (display (*plugin, 11), "20.00db");

    auto buffer = noiseBlock (512, 9);
    EXPECT_TRUE (processIsFinite (*plugin, buffer));
}

TEST (HostRobustness, ANaNInTheInputSilencesOneBlockOnly)
{
    for (const char* path : plugins)
    {
        auto plugin = load (path);
        ASSERT_NE (plugin, nullptr);

        auto poisoned = noiseBlock (512, 11);
        // One bad sample in the left channel is enough; the check below expects both channels of
        // the whole block to be silent.
        poisoned.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
        // Checked before the magnitude, because a search for the maximum can pass over a NaN.
        ASSERT_TRUE (processIsFinite (*plugin, poisoned)) << path;
        EXPECT_EQ (poisoned.getMagnitude (0, 512), 0.0f);

        // At the default settings the plug-in is a wire again at once.
        auto buffer = noiseBlock (512, 13);
        const auto input = buffer;
        ASSERT_TRUE (processIsFinite (*plugin, buffer));
        // An exact match in the very next block shows that the NaN left nothing behind in the
        // filters or the gain.
        EXPECT_TRUE (equal (buffer, input)) << path;
    }
}

TEST (HostRobustness, TheHostsBypassPassesTheAudioAndLeavesThePowerSwitch)
{
    for (const char* path : plugins)
    {
        auto plugin = load (path);
        ASSERT_NE (plugin, nullptr);
        shapeTheSound (*plugin);
        // Lets the ramps towards the new settings finish before the bypass is switched.
        auto warmUp = noiseBlock (4096, 15);
        processIsFinite (*plugin, warmUp);

        // A reply of 1 tells the host that the plug-in handles the bypass itself.
        EXPECT_EQ (host::dispatch (*plugin, effSetBypass, 0, 1), 1);
        auto buffer = noiseBlock (512, 17);
        const auto input = buffer;
        ASSERT_TRUE (processIsFinite (*plugin, buffer));
        EXPECT_TRUE (equal (buffer, input)) << path << ": bypassed";
        // Parameter 0 at 1 means processing is on. The host's bypass is a separate state and must
        // not move it.
        EXPECT_EQ (plugin->getParameters()[0]->getValue(), 1.0f) << "the power switch stays on";

        host::dispatch (*plugin, effSetBypass, 0, 0);
        // Starts again from the clean input, so a mismatch in the bypassed block cannot carry over
        // into this check.
        buffer = input;
        ASSERT_TRUE (processIsFinite (*plugin, buffer));
        // This also gives the bypass check its meaning: with these settings the plug-in does
        // change the noise.
        EXPECT_FALSE (equal (buffer, input)) << path << ": equalizing again";
    }
}

TEST (HostRobustness, PinsAreActiveStereoPairsAndTheTailIsEmpty)
{
    for (const char* path : plugins)
    {
        auto plugin = load (path);
        ASSERT_NE (plugin, nullptr);

        for (int opcode : { (int) effGetInputProperties, (int) effGetOutputProperties })
        {
            VstPinProperties left {}, right {};
            EXPECT_EQ (host::dispatch (*plugin, opcode, 0, 0, &left), 1);
            EXPECT_EQ (host::dispatch (*plugin, opcode, 1, 0, &right), 1);
            // The stereo flag marks the first pin of a pair, so the left pin carries it and the
            // right one does not.
            EXPECT_EQ (left.flags, kVstPinIsActive | kVstPinIsStereo | kVstPinUseSpeaker) << path;
            EXPECT_EQ (right.flags, kVstPinIsActive | kVstPinUseSpeaker) << path;
            EXPECT_EQ (left.arrangementType, kSpeakerArrStereo);
            EXPECT_NE (left.label[0], 0);
            EXPECT_NE (juce::String (left.label), juce::String (right.label));
        }

        EXPECT_EQ (host::dispatch (*plugin, effGetTailSize), 0);
        EXPECT_EQ (host::dispatch (*plugin, effGetNumMidiInputChannels), 0);
        EXPECT_EQ (host::dispatch (*plugin, effGetNumMidiOutputChannels), 0);
    }
}

TEST (HostRobustness, TheCommandLineRefusesValuesOutsideTheRange)
{
    auto plugin = load (ORVO_Q3_PLUGIN);
    ASSERT_NE (plugin, nullptr);

    // Two values lie just outside the range, one far outside, one is no number, and "nan" parses
    // as a number yet compares false with both limits, so a plain less-or-greater test would let
    // it through.
    for (const char* setting : { "midFreq=7", "midFreq=-0.1", "outputVol=1.01", "midGain=loud", "midGain=nan" })
    {
        // A fresh string for each setting, so a message left by the previous one cannot satisfy
        // the check.
        juce::String error;
        EXPECT_FALSE (host::applySettings (*plugin, { setting }, error)) << setting;
        EXPECT_TRUE (error.contains ("from 0 to 1")) << error;
    }

    juce::String error;
    // Both ends of the range belong to it: exactly 0 and exactly 1 are accepted.
    EXPECT_TRUE (host::applySettings (*plugin, { "midFreq=1", "outputVol=0", "midGain=0.25" }, error)) << error;
}
