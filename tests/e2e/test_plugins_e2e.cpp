// The built plug-in binaries, loaded the way a host loads them.
#include <gtest/gtest.h>

#include "host/PluginHost.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

namespace
{
    // The figures expected of each binary. In both products phase and output volume are the last
    // two parameters, so with 12 parameters they sit at 10 and 11, and with 17 at 15 and 16.
    struct Product
    {
        const char* path;
        const char* name;
        const char* uniqueId;
        int numParameters, phaseIndex, outputIndex;
    };

    const Product products[] = { { ORVO_Q3_PLUGIN, "Tirsal ORVO-Q3", "Tro3", 12, 10, 11 },
                                 { ORVO_Q7_PLUGIN, "Tirsal ORVO-Q7", "Tro7", 17, 15, 16 } };

    // Returns the whole result of the loader, and an instance that may be null, so each test
    // asserts on it first. A test that sends blocks larger than the given size must prepare the
    // plug-in again.
    host::LoadedPlugin load (const Product& product, double rate = 44100.0, int block = 512)
    {
        juce::String error;
        auto loaded = host::loadPlugin (product.path, rate, block, error);
        EXPECT_NE (loaded.instance, nullptr) << error;
        return loaded;
    }

    // The plug-in's own VST 2 structure, for fields that have no dispatcher call. The reference is
    // good only while the instance lives.
    AEffect& effectOf (juce::AudioPluginInstance& plugin)
    {
        return *static_cast<AEffect*> (host::vst2Effect (plugin));
    }

    juce::String text (juce::AudioPluginInstance& plugin, int opcode, int index = 0)
    {
        // Zeroed, so an opcode that the plug-in leaves unanswered reads as an empty string.
        char buffer[256] = {};
        host::dispatch (plugin, opcode, index, 0, buffer);
        return buffer;
    }

    // Packs the first character into the highest byte: "Tro3" becomes 0x54726F33. The characters
    // must be plain ASCII, since a negative char would spill into the higher bytes.
    int uniqueIdOf (const char* fourCharacters)
    {
        return (fourCharacters[0] << 24) | (fourCharacters[1] << 16) | (fourCharacters[2] << 8) | fourCharacters[3];
    }

    // Ones through the plug-in: the per-sample factor of the first channel.
    std::vector<float> gains (juce::AudioPluginInstance& plugin, int n)
    {
        // With every input sample at 1, each output sample is itself the gain at that moment, sign
        // included, which makes ramps and phase easy to check.
        juce::AudioBuffer<float> buffer (2, n);

        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, n);

        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
        // Copies the range between the two pointers into a vector, because the buffer ends with
        // this function.
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + n };
    }

    intptr_t arrange (juce::AudioPluginInstance& plugin, int inputs, int outputs)
    {
        VstSpeakerArrangement in {}, out {};
        in.type = inputs == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
        in.numChannels = inputs;
        out.type = outputs == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
        out.numChannels = outputs;
        // VST 2 passes the input arrangement through the integer argument and the output
        // arrangement through the pointer. The reply is 1 when the layout is accepted and 0 when
        // it is refused.
        return host::dispatch (plugin, effSetSpeakerArrangement, 0, (juce::pointer_sized_int) &in, &out);
    }
}

TEST (PluginBinaries, ReportTheirIdentity)
{
    for (const auto& product : products)
    {
        auto loaded = load (product);
        ASSERT_NE (loaded.instance, nullptr);
        auto& plugin = *loaded.instance;
        auto& effect = effectOf (plugin);

        EXPECT_EQ (text (plugin, effGetEffectName), product.name);
        EXPECT_EQ (text (plugin, effGetProductString), product.name);
        EXPECT_EQ (text (plugin, effGetVendorString), "Tirsal, Inc.");
        EXPECT_EQ (host::dispatch (plugin, effGetVendorVersion), 115);
        // The version appears both in the structure and behind an opcode, and the two must agree.
        EXPECT_EQ (effect.version, 115);
        EXPECT_EQ (effect.uniqueID, uniqueIdOf (product.uniqueId));
        EXPECT_EQ (effect.numParams, product.numParameters);
        EXPECT_EQ (effect.numPrograms, 12);
        EXPECT_EQ (effect.numInputs, 2);
        EXPECT_EQ (effect.numOutputs, 2);
        EXPECT_EQ (effect.initialDelay, 0);
        EXPECT_NE (effect.flags & effFlagsCanReplacing, 0);
        EXPECT_NE (effect.flags & effFlagsProgramChunks, 0);
        // The combined mask must come out as zero, so neither flag may be set: no double-precision
        // processing and no synth.
        EXPECT_EQ (effect.flags & (effFlagsCanDoubleReplacing | effFlagsIsSynth), 0);
        EXPECT_EQ (host::dispatch (plugin, effGetPlugCategory), kPlugCategEffect);

        // In VST 2 an answer of 1 means yes, -1 means no and 0 means that the plug-in does not
        // know.
        const std::pair<const char*, int> canDo[] = { { "receiveVstEvents", -1 }, { "receiveVstMidiEvent", -1 },
                                                      { "sendVstEvents", -1 }, { "sendVstMidiEvent", -1 },
                                                      { "receiveVstTimeInfo", 1 }, { "conformsToWindowRules", 1 },
                                                      { "bypass", 1 }, { "openCloseAnyThread", -1 },
                                                      { "offline", 0 } };
        // The cast drops the const, because the dispatcher takes a plain void pointer.
        for (auto [query, answer] : canDo)
            EXPECT_EQ (host::dispatch (plugin, effCanDo, 0, 0, (void*) query), answer) << query;

        for (int p = 0; p < 12; ++p)
            EXPECT_EQ (text (plugin, effGetProgramNameIndexed, p), "Init");

        // Opens the binary directly to look up its exports. Hosts ask for either of these entry
        // names, so both must be there.
        juce::DynamicLibrary library (product.path);
        EXPECT_NE (library.getFunction ("VSTPluginMain"), nullptr);
        EXPECT_NE (library.getFunction ("main"), nullptr);
    }
}

