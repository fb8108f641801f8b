#pragma once

#include "widgets/FilmStrip.h"

// A multi-position switch whose strip runs from the top position down: the
// maximum value shows frame 0, the minimum the last frame.
class TirsalVerticalSwitch : public juce::Slider
{
public:
    explicit TirsalVerticalSwitch (const juce::String& name);
    ~TirsalVerticalSwitch() override;

    void setImage (const ArtworkImage& image, int numFrames);
    int currentFrame() const;

    void paint (juce::Graphics&) override;

private:
    FilmStrip strip_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalVerticalSwitch)
};
