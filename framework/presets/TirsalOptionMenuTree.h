#pragma once

#include "presets/PresetTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A label that lists a folder tree as a popup menu: subfolders as submenus, files as
// items, the selected one ticked. The tree is read from disk each time the menu
// opens or a path is selected. A choice reaches the label's listeners.
class TirsalOptionMenuTree : public juce::Label
{
public:
    explicit TirsalOptionMenuTree (const juce::String& name);
    ~TirsalOptionMenuTree() override;

    void setRootFolder (const juce::String& path);
    void setWildcard (const juce::String& pattern);
    void setIncludeSubfolders (bool include);

    // A path relative to the root folder (either separator). Shows its name, from
    // the list when it is listed, otherwise taken from the path itself.
    virtual void setSelectedPath (const juce::String& path);

    // Selects item n of the last listing; ignored outside 1 … getNextItemNumber() - 1.
    virtual void selectItem (int n);
    void selectNext();
    void selectPrevious();

    juce::String getSelectedPath() const         { return selectedPath_; }
    int getSelectedIndex() const                 { return selectedIndex_; }
    int getNextItemNumber() const                { return tree_.numItems() + 1; }
    juce::String getItemPath (int position) const;
    juce::String getItemName (int position) const;
    juce::File getRootFolder() const             { return rootFolder_; }

    // The menu as it opens now (the tree is read again); item ids are item numbers.
    juce::PopupMenu buildMenu();

    // What choosing item `result` in the menu does; 0 means it was dismissed.
    virtual void menuItemChosen (int result);

    // Opens the menu without blocking: the choice arrives through menuItemChosen.
    void mouseDown (const juce::MouseEvent&) override;

protected:
    // Reads the tree again; true when the selected path is listed.
    bool rebuild();
    juce::String relativePathOf (const juce::File&) const;
    juce::File selectedFile() const;

    juce::File rootFolder_;
    PresetTree tree_;
    juce::String selectedPath_, lastNotifiedPath_;
    int selectedIndex_ = 0;
    juce::String wildcard_ { "*" };
    bool includeSubfolders_ = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalOptionMenuTree)
};
