#pragma once

#include "widgets/FilmStrip.h"

// A handle image moved left and right over the window's background; the value is
// taken as lying in 0..1.
class TirsalHorizontalSlider : public juce::Slider
{
public:
    explicit TirsalHorizontalSlider (const juce::String& name);
    ~TirsalHorizontalSlider() override;

    // The handle is drawn at this size (its own size when 0).
    void setImage (const ArtworkImage& handle, int handleWidth = 0, int handleHeight = 0);
    int handleX() const;

    void paint (juce::Graphics&) override;

private:
    ArtworkImage handle_;
    int handleWidth_ = 0, handleHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalHorizontalSlider)
};
