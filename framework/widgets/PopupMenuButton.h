#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An image button with a popup menu beside it, for owners that build and show the
// menu themselves; the button covers the whole component.
class PopupMenuButton : public juce::Component,
                        public juce::Button::Listener
{
public:
    explicit PopupMenuButton (const juce::String& name);
    ~PopupMenuButton() override;

    juce::ImageButton& getButton() noexcept      { return button_; }
    juce::PopupMenu& getMenu() noexcept          { return menu_; }

    void resized() override;
    void buttonClicked (juce::Button*) override {}

private:
    juce::ImageButton button_;
    juce::PopupMenu menu_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuButton)
};
