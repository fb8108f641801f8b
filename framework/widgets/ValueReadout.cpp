#include "widgets/ValueReadout.h"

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
    const auto box = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (background_.withAlpha (0.94f));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (accent_);
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setColour (textColour_);
    g.setFont (font());
    g.drawText (text_, getLocalBounds(), juce::Justification::centred, false);
}
