#include "widgets/TirsalOrvoKnob.h"

TirsalOrvoKnob::TirsalOrvoKnob (const juce::String& name) : TirsalKnob (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

TirsalOrvoKnob::~TirsalOrvoKnob() = default;

void TirsalOrvoKnob::setImage (const ArtworkImage& image, int numFrames, int x, int y, int w, int h)
{
    strip_.set (image, numFrames);
    knobArea_ = { x, y, w, h };
    repaint();
}

void TirsalOrvoKnob::addStepArea (int index, int x, int y, int w, int h)
{
    if (index > strip_.numFrames)
        return;

    stepAreas_.add ({ x, y, w, h });
}

int TirsalOrvoKnob::currentFrame() const
{
    return steppedKnobFrame (proportionOf (*this), strip_.numFrames);
}

int TirsalOrvoKnob::stepAt (juce::Point<int> p) const
{
    int match = -1;

    for (int k = 0; k < strip_.numFrames; ++k)
    {
        // Missing areas are empty rectangles at the top-left corner.
        const auto area = k < stepAreas_.size() ? stepAreas_.getReference (k) : juce::Rectangle<int>();

        if (! containsInclusive (area, p))
            continue;

        match = k;

        if (stepScan_ == StepScan::firstMatchWins)
            break;
    }

    return match;
}

void TirsalOrvoKnob::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;   // the control's menu, not a position

    const int step = stepAt (e.position.roundToInt());

    // With a single frame there is no step to go to.
    if (step >= 0 && strip_.numFrames > 1)
    {
        setValue ((double) step / (strip_.numFrames - 1) * (getMaximum() - getMinimum()), juce::sendNotificationAsync);
        repaint();
    }

    pressInKnob_ = containsInclusive (knobArea_, e.getPosition());

    if (pressInKnob_)
        juce::Slider::mouseDown (e);
}

void TirsalOrvoKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (pressInKnob_)
        juce::Slider::mouseDrag (e);
}

void TirsalOrvoKnob::mouseUp (const juce::MouseEvent& e)
{
    if (pressInKnob_)
        juce::Slider::mouseUp (e);

    pressInKnob_ = false;
}

// A double-click returns the switch to its reset position wherever a click would
// select: on the knob and on every printed label, also one beyond the knob's art.
void TirsalOrvoKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (containsInclusive (knobArea_, e.getPosition()) || stepAt (e.position.roundToInt()) >= 0)
        juce::Slider::mouseDoubleClick (e);
}

void TirsalOrvoKnob::paint (juce::Graphics& g)
{
    strip_.draw (g, currentFrame(), knobArea_);
}
