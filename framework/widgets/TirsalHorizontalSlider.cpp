/*
 * Paints the handle at a position worked out from the slider's value at each paint. The
 * constructor's range of 0 to 1 lets that value serve directly as the share of the travel.
 */
#include "widgets/TirsalHorizontalSlider.h"

#include <cmath>

TirsalHorizontalSlider::TirsalHorizontalSlider (const juce::String& name) : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setSliderStyle (juce::Slider::LinearHorizontal);
}

TirsalHorizontalSlider::~TirsalHorizontalSlider() = default;

void TirsalHorizontalSlider::setImage (const ArtworkImage& handle, int handleWidth, int handleHeight)
{
    handle_ = handle;
    handleWidth_ = handleWidth > 0 ? handleWidth : handle.getWidth();
    handleHeight_ = handleHeight > 0 ? handleHeight : handle.getHeight();
    repaint();
}

int TirsalHorizontalSlider::handleX() const
{
    // A 200 wide slider with a 20 wide image has 180 of travel: 0.33 gives 59.4, rounded up to 60.
    return (int) std::ceil ((getWidth() - handle_.getWidth()) * getValue());
}

void TirsalHorizontalSlider::paint (juce::Graphics& g)
{
    handle_.draw (g, juce::Rectangle<int> (handleX(), 0, handleWidth_, handleHeight_).toFloat());
}
