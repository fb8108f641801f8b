#pragma once

#include "panels/TirsalAlertComponent.h"

// Asks for a name and creates that folder in the file browser's current folder.
// Only a plain name is accepted: nothing is ever created outside that folder.
// Return presses OK, Escape CANCEL; OK is disabled while the name is empty.
class TirsalNewFolderComponent : public juce::Component,
                                 public juce::Button::Listener,
                                 public juce::TextEditor::Listener,
                                 private juce::Timer
{
public:
    TirsalNewFolderComponent (const juce::String& name, const DialogImages&, const juce::String& prompt,
                              juce::FileBrowserComponent& browser);
    ~TirsalNewFolderComponent() override;

    void setNestedModal (bool nested)            { nestedModal_ = nested; }
    void showPanel();
    void hidePanel();

    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override { timerCallback(); }
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    // Whether a typed name names one folder right here.
    static bool isPlainFolderName (const juce::String&);

    juce::TextEditor& textEditor()               { return textEditor_; }
    TirsalAlertComponent& alert()                { return alertComponent_; }
    Tirsal2StateKickButton& okButton()           { return ok_; }

private:
    void timerCallback() override;
    void createFolder();
    void report (const juce::String& message);

    DialogImages images_;
    juce::FileBrowserComponent& browser_;
    bool nestedModal_ = false;
    juce::Label titleText_ { "titleText_" };
    juce::TextEditor textEditor_ { "textEditor_" };
    Tirsal2StateKickButton ok_ { "OK" }, cancel_ { "CANCEL" };
    TirsalAlertComponent alertComponent_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalNewFolderComponent)
};
