#pragma once

#include "widgets/FilmStrip.h"

// A momentary button drawn from a two-frame strip: frame 1 only while it is held.
// Without an image it is an invisible but clickable hot spot.
class Tirsal2StateKickButton : public juce::Button
{
public:
    explicit Tirsal2StateKickButton (const juce::String& name);
    ~Tirsal2StateKickButton() override;

    void setImage (const ArtworkImage& image);
    static int frameFor (bool isButtonDown)      { return isButtonDown ? 1 : 0; }

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    FilmStrip strip_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tirsal2StateKickButton)
};
