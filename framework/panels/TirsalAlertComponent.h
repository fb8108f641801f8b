#pragma once

#include "artwork/DialogImages.h"
#include "widgets/Tirsal2StateKickButton.h"

// A message panel inside the editor with an icon and one or two buttons. It is
// modal while shown: the rest of the window ignores the mouse until it is closed.
// Return presses OK, Escape CANCEL (or OK when it is the only button).
class TirsalAlertComponent : public juce::Component,
                             public juce::Button::Listener
{
public:
    TirsalAlertComponent (const juce::String& name, const DialogImages& images);
    ~TirsalAlertComponent() override;

    void paint (juce::Graphics&) override;

    virtual void setMessage (const juce::String& text);

    // buttons: 1 (OK) or 2 (OK and CANCEL); anything else does nothing. icon: 4 the
    // sad face, otherwise the warning triangle.
    virtual void showPanel (int buttons, int icon);
    virtual void dismiss();
    virtual void okClicked()                     { dismiss(); }
    virtual void cancelClicked()                 { dismiss(); }
    virtual void setNestedModal (bool nested)    { nestedModal_ = nested; }

    juce::String getMessage() const              { return titleText_.getText(); }
    int getIconIndex() const                     { return iconIndex_; }

    void buttonClicked (juce::Button*) override;
    bool keyPressed (const juce::KeyPress&) override;

    Tirsal2StateKickButton& okButton()           { return ok_; }
    Tirsal2StateKickButton& cancelButton()       { return cancel_; }

protected:
    DialogImages images_;
    ArtworkImage icon_;
    bool nestedModal_ = false;
    int iconIndex_ = 1;
    juce::Label titleText_ { "titleText_" };
    Tirsal2StateKickButton ok_ { "OK" }, cancel_ { "CANCEL" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalAlertComponent)
};
