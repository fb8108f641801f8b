/*
 * Builds and reads the XML that carries programs and presets. Three shapes share one root name:
 * the whole host state, the current program with both channels, and a bare value list for a
 * preset. isPatchDocument cannot tell them apart, so the caller has to pick the matching reader.
 * The readers find attributes by position, not by name, which makes the order of the setAttribute
 * calls in the writers part of the format. Values for stored programs go straight into their
 * slots, while preset values go through the processor's host-notifying setter.
 */
#include "persistence/PatchDocument.h"

#include "persistence/NumberText.h"

#include <cmath>

namespace persistence
{
    namespace
    {
        constexpr auto rootName = "tirsalPatch";
        constexpr auto formatVersion = "1.0";
        constexpr auto presetVersion = "2.0";
        // The numeric twin of presetVersion; if only the text were raised, readPreset would report
        // presets written here as newer.
        constexpr double newestPresetVersion = 2.0;

        bool hasName (const juce::XmlElement& element, const char* name)
        {
            return element.getTagName().equalsIgnoreCase (name);
        }

        // Anything but B reads as A, so a stored index never reaches past two channels.
        int channelIndex (int stored)
        {
            return stored == 1 ? 1 : 0;
        }

        // Child elements only: text between elements is no Preset or Channel.
        template <typename Visit>
        void forEachChildElement (const juce::XmlElement& parent, Visit&& visit)
        {
            for (auto* child : parent.getChildIterator())
                if (! child->isTextElement())
                    visit (*child);
        }

        // Leaves deviceProductID, deviceVersion and presetVersion at positions 0, 1 and 2. The
        // host-state and program writers add one more attribute, which their readers expect at
        // position 3. The returned element belongs to root.
        juce::XmlElement* startDocument (EqualizerProcessor& processor, juce::XmlElement& root)
        {
            const auto& product = processor.product;
            root.setAttribute ("version", formatVersion);
            root.createNewChildElement ("DeviceName")->addTextElement (product.productName);

            auto* properties = root.createNewChildElement ("Properties");
            properties->setAttribute ("deviceProductID", product.productId);
            properties->setAttribute ("deviceVersion", product.files.version);
            properties->setAttribute ("presetVersion", presetVersion);
            return properties;
        }

        void addValues (EqualizerProcessor& processor, juce::XmlElement& parent, int program, int channel)
        {
            const auto& slot = processor.program (program);

            for (int i = 0; i < processor.product.numParameters(); ++i)
            {
                const auto& row = processor.product.parameters[(size_t) i];
                auto* value = parent.createNewChildElement ("Value");
                // The name has to be the first attribute, because parameterOfValue looks only at
                // position 0. It must equal the name in the product's table to be found again.
                value->setAttribute ("property", processor.getParameterName (i));
                value->setAttribute ("type", row.kind == ParameterKind::toggle ? "boolean" : "number");
                value->addTextElement (encodeValue (row, slot.value (channel, i)));
            }
        }

        void addChannel (EqualizerProcessor& processor, juce::XmlElement& parent, int program, int channel)
        {
            auto* element = parent.createNewChildElement ("Channel");
            // The reader takes only presetPath, at position 1; it tells the channel by the order
            // of the elements, not by this number.
            element->setAttribute ("channel", channel);
            element->setAttribute ("presetPath", processor.program (program).presetPath (channel));
            addValues (processor, *element, program, channel);
        }

