/*
 * Changes one attribute in the XML document buried in a plug-in's saved state: it unwraps the
 * state, edits the document and wraps it again. Three wrappings are tried in turn, and an attempt
 * that fails leaves the bytes as they were, so the next starts from the same input. Setting reads
 * the state, edits it and hands it back; asking runs the same path on a local copy.
 */
#include "host/HighAccuracyState.h"

#include "host/PluginHost.h"
#include "persistence/DocumentText.h"
#include "persistence/PatchDocument.h"

namespace host
{
    namespace
    {
        using Edit = std::function<void (juce::XmlElement&)>;

        // A chunk at the start of bytes (magic, 32-bit text length, text, zero byte),
        // edited and written back in place of the old one; what follows it (VST3
        // wrappers append their own data) is kept.
        bool editChunk (juce::MemoryBlock& bytes, const Edit& edit)
        {
            auto document = persistence::readChunk (bytes.getData(), (int) bytes.getSize());

            if (! persistence::isPatchDocument (document.get()))
                return false;

            // A text length of 100 makes the old chunk 8 + 100 + 1 = 109 bytes, so a 120-byte
            // block has 11 bytes to carry over. The jmin keeps the subtraction below from wrapping
            // when the block ends before the zero byte.
            const auto length = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (bytes.getData(), 4));
            const size_t oldSize = juce::jmin (bytes.getSize(), 8 + length + 1);

            edit (*document);
            juce::MemoryBlock edited;
            persistence::writeChunk (*document, edited);
            edited.append (juce::addBytesToPointer (bytes.getData(), oldSize), bytes.getSize() - oldSize);
            bytes = std::move (edited);
            return true;
        }

        // JUCE's VST3 hosting: an XML element whose IComponent child holds the
        // component's state in JUCE's own base64.
        bool editVst3State (juce::MemoryBlock& state, const Edit& edit)
        {
            auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
            auto* component = xml != nullptr && xml->hasTagName ("VST3PluginState") ? xml->getChildByName ("IComponent")
                                                                                    : nullptr;
            juce::MemoryBlock bytes;

            // MemoryBlock's base64 starts with the byte count and a dot, so it cannot be swapped
            // for the standard base64 of the LV2 literals.
            if (component == nullptr || ! bytes.fromBase64Encoding (component->getAllSubText().trim())
                || ! editChunk (bytes, edit))
                return false;

            // addTextElement adds a node beside the old ones; left in place, the old text would be
            // joined to the new at the next read.
            component->deleteAllTextElements();
            component->addTextElement (bytes.toBase64Encoding());
            state.reset();
            juce::AudioProcessor::copyXmlToBinary (*xml, state);
            return true;
        }

        // An LV2 state as Turtle: the chunk is one of its """…"""^^xsd:base64Binary literals.
        bool editLv2State (juce::MemoryBlock& state, const Edit& edit)
        {
            const auto text = state.toString();
            const juce::String suffix ("\"\"\"^^xsd:base64Binary"), quotes ("\"\"\"");

            for (int end = text.indexOf (suffix); end > 0; end = text.indexOf (end + 1, suffix))
            {
                // end is where the closing quotes start, so the nearest quotes before it open the
                // same literal and its content is start + 3 up to end.
                const int start = text.substring (0, end).lastIndexOf (quotes);

                if (start < 0)
                    continue;

                juce::MemoryOutputStream decoded;

                if (! juce::Base64::convertFromBase64 (decoded, text.substring (start + 3, end).removeCharacters (" \t\r\n")))
                    continue;

                auto bytes = decoded.getMemoryBlock();

                if (! editChunk (bytes, edit))
                    continue;

                const auto edited = text.substring (0, start + 3) + juce::Base64::toBase64 (bytes.getData(), bytes.getSize())
                                  + text.substring (end);
                state.replaceAll (edited.toRawUTF8(), edited.getNumBytesAsUTF8());
                return true;
            }

            return false;
        }
    }

    bool editStateDocument (juce::MemoryBlock& state, const Edit& edit)
    {
        // The first success ends the chain, so edit runs once when the result is true and not at
        // all when it is false.
        return editChunk (state, edit) || editVst3State (state, edit) || editLv2State (state, edit);
    }

    bool setHighAccuracy (juce::AudioPluginInstance& plugin, bool on, juce::String& error)
    {
        auto state = getState (plugin);

        const bool found = editStateDocument (state, [on] (juce::XmlElement& root)
        {
            // Off is the absence of the attribute, which isHighAccuracy reads as an empty string
            // and so as false.
            if (on)
                root.setAttribute ("quality", "high");
            else
                root.removeAttribute ("quality");
        });

        if (! found)
        {
            error = plugin.getName() + " keeps no patch document in its state, so it has no high accuracy setting";
            return false;
        }

        setState (plugin, state);
        return true;
    }

    std::optional<bool> isHighAccuracy (juce::AudioPluginInstance& plugin)
    {
        auto state = getState (plugin);
        std::optional<bool> high;
        // The lambda only reads, and the rewritten copy is dropped without a setState. With no
        // document the lambda never runs and high stays empty.
        editStateDocument (state, [&high] (juce::XmlElement& root) { high = root.getStringAttribute ("quality") == "high"; });
        return high;
    }
}
