#pragma once

#include "widgets/TirsalKnob.h"

// A stepped rotary selector: the strip shows one frame per position inside the
// knob area, and the printed position labels around it are clickable step areas.
// A press on a label selects its position (listeners hear of it from the message
// loop); only a press inside the knob area starts a drag. A double-click on either
// resets the switch.
class TirsalOrvoKnob : public TirsalKnob
{
public:
    // Which area wins when a press lies in more than one.
    enum class StepScan { lastMatchWins, firstMatchWins };

    explicit TirsalOrvoKnob (const juce::String& name);
    ~TirsalOrvoKnob() override;

    void setImage (const ArtworkImage& image, int numFrames, int x, int y, int w, int h);

    // Areas select steps 0, 1, 2 … in the order they are added; an index above the
    // frame count is refused.
    void addStepArea (int index, int x, int y, int w, int h);

    void setStepScan (StepScan scan)             { stepScan_ = scan; }
    juce::Rectangle<int> knobArea() const        { return knobArea_; }
    int currentFrame() const;

    // The step a press at this point would select, or -1.
    int stepAt (juce::Point<int>) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    FilmStrip strip_;
    juce::Array<juce::Rectangle<int>> stepAreas_;
    juce::Rectangle<int> knobArea_;
    StepScan stepScan_ = StepScan::lastMatchWins;
    bool pressInKnob_ = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalOrvoKnob)
};
