/*
 * Moves presets between files and a hosted plug-in by one of two routes, picked with isVst2. For
 * VST2, readProgram fetches the current-program chunk as an XML document, and the preset's child
 * elements are swapped into or lifted out of that document's active channel. For the other formats
 * a temporary product processor does the file reading and writing, and values cross to or from the
 * plug-in parameter by parameter. Both routes report failure through a false return and the error
 * text, and when applying, the plug-in is changed only after the file has been accepted.
 */
#include "host/PresetFiles.h"

#include "host/PluginHost.h"
#include "persistence/FileWriting.h"
#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q7/Orvo_q7AudioProcessor.h"
#include "persistence/DocumentText.h"
#include "persistence/NumberText.h"
#include "persistence/PatchDocument.h"
#include "persistence/PresetLibrary.h"

namespace host
{
    namespace
    {
        // Properties attributes: product, version, preset version, then (in the
        // current-program document) the active channel.
        enum { productAttribute, presetVersionAttribute = 2, activeChannelAttribute };

        // Searches direct children only and returns the first match. The pointer is borrowed from
        // the document, so the caller must keep that document alive while using it.
        juce::XmlElement* findProperties (juce::XmlElement* document)
        {
            if (! persistence::isPatchDocument (document))
                return nullptr;

            for (auto* child : document->getChildIterator())
                if (! child->isTextElement() && child->getTagName().equalsIgnoreCase ("Properties"))
                    return child;

            return nullptr;
        }

        // The two raw pointers point into the tree that document owns; they dangle once document
        // is replaced or destroyed.
        struct ProgramDocument
        {
            std::unique_ptr<juce::XmlElement> document;
            juce::XmlElement* properties = nullptr;
            juce::XmlElement* activeChannel = nullptr;
        };

        // A null activeChannel is the one failure sign: it covers a chunk without a Properties
        // element as well as a Properties element without the wanted channel. Callers may
        // therefore use all three members unchecked after a true result.
        bool readProgram (juce::AudioPluginInstance& plugin, ProgramDocument& program, juce::String& error)
        {
            const auto chunk = getChunk (plugin, true);
            program.document = persistence::readChunk (chunk.getData(), (int) chunk.getSize());
            program.properties = findProperties (program.document.get());

            if (program.properties != nullptr)
            {
                // The attribute is found by position (index 3), not by name. A value of 1 picks
                // the second child; 0, 2 or anything else picks the first.
                const int active = persistence::integerValue (program.properties->getAttributeValue (activeChannelAttribute));
                program.activeChannel = program.properties->getChildElement (active == 1 ? 1 : 0);
            }

            if (program.activeChannel == nullptr)
            {
                error = plugin.getName() + " does not keep its programs as patch documents";
                return false;
            }

            return true;
        }

        // Appends deep copies, which the target then owns, and leaves the source untouched.
        // Existing children of the target stay, so a caller that wants replacement must clear them
        // first.
        void copyChildElements (const juce::XmlElement& from, juce::XmlElement& to)
        {
            for (auto* child : from.getChildIterator())
                if (! child->isTextElement())
                    to.addChildElement (new juce::XmlElement (*child));
        }
    }

    namespace
    {
        // VST3 and LV2 wrap the plug-in's chunk their own way, so there the preset goes
        // through a copy of the product's own processor (productProcessor), which reads
        // and writes preset documents as the plug-in does, and its values through the
        // host's parameters.
        juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& plugin, const char* name)
        {
            const int index = findParameter (plugin, name);
            return index >= 0 ? plugin.getParameters()[index] : nullptr;
        }

        // The file is loaded into the temporary processor first, so a rejected preset returns
        // before any parameter of the hosted plug-in is touched.
        bool applyThroughProduct (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error,
                                  juce::String& warning)
        {
            auto product = productProcessor (plugin);

            if (product == nullptr)
            {
                error = "preset files of " + plugin.getName() + " go through its VST2 plug-in";
                return false;
            }

            const auto path = file.getFullPathName();

            // A newer preset only sets the warning and still goes on to the parameter copy;
            // results not named here are refused by the default case.
            switch (persistence::loadPreset (*product, file))
            {
                case persistence::presetLoaded:
                case persistence::legacyPresetLoaded:
                    break;
                case persistence::newerPresetLoaded:
                    warning = path + " was made by a newer version of " + plugin.getName() + " and may not load completely";
                    break;
                case persistence::otherProduct:
                    error = path + " is a preset of the other product, not of " + plugin.getName();
                    return false;
                default:
                    error = path + " is not a preset document";
                    return false;
            }

            // Index i counts through the product's own table, while the hosted parameter is looked
            // up by name, so the two orders need not agree. A parameter the host doesn't show is
            // skipped.
            for (int i = 0; i < product->getNumParameters(); ++i)
                if (auto* p = hostedParameter (plugin, product->product.parameters[(size_t) i].name))
                    p->setValue (product->getParameter (i));

            return true;
        }

