#include "widgets/TirsalKnob.h"

TirsalKnob::TirsalKnob (const juce::String& name) : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

TirsalKnob::~TirsalKnob() = default;

void TirsalKnob::setImage (const ArtworkImage& image, int numFrames)
{
    strip_.set (image, numFrames);
    repaint();
}

int TirsalKnob::currentFrame() const
{
    return knobFrame (proportionOf (*this), strip_.numFrames);
}

void TirsalKnob::paint (juce::Graphics& g)
{
    strip_.draw (g, currentFrame(), getLocalBounds());
}
