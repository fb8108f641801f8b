#pragma once

#include "standalone/WindowPanel.h"

#include <functional>

// Saving the equalizer's state to a file of the user's choice, or loading one,
// inside the application's window. Modal while shown. Saving over a file asks
// first (the button turns into Replace); a file that cannot be written or read
// keeps the panel open with the reason.
class StateFilePanel : public WindowPanel,
                       private juce::FileBrowserListener
{
public:
    // The action writes or reads the file and returns what went wrong, or nothing.
    using Action = std::function<juce::String (const juce::File&)>;

    explicit StateFilePanel (StandaloneLook&);
    ~StateFilePanel() override;

    void showToSave (const juce::File& start, Action save);
    void showToLoad (const juce::File& start, Action load);
    void hidePanel();

    bool isSaving() const noexcept               { return saving_; }
    juce::FileBrowserComponent* browser() const  { return browser_.get(); }
    juce::TextButton& actionButton() noexcept    { return action_; }
    juce::TextButton& cancelButton() noexcept    { return cancel_; }
    juce::String messageText() const             { return message_.getText(); }

    // Presses the action button for a file as if it were chosen in the browser.
    void chooseFile (const juce::File&);

    juce::Rectangle<int> cardBounds() const override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void show (bool saving, const juce::File& start, Action);
    void act();
    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override {}

    bool saving_ = false;
    Action action;
    juce::File confirmedTarget_;
    std::unique_ptr<juce::FileBrowserComponent> browser_;
    juce::Label title_, message_;
    juce::TextButton action_ { "Save" }, cancel_ { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateFilePanel)
};