        // The reverse of applyThroughProduct: the plug-in's values are gathered into the temporary
        // processor, which then writes the file. A parameter with no hosted match keeps the value
        // the temporary processor already had.
        bool saveThroughProduct (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
        {
            auto product = productProcessor (plugin);

            if (product == nullptr)
            {
                error = "preset files of " + plugin.getName() + " go through its VST2 plug-in";
                return false;
            }

            for (int i = 0; i < product->getNumParameters(); ++i)
                if (auto* p = hostedParameter (plugin, product->product.parameters[(size_t) i].name))
                    product->setParameter (i, p->getValue());

            if (! persistence::savePreset (*product, file))
            {
                error = "cannot write " + file.getFullPathName();
                return false;
            }

            return true;
        }
    }

    bool applyPresetFile (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error,
                          juce::String& warning)
    {
        const auto path = file.getFullPathName();

        if (! file.existsAsFile())
        {
            error = "no such preset file: " + path;
            return false;
        }

        // The steps below rely on getChunk and setChunk, which are VST2 calls, so other formats
        // must leave here.
        if (! isVst2 (plugin))
            return applyThroughProduct (plugin, file, error, warning);

        if (! file.existsAsFile())
        {
            error = "no such preset file: " + path;
            return false;
        }

        // Stays in scope to the end of the function because presetProperties points into it.
        auto preset = persistence::readDocumentFile (file);
        const auto* presetProperties = findProperties (preset.get());

        if (presetProperties == nullptr)
        {
            error = path + " is not a preset document (binary presets of earlier versions load only in the plug-in)";
            return false;
        }

        ProgramDocument program;

        if (! readProgram (plugin, program, error))
            return false;

        const auto presetProduct = presetProperties->getAttributeValue (productAttribute);
        const auto pluginProduct = program.properties->getAttributeValue (productAttribute);

        if (presetProduct != pluginProduct)
        {
            error = path + " is a preset of \"" + presetProduct + "\", not of \"" + pluginProduct + "\"";
            return false;
        }

        // Versions are compared as numbers: a preset at 3 against a plug-in at 2 warns, equal or
        // older ones don't. Loading continues either way.
        if (presetProperties->getAttributeValue (presetVersionAttribute).getDoubleValue()
            > program.properties->getAttributeValue (presetVersionAttribute).getDoubleValue())
            warning = path + " was made by a newer version of " + plugin.getName() + " and may not load completely";

        // The preset's values replace the active channel's; any it lacks keep theirs.
        // The plug-in names its active preset by its path below its preset folder.
        auto& channel = *program.activeChannel;
        // With no product processor, presets is an empty File, which has no children, so the bare
        // file name is used. Otherwise a file at Bass/Deep.xml below the folder is stored as
        // "Bass/Deep.xml", and one elsewhere as "Deep.xml".
        const auto product = productProcessor (plugin);
        const auto presets = product != nullptr ? persistence::presetFolder (product->product) : juce::File();
        channel.setAttribute ("presetPath", file.isAChildOf (presets)
                                                ? file.getRelativePathFrom (presets).replaceCharacter ('\\', '/')
                                                : file.getFileName());
        // Clearing comes before copying, or the channel would hold old and new values side by
        // side. The channel's attributes, including the path just set, survive this.
        channel.deleteAllChildElements();
        copyChildElements (*presetProperties, channel);

        // The whole program document goes back, so the other channel returns as it was read. The
        // true flag must match the one readProgram passes to getChunk, since both deal with the
        // current program alone.
        juce::MemoryBlock chunk;
        persistence::writeChunk (*program.document, chunk);
        setChunk (plugin, chunk, true);
        return true;
    }

    bool savePresetFile (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
    {
        if (! isVst2 (plugin))
            return saveThroughProduct (plugin, file, error);

        ProgramDocument program;

        if (! readProgram (plugin, program, error))
            return false;

        // The current-program document without its active channel and the
        // channel level: the same document the plug-in saves as a preset.
        juce::XmlElement preset (program.document->getTagName());

        for (int i = 0; i < program.document->getNumAttributes(); ++i)
            preset.setAttribute (program.document->getAttributeName (i), program.document->getAttributeValue (i));

        // Copies what precedes Properties and stops there; Properties itself is rebuilt below
        // without its channels.
        for (auto* child : program.document->getChildIterator())
        {
            if (child == program.properties)
                break;

            preset.addChildElement (new juce::XmlElement (*child));
        }

        auto* properties = preset.createNewChildElement (program.properties->getTagName());

        // Copies indexes 0 to 2 and so drops the active channel at index 3; jmin covers an element
        // with fewer attributes. Their order must hold, because applyPresetFile reads them by
        // position.
        for (int i = 0; i < juce::jmin (3, program.properties->getNumAttributes()); ++i)
            properties->setAttribute (program.properties->getAttributeName (i), program.properties->getAttributeValue (i));

        // The channel's children now sit directly under Properties, the level from which
        // applyPresetFile takes them. The channel's own attributes, such as presetPath, are not
        // carried into the file.
        copyChildElements (*program.activeChannel, *properties);

        if (const auto written = persistence::writeFileAtomically (file, preset.toString()); ! written)
        {
            error = "cannot write " + file.getFullPathName() + ": " + written.reason;
            return false;
        }

        return true;
    }
}
