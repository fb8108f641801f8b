/*
 * Draws from the held state alone: click toggling is switched off, so a click leaves no lasting
 * state and the release brings back frame 0.
 */
#include "widgets/Tirsal2StateKickButton.h"

Tirsal2StateKickButton::Tirsal2StateKickButton (const juce::String& name) : juce::Button (name)
{
    setClickingTogglesState (false);
}

Tirsal2StateKickButton::~Tirsal2StateKickButton() = default;

void Tirsal2StateKickButton::setImage (const ArtworkImage& image)
{
    strip_.set (image, 2);
    repaint();
}

void Tirsal2StateKickButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    strip_.draw (g, frameFor (isButtonDown), getLocalBounds());
}
