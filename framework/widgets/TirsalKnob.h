#pragma once

#include "widgets/FilmStrip.h"

// A continuous rotary knob drawn from a film strip: the slider's value, range,
// gestures and listeners stay those of juce::Slider. A drag up turns it clockwise,
// the slider's drag sensitivity (250 pixels) covering the range; with Shift or Ctrl
// held it turns ten times finer, taking over from where the knob stands whenever
// the key goes down or up, so it never jumps. Any value above the minimum shows at
// least frame 1 (the frame index rounds up).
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
    double wheelStep() const noexcept            { return wheelStep_; }

    void paint (juce::Graphics&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    static constexpr double fineFactor = 10.0;

private:
    static bool wantsFine (const juce::ModifierKeys& mods) { return mods.isShiftDown() || mods.isCtrlDown(); }

    FilmStrip strip_;
    double wheelStep_ = 0.0;
    double anchorValue_ = 0.0;   // where the knob stood when the drag, or its current speed, began
    float anchorY_ = 0.0f, lastY_ = 0.0f;
    bool fine_ = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalKnob)
};
