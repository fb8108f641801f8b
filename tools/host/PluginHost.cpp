/*
 * Loads a plug-in from a path or URI and gives the host's commands one way to describe it, set its
 * parameters, move its state and run audio through it. loadPlugin picks the format from the path's
 * ending and returns the instance with its description; the other functions work on that instance.
 * Where VST2 needs its own calls they ask vst2Effect, whose null result stands for the other
 * formats, and go through dispatch or the chunk functions. Settings pass from text to a parameter
 * index, then to a 0..1 value, with the ORVO product tables and processors helping to read names
 * and units. render then overwrites the caller's buffer block by block.
 */
#include "host/PluginHost.h"

#include "host/ClapHosting.h"

#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q7/Orvo_q7AudioProcessor.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <cmath>
#include <cstdlib>

namespace host
{
   #if JUCE_PLUGINHOST_LV2
    namespace
    {
        // An LV2 plug-in by URI, or the one an .lv2 bundle describes, looked for in the
        // bundle's folder and on LV2_PATH (or the usual folders).
        void findLv2 (juce::LV2PluginFormat& format, const juce::File& bundle, const juce::String& uri,
                      juce::OwnedArray<juce::PluginDescription>& types)
        {
            auto paths = format.getDefaultLocationsToSearch();

            // Folders in LV2_PATH are separated by colons and join the default locations; they do
            // not replace them.
            if (const char* env = std::getenv ("LV2_PATH"))
                for (const auto& folder : juce::StringArray::fromTokens (env, ":", {}))
                    paths.addIfNotAlreadyThere (juce::File (folder));

            // The search takes folders that hold bundles, hence the parent and not the bundle
            // itself. A load by URI passes an empty File and adds nothing here.
            if (bundle != juce::File())
                paths.addIfNotAlreadyThere (bundle.getParentDirectory());

            const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();

            // A given URI must match exactly. For a bundle, its manifest must name the identifier
            // in angle brackets; the brackets keep urn:eq from matching a manifest that only has
            // <urn:eq2>.
            for (const auto& identifier : format.searchPathsForPlugins (paths, false))
                if (identifier == uri || (uri.isEmpty() && manifest.contains ("<" + identifier + ">")))
                    format.findAllTypesForFile (types, identifier);
        }
    }
   #endif

    // Failure shows as a null instance, with the reason in error; the other fields may already be
    // filled by then. Relative paths are taken from the current working directory.
    LoadedPlugin loadPlugin (const juce::String& path, double sampleRate, int blockSize, juce::String& error)
    {
        LoadedPlugin loaded;
        juce::OwnedArray<juce::PluginDescription> types;
        std::unique_ptr<juce::AudioPluginFormat> format;
        // A URI has no file, so file stays empty, which findLv2 takes as the sign that there is no
        // bundle to look beside.
        const bool uri = path.startsWith ("http://") || path.startsWith ("https://");
        const auto file = uri ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);

        const bool lv2 = uri || path.endsWith (".lv2") || path.endsWith (".lv2/");
        const bool vst3 = path.endsWith (".vst3") || path.endsWith (".vst3/");

        // CLAP has its own loader in place of a juce::AudioPluginFormat, so this branch returns
        // before the type search. The description is filled from the finished instance, where the
        // other formats create the instance from a description.
        if (path.endsWith (".clap"))
        {
            loaded.format = Format::clap;
            loaded.instance = loadClapPlugin (file, sampleRate, blockSize, error);

            if (loaded.instance != nullptr)
                loaded.instance->fillInPluginDescription (loaded.description);

            return loaded;
        }

        if (lv2 || vst3)
        {
           #if JUCE_PLUGINHOST_LV2 && JUCE_PLUGINHOST_VST3
            if (lv2)
            {
                auto lv2Format = std::make_unique<juce::LV2PluginFormat>();
                findLv2 (*lv2Format, file, uri ? path : juce::String(), types);
                format = std::move (lv2Format);
            }
            else
            {
                format = std::make_unique<juce::VST3PluginFormat>();
                format->findAllTypesForFile (types, file.getFullPathName());
            }

            loaded.format = lv2 ? Format::lv2 : Format::vst3;
           #else
            error = "this build of the host loads VST2 plug-ins only: " + path;
            return loaded;
           #endif
        }
        else
        {
            // Only this branch asks for a plain file: an .lv2 bundle is a folder and would fail
            // the test.
            if (! file.existsAsFile())
            {
                error = "no such file: " + path;
                return loaded;
            }

            format = std::make_unique<juce::VSTPluginFormat>();
            format->findAllTypesForFile (types, file.getFullPathName());
        }

        if (types.isEmpty())
        {
            error = "no plug-in found at " + path + " (a VST2 .so, a .vst3 bundle, an .lv2 bundle, an LV2 URI or a .clap file)";
            return loaded;
        }

