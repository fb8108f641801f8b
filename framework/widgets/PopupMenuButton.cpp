/*
 * Lays an image button over the whole component and listens to it from construction to
 * destruction.
 */
#include "widgets/PopupMenuButton.h"

PopupMenuButton::PopupMenuButton (const juce::String& name) : juce::Component (name)
{
    addAndMakeVisible (button_);
    button_.addListener (this);
}

PopupMenuButton::~PopupMenuButton()
{
    button_.removeListener (this);
}

void PopupMenuButton::resized()
{
    button_.setBounds (getLocalBounds());
}
