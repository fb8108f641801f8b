#pragma once

#include "widgets/FilmStrip.h"

// A toggle drawn from a two-frame strip: frame 0 off, frame 1 on. With its
// click-toggles-state setting turned off it shows frame 1 while held instead.
class Tirsal2StateButton : public juce::Button
{
public:
    explicit Tirsal2StateButton (const juce::String& name);
    ~Tirsal2StateButton() override;

    void setImage (const ArtworkImage& image);
    int frameFor (bool isButtonDown) const;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    // A right-click opens the control's menu (its owner's) and switches nothing.
    void mouseDown (const juce::MouseEvent& e) override  { if (! e.mods.isPopupMenu()) juce::Button::mouseDown (e); }
    void mouseUp (const juce::MouseEvent& e) override    { if (! e.mods.isPopupMenu()) juce::Button::mouseUp (e); }

private:
    FilmStrip strip_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tirsal2StateButton)
};