        // One file can offer several plug-ins; the first one found is loaded.
        loaded.description = *types[0];
        loaded.instance = format->createInstanceFromDescription (loaded.description, sampleRate, blockSize, error);
        return loaded;
    }

    bool isVst2 (juce::AudioPluginInstance& plugin)
    {
        return vst2Effect (plugin) != nullptr;
    }

    juce::MemoryBlock getState (juce::AudioPluginInstance& plugin)
    {
        // For VST2, getStateInformation would wrap the chunk in JUCE's bank file format. The raw
        // chunk is what editStateDocument expects to find at the first byte.
        if (isVst2 (plugin))
            return getChunk (plugin);

        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        return block;
    }

    void setState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block)
    {
        // Has to take the same way as getState, since the bytes of one route mean nothing to the
        // other.
        if (isVst2 (plugin))
            setChunk (plugin, block);
        else
            plugin.setStateInformation (block.getData(), (int) block.getSize());
    }

    void* vst2Effect (juce::AudioPluginInstance& plugin)
    {
        // getExtensions calls the visit method that fits the plug-in's format. Only the VST one is
        // overridden, so effect stays null for the rest. The pointer belongs to the plug-in and
        // must not outlive it.
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }
            void* effect = nullptr;
        } visitor;

        plugin.getExtensions (visitor);
        return visitor.effect;
    }

    // For VST2 plug-ins only, as the effect is used without a null test: callers check isVst2 or
    // vst2Effect first.
    juce::pointer_sized_int dispatch (juce::AudioPluginInstance& plugin, int opcode, int index,
                                      juce::pointer_sized_int value, void* ptr, float opt)
    {
        auto* effect = static_cast<AEffect*> (vst2Effect (plugin));
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    static juce::String fourCharacters (int code)
    {
        juce::String s;

        // Takes the highest byte first: 0x41624364 gives "AbCd". The mask also removes the sign
        // bits that the shift brings in when the code is negative.
        for (int shift = 24; shift >= 0; shift -= 8)
            s << (juce::juce_wchar) ((code >> shift) & 0xff);

        return s;
    }

    static juce::String dispatchString (juce::AudioPluginInstance& plugin, int opcode, int index = 0)
    {
        // The call carries no buffer size, so the plug-in writes as much as it likes up to this
        // array's room. Zero-filling makes the answer an empty string when the plug-in does not
        // handle the opcode.
        char text[256] = {};
        dispatch (plugin, opcode, index, 0, text);
        return juce::String::fromUTF8 (text);
    }

    namespace
    {
        // What the hosting tells of a VST3, LV2 or CLAP plug-in.
        juce::String describeHosted (LoadedPlugin& loaded)
        {
            auto& plugin = *loaded.instance;
            const auto& d = loaded.description;
            juce::String out;

            out << "format: " << d.pluginFormatName << "\n"
                << "name: " << d.name << "\n"
                << "vendor: " << d.manufacturerName << "\n"
                << "version: " << d.version << "\n"
                << "category: " << d.category << "\n"
                << "identifier: " << d.fileOrIdentifier << "\n"
                << "inputs: " << plugin.getTotalNumInputChannels() << ", outputs: " << plugin.getTotalNumOutputChannels() << "\n"
                << "latency: " << plugin.getLatencySamples() << "\n";

            const auto& params = plugin.getParameters();
            out << "parameters: " << params.size() << "\n";

            for (int i = 0; i < params.size(); ++i)
            {
                auto* p = params[i];
                // tableName is empty for plug-ins outside the ORVO tables. Where the table's name
                // differs from the shown one, both are printed, the table's first, and
                // findParameter accepts either.
                const auto shown = p->getName (1024), name = tableName (plugin, shown);
                out << "  [" << i << "] " << (name.isEmpty() || name == shown ? shown : name + " (" + shown + ")")
                    << " = " << juce::String (p->getValue(), 6)
                    << " \"" << p->getCurrentValueAsText() << "\"";

                // Bypass is tested first, so a bypass parameter that is also discrete gets the
                // bypass note and no step count.
                if (p == plugin.getBypassParameter())
                    out << " (host bypass)";
                else if (p->isDiscrete())
                    out << " (" << p->getNumSteps() << " steps)";

                out << "\n";
            }

            out << "programs: " << plugin.getNumPrograms() << "\n";

            for (int p = 0; p < plugin.getNumPrograms(); ++p)
                out << "  [" << p << "] " << plugin.getProgramName (p) << "\n";

            return out;
        }
    }

    juce::String describe (LoadedPlugin& loaded)
    {
        auto& plugin = *loaded.instance;
        // A VST2 plug-in is asked directly, which reaches fields such as the unique id and the
        // flags; the rest is described through JUCE's common interface.
        auto* effect = static_cast<AEffect*> (vst2Effect (plugin));

        if (effect == nullptr)
            return describeHosted (loaded);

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

        // The same index serves both sides: the value comes from JUCE's parameter, the name and
        // text from the plug-in's own calls.
        for (int i = 0; i < params.size(); ++i)
            out << "  [" << i << "] " << dispatchString (plugin, effGetParamName, i)
                << " = " << juce::String (params[i]->getValue(), 6)
                << " \"" << dispatchString (plugin, effGetParamDisplay, i) << "\"\n";

        out << "programs: " << effect->numPrograms << "\n";

        // Reads each name by index, so the current program need not be switched.
        for (int p = 0; p < effect->numPrograms; ++p)
            out << "  [" << p << "] " << dispatchString (plugin, effGetProgramNameIndexed, p) << "\n";

        return out;
    }

    namespace
    {
        const ProductInfo* productTable (juce::AudioPluginInstance& plugin)
        {
            // Comparing the end of the name lets a prefix stand before the product name.
            // productProcessor uses the same tests, and a product added to one belongs in the
            // other too.
            const auto name = plugin.getName();

            if (name.endsWith ("ORVO-Q3")) return &orvo_q3::productInfo();
            if (name.endsWith ("ORVO-Q7")) return &orvo_q7::productInfo();
            return nullptr;
        }
    }

    // A new processor inside the host, separate from the loaded plug-in and owned by the caller.
    // valueFromText uses it to turn text into a value; no audio goes through it.
    std::unique_ptr<EqualizerProcessor> productProcessor (juce::AudioPluginInstance& plugin)
    {
        const auto name = plugin.getName();

        if (name.endsWith ("ORVO-Q3")) return std::make_unique<Orvo_q3AudioProcessor>();
        if (name.endsWith ("ORVO-Q7")) return std::make_unique<Orvo_q7AudioProcessor>();
        return nullptr;
    }

    juce::String tableName (juce::AudioPluginInstance& plugin, const juce::String& shownName)
    {
        // Either spelling, the table's own or the readable one, leads to the table's own name. The
        // size test allows for a list of readable names shorter than the parameters. An empty
        // result means an unknown name or another plug-in.
        if (const auto* table = productTable (plugin))
            for (size_t k = 0; k < table->parameters.size(); ++k)
                if (shownName == table->parameters[k].name
                    || (k < table->readableNames.size() && shownName == table->readableNames[k].name))
                    return table->parameters[k].name;

        return {};
    }

    int findParameter (juce::AudioPluginInstance& plugin, const juce::String& nameOrIndex)
    {
        const auto& params = plugin.getParameters();

        // The shown names of all parameters are tried before any table name, and an index comes
        // last, so a parameter actually called "3" wins over the parameter at index 3.
        for (int i = 0; i < params.size(); ++i)
            if (params[i]->getName (1024) == nameOrIndex)
                return i;

        // tableName gives an empty string for an unknown name, so without the isNotEmpty test an
        // empty request would match the first such parameter.
        for (int i = 0; i < params.size(); ++i)
            if (tableName (plugin, params[i]->getName (1024)) == nameOrIndex && nameOrIndex.isNotEmpty())
                return i;

        if (nameOrIndex.containsOnly ("0123456789") && nameOrIndex.isNotEmpty())
        {
            const int index = nameOrIndex.getIntValue();
            // With 10 parameters "9" is the last valid index and "10" gives -1.
            return juce::isPositiveAndBelow (index, params.size()) ? index : -1;
        }

        return -1;
    }

    namespace
    {
        // Through the plug-in's own text entry: VST2's string-to-parameter call sets the
        // value itself. In the other formats an ORVO product's text goes through the
        // product's own reading (a host's generic reading takes "1.6kHz" for 1.6); the
        // 0..1 value means the same in every format. Other plug-ins convert the text.
        float valueFromText (juce::AudioPluginInstance& plugin, int index, const juce::String& text, float start)
        {
            auto* parameter = plugin.getParameters()[index];
            // The start value goes in before the text, so that text which changes nothing shows up
            // as the start value in the result.
            parameter->setValue (start);

            if (isVst2 (plugin))
            {
                // The opcode takes a writable pointer, so the text is copied; the + 1 brings its
                // terminating zero along.
                juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
                dispatch (plugin, effString2Parameter, index, 0, bytes.getData());
            }
            else if (auto product = productProcessor (plugin))
            {
                const auto name = tableName (plugin, parameter->getName (1024));

                // Matched by name and not by index, because the hosted plug-in's parameter list
                // need not line up with the product's.
                for (int i = 0; i < product->getNumParameters(); ++i)
                    if (name == product->product.parameters[(size_t) i].name)
                    {
                        // Puts the product's parameter at the same start as the plug-in's, so both
                        // stand alike when the text is read.
                        product->setParameter (i, start);
                        parameter->setValue (product->valueForText (i, text));
                    }
            }
            else
            {
                parameter->setValue (parameter->getValueForText (text));
            }

            // Read back from the plug-in, so the result includes any rounding it applies to the
            // value.
            return parameter->getValue();
        }

        // Text the plug-in cannot read leaves a parameter where it was, so it is read
        // from both ends of the range: a text it understands lands on one value.
        bool setFromText (juce::AudioPluginInstance& plugin, int index, const juce::String& text)
        {
            // Text that lands on 0.625 from both ends differs by 0 and passes; unread text leaves
            // 0 and 1, differs by 1 and fails. After a success the value from the second pass
            // stays set.
            const float fromBottom = valueFromText (plugin, index, text, 0.0f);
            const float fromTop = valueFromText (plugin, index, text, 1.0f);
            return std::abs (fromBottom - fromTop) < 1.0e-6f;
        }
    }

    // Works through the list in order and stops at the first bad entry; the settings before it
    // stay applied.
    bool applySettings (juce::AudioPluginInstance& plugin, const juce::StringArray& assignments, juce::String& error)
    {
        for (auto& a : assignments)
        {
            // Only the first equals sign splits, so the value may hold more of them. Without one
            // the value comes out empty.
            const auto name = a.upToFirstOccurrenceOf ("=", false, false).trim();
            const auto valueText = a.fromFirstOccurrenceOf ("=", false, false).trim();
            const int index = findParameter (plugin, name);

            if (! a.contains ("=") || index < 0 || valueText.isEmpty())
            {
                error = "bad setting \"" + a + "\": expected NAME=VALUE with a parameter name or index";
                return false;
            }

            // A bare number is a normalised value, and only 0 to 1: a plug-in may take 7
            // as "far above the top" or worse, so a typing slip must not render
            // silently. Anything else is what the panel or the host shows.
            const bool unsignedNumber = valueText.containsOnly ("0123456789.eE") && valueText.containsAnyOf ("0123456789");

            // "0.5" and "7" count as numbers, and "7" is then refused. "+3", "-6 dB" and "1.6k"
            // hold other characters and go to the text route, as does "1e-3" because of its minus
            // sign.
            if (unsignedNumber)
            {
                const double value = valueText.getDoubleValue();

                if (! (value >= 0.0 && value <= 1.0))
                {
                    error = "bad setting \"" + a + "\": a bare number is a normalised value from 0 to 1;"
                            " for steps or decibels give a sign (+3, -6 dB)";
                    return false;
                }

                plugin.getParameters()[index]->setValue ((float) value);
                continue;
            }

            if (! setFromText (plugin, index, valueText))
            {
                error = "bad setting \"" + a + "\": the plug-in does not read \"" + valueText + "\". Give a number"
                        " from 0 to 1, or the text the plug-in shows: a position such as \"1.6 kHz\" or \"1.6k\","
                        " steps such as +3 or -2.5, decibels such as -6 dB, On or Off";
                return false;
            }
        }

        return true;
    }

    juce::MemoryBlock getChunk (juce::AudioPluginInstance& plugin, bool currentProgramOnly)
    {
        // Starts empty, so a size of zero tells the caller that no chunk came back.
        juce::MemoryBlock block;
        juce::VSTPluginFormat::getChunkData (&plugin, block, currentProgramOnly);
        return block;
    }

    void setChunk (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block, bool currentProgramOnly)
    {
        juce::VSTPluginFormat::setChunkData (&plugin, block.getData(), (int) block.getSize(), currentProgramOnly);
    }

    // Works in place and expects a plug-in already prepared for this blockSize, which must be
    // above zero for the loop to advance.
    void render (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, int blockSize,
                 const std::function<void (double)>& progress)
    {
        const int channels = audio.getNumChannels();
        const int total = audio.getNumSamples();
        // At least two channels, so mono audio can go through a stereo plug-in: the second channel
        // is fed silence and its output is dropped.
        juce::AudioBuffer<float> block (juce::jmax (2, channels), blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < total; start += blockSize)
        {
            const int n = juce::jmin (blockSize, total - start);
            // 1000 samples in blocks of 512 give 512 and then 488. The last argument lets the
            // shorter block reuse the memory, and as old content is not kept in order, clear
            // follows.
            block.setSize (block.getNumChannels(), n, false, false, true);
            block.clear();

            for (int c = 0; c < channels; ++c)
                block.copyFrom (c, 0, audio, c, start, n);

            plugin.processBlock (block, midi);

            // Output goes back to the position its input came from, so a plug-in's latency stays
            // in the result as a delay.
            for (int c = 0; c < channels; ++c)
                audio.copyFrom (c, start, block, c, 0, n);

            // In that example progress reports 0.512 and then 1; empty audio reports nothing.
            if (progress)
                progress ((double) (start + n) / total);
        }
    }
}
