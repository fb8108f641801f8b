#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The box the editor's floating helpers (readout, value field) stand in: the
// panel's colour, nearly opaque, framed in the product's accent.
void drawFloatingBox (juce::Graphics&, juce::Rectangle<int> area, juce::Colour background, juce::Colour frame,
                      float corner = 4.0f, float line = 1.0f);

// A small label that tells a control's value beside it, in the panel's colours:
// above the control where its parent has room, else below, else beside it, never
// over it. It hides itself holdMilliseconds after it was last shown (0: it stays
// until hidden), and never takes a click.
class ValueReadout : public juce::Component,
                     private juce::Timer
{
public:
    ValueReadout (juce::Colour background, juce::Colour text, juce::Colour accent);

    // Shows text beside control, which must share the readout's parent.
    void show (const juce::Component& control, const juce::String& text, int holdMilliseconds = 1000);
    void hide();

    const juce::String& text() const noexcept            { return text_; }
    const juce::Component* control() const noexcept      { return control_; }

    void paint (juce::Graphics&) override;

    // The space kept free at the top of the parent (a title bar) and around the readout.
    static constexpr int topMargin = 34, gap = 4;

private:
    void timerCallback() override                        { hide(); }
    juce::Font font() const;

    const juce::Colour background_, textColour_, accent_;
    juce::String text_;
    const juce::Component* control_ = nullptr;
};