        void readHostState (EqualizerProcessor& processor, const juce::XmlElement& root)
        {
            forEachChildElement (root, [&] (const juce::XmlElement& x)
            {
                // Program 0 and channel 0 are the fallback when activePreset names no program in
                // the document or that program's active channel is missing.
                int matchProgram = 0, matchChannel = 0;

                if (hasName (x, "Properties"))
                {
                    // Position 3 is activePreset; a missing attribute gives empty text, which
                    // reads as 0.
                    const int activePreset = integerValue (x.getAttributeValue (3));
                    // Programs are counted in document order: the fifth Preset child fills program
                    // 4, whatever number its own attribute gives.
                    int k = 0;

                    forEachChildElement (x, [&] (const juce::XmlElement& preset)
                    {
                        // Surplus programs and channels are ignored.
                        if (k >= EqualizerProcessor::numPrograms)
                            return;

                        auto& program = processor.program (k);
                        const int active = channelIndex (integerValue (preset.getAttributeValue (1)));
                        program.activeChannel = active;
                        int c = 0;

                        forEachChildElement (preset, [&] (const juce::XmlElement& channel)
                        {
                            if (c >= 2)
                                return;

                            program.setPresetPath (c, channel.getAttributeValue (1));

                            if (k == activePreset && c == active)
                            {
                                matchProgram = k;
                                matchChannel = c;
                            }

                            readValueList (processor, k, c, channel.getFirstChildElement());
                            ++c;
                        });

                        ++k;
                    });
                }

                // The selection follows the reading, so the program comes into use with its new
                // content. The writer places Properties after DeviceName, so the choice made for
                // Properties is the one that stands.
                processor.program (matchProgram).activeChannel = matchChannel;
                processor.setCurrentProgram (matchProgram);
            });
        }

        int readPreset (EqualizerProcessor& processor, const juce::XmlElement& root)
        {
            for (auto* properties : root.getChildIterator())
            {
                if (properties->isTextElement() || ! hasName (*properties, "Properties"))
                    continue;

                // The product is checked before anything is applied, so a preset for another
                // product changes nothing.
                if (properties->getAttributeValue (0) != processor.product.productId)
                    return otherProduct;

                applyValueList (processor, properties->getFirstChildElement());

                // A preset marked 2.1 is still applied; the different result only lets the caller
                // know. Properties elements after the first are not read.
                return properties->getAttributeValue (2).getDoubleValue() > newestPresetVersion ? newerPresetLoaded
                                                                                                 : presetLoaded;
            }

            return noPreset;
        }
    }

    //==============================================================================
    bool isPatchDocument (const juce::XmlElement* document)
    {
        return document != nullptr && hasName (*document, rootName);
    }

    int parameterOfValue (const ProductInfo& product, const juce::XmlElement& value)
    {
        // The name is the first attribute, whatever it is called.
        if (value.getNumAttributes() == 0)
            return -1;

        const auto name = value.getAttributeValue (0);

        for (int i = 0; i < product.numParameters(); ++i)
            if (name == product.parameters[(size_t) i].name)
                return i;

        return -1;
    }

    std::optional<float> decodeValue (const ParameterRow& row, const juce::String& text)
    {
        switch (row.kind)
        {
            case ParameterKind::toggle:
                // Only the exact lower-case word switches on; TRUE or 1 reads as off.
                return text == "true" ? 1.0f : 0.0f;

            case ParameterKind::stepped:
                // Position 3 of 4 steps becomes 0.75. Text that is no number reads as position 0;
                // only a number that is not finite in single precision gives nothing.
                if (auto position = floatValue (text))
                    return *position / (float) row.steps;

                return std::nullopt;

            case ParameterKind::gain:
            case ParameterKind::output:
            default:
                return floatValue (text);
        }
    }

    juce::String encodeValue (const ParameterRow& row, float value)
    {
        switch (row.kind)
        {
            case ParameterKind::toggle:
                return value > 0.0f ? "true" : "false";

            case ParameterKind::stepped:
            {
                // The position below or at the value, formed in single precision.
                const float x = value * (float) row.steps;
                // Single precision matters here: position 7 of 10 is held as about 0.69999999, and
                // its product with 10 rounds to exactly 7. In double precision it would stay just
                // below 7 and be written as 6.
                return numberText (std::floor (x));
            }

            case ParameterKind::gain:
            case ParameterKind::output:
            default:
                return numberText (value);
        }
    }