TEST (PluginBinaries, ParametersShowTheirNamesAndTexts)
{
    auto loaded = load (products[0]);
    ASSERT_NE (loaded.instance, nullptr);
    auto& plugin = *loaded.instance;
    // Index, value to set, expected name and expected text. The gains are set at an end of their
    // range; 0.2 for highCutFreq is position 1 of 5 steps.
    const std::tuple<int, float, const char*, const char*> cases[] = {
        { 0, 1.0f, "bypass", "On" }, { 1, 0.2f, "highCutFreq", "8 kHz" }, { 4, 0.5f, "midFreq", "1.6 kHz" },
        { 6, 0.0f, "midGain", "-10.00" }, { 11, 1.0f, "outputVol", "20.00db" }, { 10, 0.0f, "phaseOn", "Off" } };

    for (auto [index, value, name, display] : cases)
    {
        plugin.getParameters()[index]->setValue (value);
        EXPECT_EQ (text (plugin, effGetParamName, index), name);
        EXPECT_EQ (text (plugin, effGetParamDisplay, index), display) << name;
        // An exact comparison works because the values are ones the parameters can hold; a stepped
        // parameter would move a value lying between two positions.
        EXPECT_EQ (plugin.getParameters()[index]->getValue(), value);
    }
}

TEST (PluginBinaries, AcceptTheirChannelLayoutsAndPinQueriesStayInBounds)
{
    for (const auto& product : products)
    {
        auto loaded = load (product);
        ASSERT_NE (loaded.instance, nullptr);
        auto& plugin = *loaded.instance;

        EXPECT_EQ (arrange (plugin, 1, 1), 1);
        EXPECT_EQ (arrange (plugin, 1, 2), 1);
        // Mono may widen to stereo, but stereo is not folded down to mono.
        EXPECT_EQ (arrange (plugin, 2, 1), 0);
        // Stereo comes last so that the queries below meet a two-channel layout again.
        EXPECT_EQ (arrange (plugin, 2, 2), 1);

        // Under AddressSanitizer these catch a host or plug-in writing past the structs.
        for (int pin = 0; pin < 2; ++pin)
        {
            VstPinProperties in {}, out {};
            host::dispatch (plugin, effGetInputProperties, pin, 0, &in);
            host::dispatch (plugin, effGetOutputProperties, pin, 0, &out);
            EXPECT_NE (in.label[0], 0);
        }

        // The plug-in fills these pointers with the addresses of its own structures, which
        // therefore must not be freed here. Starting from null shows whether it answered.
        VstSpeakerArrangement* in = nullptr;
        VstSpeakerArrangement* out = nullptr;
        host::dispatch (plugin, effGetSpeakerArrangement, 0, (juce::pointer_sized_int) &in, &out);
        ASSERT_NE (out, nullptr);
        EXPECT_EQ (out->numChannels, 2);

        // Stops and restarts, the last time with another rate and block size. Nothing is asserted;
        // the cycle must simply get through.
        plugin.releaseResources();
        plugin.prepareToPlay (44100.0, 512);
        plugin.releaseResources();
        plugin.prepareToPlay (48000.0, 256);
    }
}

TEST (PluginBinaries, AudioThroughPowerPhaseAndVolume)
{
    for (const auto& product : products)
    {
        auto loaded = load (product);
        ASSERT_NE (loaded.instance, nullptr);
        auto& plugin = *loaded.instance;
        auto& params = plugin.getParameters();
        // The plug-in was loaded for blocks of 512, and the ramp below is measured over 2048.
        plugin.prepareToPlay (44100.0, 2048);

        EXPECT_EQ (gains (plugin, 512), std::vector<float> (512, 1.0f)) << "defaults are transparent";

        params[product.phaseIndex]->setValue (1.0f);
        params[product.outputIndex]->setValue (0.75f);   // +10 dB
        auto g = gains (plugin, 2048);
        // 10 dB is a factor of 10^(10/20) = 3.1622777, and the switched phase makes it negative.
        // The last sample is read because the gain ramps towards its target.
        EXPECT_NEAR (g[2047], -3.1622777f, 1e-4f);

        params[0]->setValue (0.0f);                       // power off: untouched
        // All 64 samples must be exactly 1, so power-off takes hold from the first sample with no
        // fade from the old gain.
        EXPECT_EQ (gains (plugin, 64), std::vector<float> (64, 1.0f));
        plugin.releaseResources();
    }
}
