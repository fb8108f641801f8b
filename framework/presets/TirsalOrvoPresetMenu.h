#pragma once

#include "presets/TirsalOptionMenuTree.h"

class EqualizerProcessor;

// The preset name in the title bar: the preset folder as a menu, plus the "*" that
// marks settings edited since the preset was loaded or saved, and the load, save
// and compare operations between the processor and the preset files. Every path
// it is given is used only inside the root folder, after resolving ".." and links.
class TirsalOrvoPresetMenu : public TirsalOptionMenuTree
{
public:
    explicit TirsalOrvoPresetMenu (const juce::String& name);
    ~TirsalOrvoPresetMenu() override;

    // As the base; a path that is not listed shows its name with "*".
    void setSelectedPath (const juce::String& path) override;
    void selectItem (int n) override;
    void menuItemChosen (int result) override;

    // Appends "*" once.
    void markEdited();
    void setEdited (bool edited)                 { edited_ = edited; }
    bool isEdited() const                        { return edited_; }

    // Marks the name when the processor's values differ from the selected preset file.
    void checkEdited (EqualizerProcessor*);

    // A path relative to the root folder, or a full path inside it. Returns the
    // preset library's load status; 0 (nothing loaded) for a path outside the root
    // folder, one that names no regular file, or a file that is no preset.
    int loadPresetFile (EqualizerProcessor*, const juce::String& path);

    // Writes the processor's active channel there and selects it; false, with
    // nothing written or selected, for a path outside the root folder or a write
    // that failed (which onFileProblem hears of, with the reason).
    bool savePresetFile (EqualizerProcessor*, const juce::String& path);

    // Told, in a sentence a user reads, when a preset file could not be written.
    std::function<void (const juce::String&)> onFileProblem;

private:
    bool edited_ = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalOrvoPresetMenu)
};
