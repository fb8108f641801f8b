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

    void paint (juce::Graphics&) override;

private:
    FilmStrip strip_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalKnob)
};
