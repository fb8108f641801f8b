#pragma once

#include "widgets/FilmStrip.h"

// A continuous rotary knob drawn from a film strip: the slider's value, range,
// dragging and listeners stay those of juce::Slider; only the drawing changes.
// Any value above the minimum shows at least frame 1 (the frame index rounds up).
class TirsalKnob : public juce::Slider
{
public:
    explicit TirsalKnob (const juce::String& name);
    ~TirsalKnob() override;

    void setImage (const ArtworkImage& image, int numFrames);
    int currentFrame() const;

    // How far one notch of the mouse wheel turns the knob, in its 0..1 range (one
    // position, one gain step, half a decibel); 0 keeps JUCE's own amount. A
    // touchpad's fractions of a notch turn it by the same fraction of a step.
    void setWheelStep (double step)              { wheelStep_ = step; }

    void paint (juce::Graphics&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    FilmStrip strip_;
    double wheelStep_ = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalKnob)
};
