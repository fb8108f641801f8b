/*
 * Loads, saves and compares presets, and turns the path text stored for a preset into a file below
 * the product's preset folder. Loading tries the binary format first and the XML document second,
 * while saving writes only the document, through the atomic writer. The two comparison functions
 * change nothing: they hold a preset's values against the processor's current parameters, each
 * with its own tolerance. The path variants resolve the text first, and a path that leads out of
 * the preset folder becomes an empty File.
 */
#include "persistence/PresetLibrary.h"

#include "persistence/DocumentText.h"
#include "persistence/FileWriting.h"
#include "persistence/LegacyFormats.h"
#include "persistence/PatchDocument.h"

#include <cmath>

namespace persistence
{
    namespace
    {
        juce::File documentsFolder()
        {
            return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        }

        juce::File makerFolder (const ProductInfo& product)
        {
            return documentsFolder().getChildFile (product.files.makerFolder);
        }

        bool isSwitch (const ProductInfo& product, int index)
        {
            return product.parameters[(size_t) index].kind == ParameterKind::toggle;
        }
    }

    juce::File presetFolder (const ProductInfo& product)
    {
        return makerFolder (product).getChildFile (product.files.presetsFolder).getChildFile (product.productName);
    }

    void ensurePresetFolder (const ProductInfo& product)
    {
        // The error code is dropped here; savePreset creates the folder again through the writer
        // and does report a failure.
        createFolders (presetFolder (product));
    }

    int loadPreset (EqualizerProcessor& processor, const juce::File& file)
    {
        // Any other result means the binary reader did not take the file, so it is read as a
        // document next.
        if (readBinaryPreset (processor, file) == legacyPresetLoaded)
            return legacyPresetLoaded;

        auto document = readDocumentFile (file);

        if (document == nullptr)
            return noPreset;

        return readPatchDocument (processor, std::move (document), true);
    }

    FileResult savePreset (EqualizerProcessor& processor, const juce::File& file)
    {
        const auto document = writePatchDocument (processor, true);
        juce::XmlElement::TextFormat format;
        // The text overload of the writer stores UTF-8 bytes, and the declared encoding has to
        // agree with them.
        format.customEncoding = "UTF-8";
        return writeFileAtomically (file, document->toString (format));
    }

    bool presetDocumentDiffers (EqualizerProcessor& processor, std::unique_ptr<juce::XmlElement> document)
    {
        // What is no patch document, a null pointer included, counts as not different.
        if (! isPatchDocument (document.get()))
            return false;

        const auto& product = processor.product;

        // Only parameters the document names are compared; one it leaves out cannot make the
        // preset differ.
        for (auto* properties : document->getChildIterator())
        {
            if (properties->isTextElement() || ! properties->getTagName().equalsIgnoreCase ("Properties"))
                continue;

            for (auto* value : properties->getChildIterator())
            {
                const int i = parameterOfValue (product, *value);

                // Values that name no parameter of this product are passed over, as are numbers
                // that are not finite below.
                if (i < 0)
                    continue;

                const auto stored = decodeValue (product.parameters[(size_t) i], value->getAllSubText());

                if (! stored)
                    continue;

                float current = processor.getParameter (i);

                // Any switch value above 0 is on, as the file's "true" is.
                if (isSwitch (product, i) && current > 0.0f)
                    current = 1.0f;

                // The tolerance absorbs the rounding of numbers stored as text: 0.5 against
                // 0.500001 is equal, 0.5 against 0.5001 differs.
                if (std::abs (current - *stored) >= 0.00001f)
                    return true;
            }
        }

        return false;
    }

    bool binaryPresetDiffers (EqualizerProcessor& processor, const juce::File& file)
    {
        const auto& product = processor.product;
        // A file that is no binary preset gives an empty list, so the loop does not run and the
        // answer is false. The position in the list is the parameter index.
        const auto values = readBinaryPresetValues (product, file);

        for (int i = 0; i < (int) values.size(); ++i)
        {
            const float stored = values[(size_t) i];

            // A stored number that was not finite arrives as NaN and has nothing to compare.
            if (! std::isfinite (stored))
                continue;

            const auto& row = product.parameters[(size_t) i];
            // For a stepped row with 20 steps, a difference of 0.04 gives 0.8, floored to 0 and
            // equal, while 0.06 gives 1.2, floored to 1 and different.
            const float difference = std::abs (stored - processor.getParameter (i));

            // Stepped values differ only when they lie at least one position apart.
            const bool differs = row.kind == ParameterKind::stepped ? std::floor (difference * (float) row.steps) >= 1.0f
                                                                     : difference >= 0.0001f;
            if (differs)
                return true;
        }

        return false;
    }

    juce::File userManualPath (const ProductInfo& product)
    {
        return makerFolder (product).getChildFile (product.files.manualsFolder).getChildFile (product.files.manualName);
    }

    juce::String newerVersionMessage (const ProductInfo& product, const juce::String& presetPath)
    {
        return "\"" + presetPath + "\"\nwas made using a newer version of " + product.productName
             + ".\nTo use this preset correctly, please install the newest version from: " + product.files.downloadAddress;
    }

    //==============================================================================
    juce::File resolvePresetPath (const ProductInfo& product, const juce::String& presetPath)
    {
        // Paths written with backslashes are split into the same parts as those with slashes.
        const auto path = presetPath.replaceCharacter ('\\', '/');

        // Rooted, home-relative ("~/") and drive paths ("C:...") name places elsewhere;
        // "~Draft.to3p" is a name like any other.
        if (path.startsWithChar ('/') || path == "~" || path.startsWith ("~/")
            || (path.length() >= 2 && juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':'))
            return {};

        juce::StringArray parts;

        for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        {
            // Refused wherever it stands, even where the path would come back inside:
            // "A/../B.to3p" gives no file.
            if (part == "..")
                return {};

            // Empty and "." parts drop out, so "Drums//./Kick.to3p" becomes "Drums/Kick.to3p".
            if (part.isNotEmpty() && part != ".")
                parts.add (part);
        }

        // Text such as "" or "./" names the preset folder itself, which is no preset.
        if (parts.isEmpty())
            return {};

        // Joined as text: File::getChildFile would read a part starting with "~" as a home folder.
        const auto folder = presetFolder (product);
        const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + parts.joinIntoString ("/"));
        // A last check on the joined path: the result is a file below the preset folder or an
        // empty File, which callers must test for.
        return file.isAChildOf (folder) ? file : juce::File();
    }

    int loadPresetPath (EqualizerProcessor& processor, const juce::String& presetPath)
    {
        return loadPreset (processor, resolvePresetPath (processor.product, presetPath));
    }

    FileResult savePresetPath (EqualizerProcessor& processor, const juce::String& presetPath)
    {
        const auto file = resolvePresetPath (processor.product, presetPath);
        // Tested before saving, so that the user reads the real reason and not the writer's "no
        // file was named".
        return file != juce::File() ? savePreset (processor, file) : FileResult::failure ("the path lies outside the preset folder");
    }
}