    //==============================================================================
    std::unique_ptr<juce::XmlElement> writePatchDocument (EqualizerProcessor& processor, bool presetOnly)
    {
        auto root = std::make_unique<juce::XmlElement> (rootName);
        auto* properties = startDocument (processor, *root);

        if (presetOnly)
        {
            const int current = processor.getCurrentProgram();
            // A preset holds the active channel alone, its values directly below Properties, where
            // readPreset looks for them.
            addValues (processor, *properties, current, processor.program (current).active());
            return root;
        }

        // This has to be the fourth attribute of Properties, since readHostState takes it by
        // position.
        properties->setAttribute ("activePreset", processor.getCurrentProgram());

        for (int p = 0; p < EqualizerProcessor::numPrograms; ++p)
        {
            auto* preset = properties->createNewChildElement ("Preset");
            preset->setAttribute ("preset", p);
            preset->setAttribute ("activeChannel", processor.program (p).active());

            for (int c = 0; c < 2; ++c)
                addChannel (processor, *preset, p, c);
        }

        return root;
    }

    std::unique_ptr<juce::XmlElement> writeProgramDocument (EqualizerProcessor& processor)
    {
        auto root = std::make_unique<juce::XmlElement> (rootName);
        auto* properties = startDocument (processor, *root);
        const int current = processor.getCurrentProgram();
        // This stands where the host state has activePreset, so a reader for the other shape would
        // take a channel for a program.
        properties->setAttribute ("activeChannel", processor.program (current).active());

        for (int c = 0; c < 2; ++c)
            addChannel (processor, *properties, current, c);

        return root;
    }

    //==============================================================================
    void readValueList (EqualizerProcessor& processor, int program, int channel, const juce::XmlElement* firstValue)
    {
        if (! juce::isPositiveAndBelow (program, EqualizerProcessor::numPrograms) || ! juce::isPositiveAndBelow (channel, 2))
            return;

        const auto& product = processor.product;
        auto& slot = processor.program (program);

        for (auto* v = firstValue; v != nullptr; v = v->getNextElement())
        {
            const int i = parameterOfValue (product, *v);

            // Unknown names are passed over, so a document with other parameters still gives the
            // ones that this product has.
            if (i < 0)
                continue;

            // Fills the slot without telling the host. Parameters missing from the list, or with a
            // value that cannot be decoded, keep what they had.
            if (auto value = decodeValue (product.parameters[(size_t) i], v->getAllSubText()))
                slot.setValue (channel, i, *value);
        }
    }

    // The same walk as in readValueList, but the values go to the processor's parameters and not
    // to a chosen program and channel.
    void applyValueList (EqualizerProcessor& processor, const juce::XmlElement* firstValue)
    {
        const auto& product = processor.product;

        for (auto* v = firstValue; v != nullptr; v = v->getNextElement())
        {
            const int i = parameterOfValue (product, *v);

            if (i < 0)
                continue;

            if (auto value = decodeValue (product.parameters[(size_t) i], v->getAllSubText()))
                processor.setParameterNotifyingHost (i, *value);
        }
    }

    // Takes over the document, which is freed on return, so no pointer into it may be kept.
    int readPatchDocument (EqualizerProcessor& processor, std::unique_ptr<juce::XmlElement> document, bool presetMode)
    {
        if (! isPatchDocument (document.get()))
            return noPreset;

        if (presetMode)
            return readPreset (processor, *document);

        readHostState (processor, *document);
        return hostStateRead;
    }

    bool readProgramDocument (EqualizerProcessor& processor, std::unique_ptr<juce::XmlElement> document)
    {
        if (! isPatchDocument (document.get()))
            return false;

        forEachChildElement (*document, [&] (const juce::XmlElement& x)
        {
            if (hasName (x, "Properties"))
            {
                const int current = processor.getCurrentProgram();
                auto& program = processor.program (current);
                // Position 3 holds activeChannel in this shape, and the channels lie directly
                // below Properties, with no Preset level between.
                program.activeChannel = channelIndex (integerValue (x.getAttributeValue (3)));
                int c = 0;

                forEachChildElement (x, [&] (const juce::XmlElement& channel)
                {
                    if (c >= 2)
                        return;

                    program.setPresetPath (c, channel.getAttributeValue (1));
                    readValueList (processor, current, c, channel.getFirstChildElement());
                    ++c;
                });
            }

            // Selecting the current program again puts the values just read into use.
            processor.setCurrentProgram (processor.getCurrentProgram());
        });

        // True means that the root name matched, even if no Properties element was found.
        return true;
    }
}
