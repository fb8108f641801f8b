/*
 * Shows a message and turns clicks and keys into okClicked or cancelClicked. Both end in dismiss
 * unless overridden, so an override must close the panel itself. Keys trigger the buttons, so they
 * take the same path as the mouse.
 */
#include "panels/TirsalAlertComponent.h"

#include "panels/ModalPanel.h"

TirsalAlertComponent::TirsalAlertComponent (const juce::String& name, const DialogImages& images)
    : juce::Component (name), images_ (images), icon_ (images.iconImageFor (1))
{
    setSize (486, 200);
    setWantsKeyboardFocus (true);

    titleText_.setJustificationType (juce::Justification::centred);
    titleText_.setColour (juce::Label::textColourId, juce::Colours::black);
    titleText_.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleText_);

    ok_.setImage (images_.buttonImageFor (1));
    cancel_.setImage (images_.buttonImageFor (3));

    for (auto* b : { &ok_, &cancel_ })
    {
        addAndMakeVisible (*b);
        b->addListener (this);
    }
}

TirsalAlertComponent::~TirsalAlertComponent()
{
    ok_.removeListener (this);
    cancel_.removeListener (this);
}

void TirsalAlertComponent::setMessage (const juce::String& text)
{
    titleText_.setText (text, juce::dontSendNotification);
}

void TirsalAlertComponent::showPanel (int buttons, int icon)
{
    // Tested before the modal state is taken, so a wrong count leaves the window as it was.
    if (buttons != 1 && buttons != 2)
        return;

    modalPanel::show (*this, nestedModal_);

    // The constructor loads icon 1, matching the initial iconIndex_, so a picture is fetched only
    // on a change.
    if (icon != iconIndex_)
    {
        iconIndex_ = icon;
        icon_ = images_.iconImageFor (icon);
    }

    titleText_.setBoundsRelative (0.1f, 0.3f, 0.8f, 0.4f);

    // A single OK is centred: 189 + 108 / 2 = 243, half of the panel's 486.
    if (buttons == 2)
    {
        ok_.setBounds (129, 154, 108, 30);
        cancel_.setBounds (248, 154, 108, 30);
        cancel_.setVisible (true);
    }
    else
    {
        ok_.setBounds (189, 154, 108, 30);
        cancel_.setVisible (false);
    }

    setVisible (true);
    repaint();
}

void TirsalAlertComponent::dismiss()
{
    modalPanel::hide (*this, nestedModal_);
}

void TirsalAlertComponent::buttonClicked (juce::Button* b)
{
    if (b == &ok_)
        okClicked();
    else if (b == &cancel_)
        cancelClicked();
}

// Whether CANCEL is visible tells which form showPanel set up last. Other keys return false and
// stay free for the parent.
bool TirsalAlertComponent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
        ok_.triggerClick();
    else if (key == juce::KeyPress::escapeKey)
        (cancel_.isVisible() ? cancel_ : ok_).triggerClick();
    else
        return false;

    return true;
}

void TirsalAlertComponent::paint (juce::Graphics& g)
{
    images_.panel.draw (g, getLocalBounds().toFloat());

    // Centred across the panel: for an icon 50 wide, 243 - 25 = 218.
    icon_.draw (g, juce::Rectangle<int> (juce::roundToInt (getWidth() * 0.5) - icon_.getWidth() / 2, 12,
                                         icon_.getWidth(), icon_.getHeight()).toFloat());
}
