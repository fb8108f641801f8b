/*
 * Places and draws a short text beside a control: show() measures the text, tries positions around
 * the control inside the parent, then starts the countdown that ends in hide(). A later show()
 * replaces the text, position and countdown of the earlier one. The control is not owned; control_
 * only points to it until hide() clears it.
 */
#include "widgets/ValueReadout.h"

void drawFloatingBox (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour background, juce::Colour frame,
                      float corner, float line)
{
    // The half-pixel inset puts a one-pixel line on pixel centres, so the frame is crisp and stays
    // inside area.
    const auto box = area.toFloat().reduced (0.5f);
    g.setColour (background.withAlpha (0.95f));
    g.fillRoundedRectangle (box, corner);
    g.setColour (frame);
    g.drawRoundedRectangle (box, corner, line);
}

ValueReadout::ValueReadout (juce::Colour background, juce::Colour text, juce::Colour accent)
    : background_ (background), textColour_ (text), accent_ (accent)
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

juce::Font ValueReadout::font() const
{
    return juce::Font (12.5f, juce::Font::bold);
}

void ValueReadout::show (const juce::Component& control, const juce::String& text, int holdMilliseconds)
{
    auto* parent = getParentComponent();

    // Empty text leaves an earlier readout and its countdown as they are.
    if (parent == nullptr || text.isEmpty())
        return;

    text_ = text;
    control_ = &control;

    const int width = juce::roundToInt (font().getStringWidthFloat (text)) + 16;
    const int height = juce::roundToInt (font().getHeight()) + 8;
    const auto area = parent->getLocalBounds().reduced (gap).withTrimmedTop (topMargin - gap);
    const auto c = control.getBounds();

    // Above, below, then to the right or left of the control, kept inside the parent.
    const juce::Rectangle<int> candidates[] {
        { c.getCentreX() - width / 2, c.getY() - gap - height, width, height },
        { c.getCentreX() - width / 2, c.getBottom() + gap, width, height },
        { c.getRight() + gap, c.getCentreY() - height / 2, width, height },
        { c.getX() - gap - width, c.getCentreY() - height / 2, width, height },
    };

    auto chosen = candidates[0].constrainedWithin (area);

    for (const auto& candidate : candidates)
    {
        // Clamping can push a box back over the control, so overlap is tested afterwards. With the
        // control at y 40 and a box 20 high, above gives y 16, which moves to 34 and overlaps, so
        // below is tried. If every place overlaps, the clamped first one stays.
        const auto placed = candidate.constrainedWithin (area);

        if (! placed.intersects (c))
        {
            chosen = placed;
            break;
        }
    }

    setBounds (chosen);
    setVisible (true);
    repaint();

    // Stopping the timer also cancels a countdown from an earlier show(), which would otherwise
    // hide this text.
    if (holdMilliseconds > 0)
        startTimer (holdMilliseconds);
    else
        stopTimer();
}

void ValueReadout::hide()
{
    stopTimer();
    control_ = nullptr;
    setVisible (false);
}

void ValueReadout::paint (juce::Graphics& g)
{
    drawFloatingBox (g, getLocalBounds(), background_, accent_);
    g.setColour (textColour_);
    g.setFont (font());
    g.drawText (text_, getLocalBounds(), juce::Justification::centred, false);
}
