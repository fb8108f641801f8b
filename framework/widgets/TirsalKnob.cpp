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

void TirsalKnob::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;   // the control's menu, not a turn

    juce::Slider::mouseDown (e);   // the gesture begins, and Alt+click resets
    anchorValue_ = getValue();
    anchorY_ = lastY_ = e.position.y;
    fine_ = wantsFine (e.mods);
}

void TirsalKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || e.mods.isPopupMenu())
        return;

    // The movement since the last event already goes at the new speed.
    if (const bool fine = wantsFine (e.mods); fine != fine_)
    {
        anchorValue_ = getValue();
        anchorY_ = lastY_;
        fine_ = fine;
    }

    const double pixels = getMouseDragSensitivity() * (fine_ ? fineFactor : 1.0);
    const double value = anchorValue_ + (anchorY_ - e.position.y) * (getMaximum() - getMinimum()) / pixels;
    lastY_ = e.position.y;
    setValue (juce::jlimit (getMinimum(), getMaximum(), value), juce::sendNotificationSync);
}

// JUCE turns a knob by 0.15 of its range per unit the wheel reports, and a notch of
// an X11 mouse wheel reports 50/256 of a unit: scaled so that a notch is one step.
// JUCE still wraps each turn in a change gesture and moves a stepped knob by at
// least one position.
void TirsalKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto scaled = wheel;

    if (wheelStep_ > 0.0)
    {
        constexpr double rangePerUnit = 0.15, unitsPerNotch = 50.0 / 256.0;
        const auto factor = (float) (wheelStep_ / (rangePerUnit * unitsPerNotch));
        scaled.deltaX *= factor;
        scaled.deltaY *= factor;
    }

    juce::Slider::mouseWheelMove (e, scaled);
}
