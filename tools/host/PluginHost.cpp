#include "host/PluginHost.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

namespace host
{
    LoadedPlugin loadPlugin (const juce::String& path, double sampleRate, int blockSize, juce::String& error)
    {
        LoadedPlugin loaded;
        juce::VSTPluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;

        if (! juce::File (path).existsAsFile())
        {
            error = "no such file: " + path;
            return loaded;
        }

        format.findAllTypesForFile (types, path);

        if (types.isEmpty())
        {
            error = "not a VST2 plug-in: " + path;
            return loaded;
        }

        loaded.description = *types[0];
        loaded.instance = format.createInstanceFromDescription (loaded.description, sampleRate, blockSize, error);
        return loaded;
    }

    void* vst2Effect (juce::AudioPluginInstance& plugin)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }
            void* effect = nullptr;
        } visitor;

        plugin.getExtensions (visitor);
        return visitor.effect;
    }

    juce::pointer_sized_int dispatch (juce::AudioPluginInstance& plugin, int opcode, int index,
                                      juce::pointer_sized_int value, void* ptr, float opt)
    {
        auto* effect = static_cast<AEffect*> (vst2Effect (plugin));
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    static juce::String fourCharacters (int code)
    {
        juce::String s;

        for (int shift = 24; shift >= 0; shift -= 8)
            s << (juce::juce_wchar) ((code >> shift) & 0xff);

        return s;
    }

    static juce::String dispatchString (juce::AudioPluginInstance& plugin, int opcode, int index = 0)
    {
        char text[256] = {};
        dispatch (plugin, opcode, index, 0, text);
        return juce::String::fromUTF8 (text);
    }

    juce::String describe (LoadedPlugin& loaded)
    {
        auto& plugin = *loaded.instance;
        auto* effect = static_cast<AEffect*> (vst2Effect (plugin));
        juce::String out;

        out << "name: " << dispatchString (plugin, effGetEffectName) << "\n"
            << "product: " << dispatchString (plugin, effGetProductString) << "\n"
            << "vendor: " << dispatchString (plugin, effGetVendorString) << "\n"
            << "vendor version: " << (int) dispatch (plugin, effGetVendorVersion) << "\n"
            << "effect version: " << effect->version << "\n"
            << "unique id: " << fourCharacters (effect->uniqueID) << "\n"
            << "category: " << (int) dispatch (plugin, effGetPlugCategory) << "\n"
            << "inputs: " << effect->numInputs << ", outputs: " << effect->numOutputs << "\n"
            << "initial delay: " << effect->initialDelay << "\n"
            << "tail: " << (int) dispatch (plugin, effGetTailSize) << "\n"
            << "flags:";

        const std::pair<int, const char*> flags[] = { { effFlagsHasEditor, "editor" },
                                                      { effFlagsCanReplacing, "replacing" },
                                                      { effFlagsCanDoubleReplacing, "double-replacing" },
                                                      { effFlagsProgramChunks, "program-chunks" },
                                                      { effFlagsIsSynth, "synth" } };
        for (auto& f : flags)
            if ((effect->flags & f.first) != 0)
                out << " " << f.second;

        out << "\n" << "parameters: " << effect->numParams << "\n";

        const auto& params = plugin.getParameters();

        for (int i = 0; i < params.size(); ++i)
            out << "  [" << i << "] " << dispatchString (plugin, effGetParamName, i)
                << " = " << juce::String (params[i]->getValue(), 6)
                << " \"" << dispatchString (plugin, effGetParamDisplay, i) << "\"\n";

        out << "programs: " << effect->numPrograms << "\n";

        for (int p = 0; p < effect->numPrograms; ++p)
            out << "  [" << p << "] " << dispatchString (plugin, effGetProgramNameIndexed, p) << "\n";

        return out;
    }

    int findParameter (juce::AudioPluginInstance& plugin, const juce::String& nameOrIndex)
    {
        const auto& params = plugin.getParameters();

        for (int i = 0; i < params.size(); ++i)
            if (params[i]->getName (1024) == nameOrIndex)
                return i;

        if (nameOrIndex.containsOnly ("0123456789") && nameOrIndex.isNotEmpty())
        {
            const int index = nameOrIndex.getIntValue();
            return juce::isPositiveAndBelow (index, params.size()) ? index : -1;
        }

        return -1;
    }

    bool applySettings (juce::AudioPluginInstance& plugin, const juce::StringArray& assignments, juce::String& error)
    {
        for (auto& a : assignments)
        {
            const auto name = a.upToFirstOccurrenceOf ("=", false, false).trim();
            const auto valueText = a.fromFirstOccurrenceOf ("=", false, false).trim();
            const int index = findParameter (plugin, name);

            if (! a.contains ("=") || index < 0 || valueText.isEmpty())
            {
                error = "bad setting \"" + a + "\": expected NAME=VALUE with a parameter name or index";
                return false;
            }

            // Normalised values only: a plug-in may take 7 as "far above the top" or
            // worse, so a typing slip must not render silently.
            const bool numeric = valueText.containsOnly ("0123456789.+-eE") && valueText.containsAnyOf ("0123456789");
            const double value = valueText.getDoubleValue();

            if (! numeric || ! (value >= 0.0 && value <= 1.0))
            {
                error = "bad setting \"" + a + "\": the value must be a number from 0 to 1";
                return false;
            }

            plugin.getParameters()[index]->setValue ((float) value);
        }

        return true;
    }

    juce::MemoryBlock getChunk (juce::AudioPluginInstance& plugin, bool currentProgramOnly)
    {
        juce::MemoryBlock block;
        juce::VSTPluginFormat::getChunkData (&plugin, block, currentProgramOnly);
        return block;
    }

    void setChunk (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block, bool currentProgramOnly)
    {
        juce::VSTPluginFormat::setChunkData (&plugin, block.getData(), (int) block.getSize(), currentProgramOnly);
    }

    void render (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, int blockSize,
                 const std::function<void (double)>& progress)
    {
        const int channels = audio.getNumChannels();
        const int total = audio.getNumSamples();
        juce::AudioBuffer<float> block (juce::jmax (2, channels), blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < total; start += blockSize)
        {
            const int n = juce::jmin (blockSize, total - start);
            block.setSize (block.getNumChannels(), n, false, false, true);
            block.clear();

            for (int c = 0; c < channels; ++c)
                block.copyFrom (c, 0, audio, c, start, n);

            plugin.processBlock (block, midi);

            for (int c = 0; c < channels; ++c)
                audio.copyFrom (c, start, block, c, 0, n);

            if (progress)
                progress ((double) (start + n) / total);
        }
    }
}
