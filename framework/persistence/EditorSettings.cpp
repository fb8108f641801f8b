/*
 * Reads and writes the editor zoom in a small text file of "key=value" lines. Both directions get
 * the path from editorSettingsFile and accept only the values in editorZoomSteps. Reading falls
 * back to the first step when anything is amiss, while writing reports a failure and keeps the
 * lines it does not own.
 */
#include "persistence/EditorSettings.h"

#include <algorithm>
#include <cstdlib>

namespace persistence
{
    namespace
    {
        juce::String valueOf (const juce::StringArray& lines, const juce::String& key)
        {
            // Spaces around key and value are dropped, and the first line with the key wins.
            for (const auto& line : lines)
                if (line.upToFirstOccurrenceOf ("=", false, false).trim() == key)
                    return line.fromFirstOccurrenceOf ("=", false, false).trim();

            return {};
        }
    }

    bool isEditorZoomStep (int percent)
    {
        return std::find (editorZoomSteps.begin(), editorZoomSteps.end(), percent) != editorZoomSteps.end();
    }

    juce::File editorSettingsFile (const ProductInfo& product)
    {
        // JUCE's user application data folder reads ~/.config/user-dirs.dirs but not
        // the environment, where the desktop standard puts XDG_CONFIG_HOME.
        const auto* configHome = std::getenv ("XDG_CONFIG_HOME");
        // An unset or relative XDG_CONFIG_HOME is ignored, and ~/.config is used.
        const auto folder = configHome != nullptr && juce::File::isAbsolutePath (configHome)
                                ? juce::File (configHome)
                                : juce::File ("~/.config");

        return folder.getChildFile (product.files.makerFolder)
            .getChildFile (juce::String (product.productName) + " editor.settings");
    }

    int readEditorZoom (const ProductInfo& product)
    {
        juce::StringArray lines;
        editorSettingsFile (product).readLines (lines);
        const auto text = valueOf (lines, "zoom");
        // "125" gives 125, but "125%" and "-125" give 0, which is no step and so ends as 100. An
        // empty text passes containsOnly and also reads as 0.
        const int percent = text.containsOnly ("0123456789") ? text.getIntValue() : 0;
        return isEditorZoomStep (percent) ? percent : editorZoomSteps.front();
    }

    FileResult writeEditorZoom (const ProductInfo& product, int percent)
    {
        if (! isEditorZoomStep (percent))
            return FileResult::failure ("no such zoom");

        const auto file = editorSettingsFile (product);
        juce::StringArray lines;
        file.readLines (lines);
        lines.removeEmptyStrings();

        // Counting down keeps the indices still to be visited valid after a removal. Every zoom
        // line goes, so the one added below is the only one that valueOf can find.
        for (int i = lines.size(); --i >= 0;)
            if (lines[i].upToFirstOccurrenceOf ("=", false, false).trim() == "zoom")
                lines.remove (i);

        lines.add ("zoom=" + juce::String (percent));

        // Whole or not at all: a failed write leaves the file with its other lines.
        return writeFileAtomically (file, lines.joinIntoString ("\n") + "\n");
    }
}
