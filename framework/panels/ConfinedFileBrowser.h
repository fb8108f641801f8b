#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's file browser kept to one folder and the folders below it, which it names
// from that folder down ("ORVO-Q3/Drums/Kick") instead of by their system paths.
// JUCE's own path box, which shows and takes any path on the system, gives way to a
// list of the folders from the top one down to the one shown; the up button stops
// at the top, and any way out (a typed path, a root from elsewhere) leads back to it.
// Without the top folder on disk the browser goes where it is told.
class ConfinedFileBrowser : public juce::FileBrowserComponent
{
public:
    ConfinedFileBrowser (int flags, const juce::File& top, const juce::FileFilter*);
    ~ConfinedFileBrowser() override;

    const juce::File& topFolder() const          { return top_; }

    // The folder as the path box names it: the top folder's name, then the way down.
    juce::String relativeName (const juce::File& folder) const;

    juce::ComboBox& pathBox()                    { return pathBox_; }
    juce::Button* upButton() const               { return upButton_; }

    // Fills the path box and the up button's state for the folder shown.
    void showRoot();

    void resized() override;
    void lookAndFeelChanged() override;

private:
    struct RootWatcher : juce::FileBrowserListener
    {
        explicit RootWatcher (ConfinedFileBrowser& b) : browser (b) {}
        void selectionChanged() override {}
        void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
        void fileDoubleClicked (const juce::File&) override {}
        void browserRootChanged (const juce::File&) override { browser.rootChanged(); }
        ConfinedFileBrowser& browser;
    };

    void getRoots (juce::StringArray& rootNames, juce::StringArray& rootPaths) override;
    void rootChanged();
    void findParts();

    const juce::File top_;
    RootWatcher watcher_ { *this };
    juce::ComboBox pathBox_ { "relativePathBox" };
    juce::ComboBox* juceBox_ = nullptr;
    juce::Button* upButton_ = nullptr;
    juce::Array<juce::File> pathFolders_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfinedFileBrowser)
};
