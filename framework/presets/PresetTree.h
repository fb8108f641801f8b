#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// A preset folder as a numbered menu, read from disk: in every folder the
// subfolders come first, each listed the same way, then the matching files, both
// sorted by name (case-insensitively, with numbers in natural order). Items are
// numbered 1, 2, … depth first, so a subfolder's presets come before its parent's.
// Hidden entries are left out, links are followed only while they stay inside the
// root folder, and the walk stops at a fixed depth.
struct PresetTree
{
    struct Folder
    {
        juce::String name;
        std::vector<Folder> subfolders;
        std::vector<int> items;        // item numbers of the folder's own files
    };

    static constexpr int maxDepth = 16;

    // Lists root; selected (a full path, may be empty) decides selectedItem.
    static PresetTree scan (const juce::File& root, const juce::String& wildcard, bool includeSubfolders,
                            const juce::File& selected);

    int numItems() const                           { return (int) itemFiles.size(); }
    const juce::File& itemFile (int number) const  { return itemFiles[(size_t) number - 1]; }

    // The file name without its extension, as the label shows it.
    juce::String itemName (int number) const       { return itemFile (number).getFileNameWithoutExtension(); }

    Folder root;
    std::vector<juce::File> itemFiles;   // item number n at index n - 1
    int selectedItem = 0;                // 0 when the selected file is not listed
};
