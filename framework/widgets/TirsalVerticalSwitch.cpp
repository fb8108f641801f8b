/*
 * Works out the frame from the slider's value at each paint, counting down from the maximum. With
 * three frames, a value of 1 shows frame 0, 0.5 shows frame 1 and 0 shows frame 2.
 */
#include "widgets/TirsalVerticalSwitch.h"

TirsalVerticalSwitch::TirsalVerticalSwitch (const juce::String& name) : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setSliderStyle (juce::Slider::LinearVertical);
}

TirsalVerticalSwitch::~TirsalVerticalSwitch() = default;

void TirsalVerticalSwitch::setImage (const ArtworkImage& image, int numFrames)
{
    strip_.set (image, numFrames);
    repaint();
}

int TirsalVerticalSwitch::currentFrame() const
{
    return verticalSwitchFrame (proportionOf (*this), strip_.numFrames);
}

void TirsalVerticalSwitch::paint (juce::Graphics& g)
{
    strip_.draw (g, currentFrame(), getLocalBounds());
}
