/*
 * Keeps the picture as a two-frame strip and chooses the frame anew at each paint, so no frame
 * number is stored.
 */
#include "widgets/Tirsal2StateButton.h"

Tirsal2StateButton::Tirsal2StateButton (const juce::String& name) : juce::Button (name)
{
    setClickingTogglesState (true);
}

Tirsal2StateButton::~Tirsal2StateButton() = default;

void Tirsal2StateButton::setImage (const ArtworkImage& image)
{
    strip_.set (image, 2);
    repaint();
}

int Tirsal2StateButton::frameFor (bool isButtonDown) const
{
    // While clicks toggle, holding the button down does not change the frame.
    if (getClickingTogglesState())
        return getToggleState() ? 1 : 0;

    return isButtonDown ? 1 : 0;
}

void Tirsal2StateButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    strip_.draw (g, frameFor (isButtonDown), getLocalBounds());
}
