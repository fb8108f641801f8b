/*
 * Declares the panel as a base class: okClicked and timerCallback are empty here, so a subclass
 * supplies the saving and any refreshing while the panel is open. Owners call setNestedModal
 * first, then showPanel and hidePanel, which both read that flag, so it must not change in
 * between.
 */
#pragma once

#include "panels/ConfinedFileBrowser.h"
#include "panels/TirsalNewFolderComponent.h"

// A save browser inside the editor: a file browser kept inside its starting folder,
// on the panel's artwork, with SAVE, CANCEL and NEW FOLDER buttons. Modal while
// shown; a double-click on a file presses SAVE.
class TirsalFileBrowser : public juce::Component,
                          public juce::Button::Listener,
                          public juce::FileBrowserListener,
                          protected juce::Timer
{
public:
    TirsalFileBrowser (const juce::String& name, const DialogImages&, const juce::String& wildcard,
                       const juce::File& startingFolder);
    ~TirsalFileBrowser() override;

    virtual void showPanel();
    virtual void hidePanel();
    // Reached by the OK button and by a double-click on a file. The panel stays open unless the
    // override closes it.
    virtual void okClicked()                     {}
    virtual void cancelClicked()                 { hidePanel(); }
    virtual void newFolderClicked();
    void setNestedModal (bool nested)            { nestedModal_ = nested; }

    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;
    bool keyPressed (const juce::KeyPress&) override;

    void selectionChanged() override             {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override {}

    ConfinedFileBrowser& browser()               { return *browser_; }
    Tirsal2StateKickButton& okButton()           { return ok_; }
    Tirsal2StateKickButton& newFolderButton()    { return newFolder_; }
    TirsalNewFolderComponent& newFolderPanel()   { return *newFolderComponent_; }

protected:
    // Called directly by showPanel and then every 200 ms until hidePanel.
    void timerCallback() override                {}

    DialogImages images_;
    // Also handed to the browser as its top folder when that is built, so the two must stay the
    // same.
    const juce::File startingFolder_;
    bool nestedModal_ = false;

private:
    void buildContents (int flags);

    juce::String wildcard_;
    juce::Label titleText_ { "titleText_" };
    // Declared before browser_, which keeps a plain pointer to it: members are destroyed in
    // reverse order, so the filter goes last.
    std::unique_ptr<juce::WildcardFileFilter> filter_;
    std::unique_ptr<ConfinedFileBrowser> browser_;
    Tirsal2StateKickButton ok_ { "OK" }, cancel_ { "CANCEL" }, newFolder_ { "New Folder" };
    // Holds a reference to *browser_, so it has to be declared after it.
    std::unique_ptr<TirsalNewFolderComponent> newFolderComponent_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalFileBrowser)
};
