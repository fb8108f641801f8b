/*
 * Runs one round of typing a value: open() places the box and focuses the field, Return passes the
 * text to onEnter, and the answer either closes the box or becomes the message paint() shows. The
 * component is reused between rounds, so title_ and problem_ belong to the current one.
 */
#include "widgets/ValueEntry.h"

#include "widgets/ValueReadout.h"

ValueEntry::ValueEntry (juce::Colour background, juce::Colour text, juce::Colour accent)
    : background_ (background), text_ (text), accent_ (accent)
{
    field_.setMultiLine (false);
    field_.setReturnKeyStartsNewLine (false);
    field_.setJustification (juce::Justification::centred);
    field_.setFont (juce::Font (14.0f));
    field_.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xfff3eedf));
    field_.setColour (juce::TextEditor::textColourId, juce::Colour (0xff1c1c1c));
    field_.setColour (juce::TextEditor::highlightColourId, accent.withAlpha (0.5f));
    field_.setColour (juce::TextEditor::focusedOutlineColourId, accent);
    field_.addListener (this);
    addAndMakeVisible (field_);
    setVisible (false);
}

// Does nothing until the entry has a parent, because the box is placed and limited in the parent's
// coordinates.
void ValueEntry::open (const juce::Component& control, const juce::String& title, const juce::String& current)
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    title_ = title;
    problem_.clear();
    setBounds (juce::Rectangle<int> (width, height).withCentre (control.getBounds().getCentre())
                   .constrainedWithin (parent->getLocalBounds().reduced (4)));
    // Visibility comes before grabKeyboardFocus(), because JUCE gives focus only to a component
    // that is showing.
    setVisible (true);
    toFront (false);
    field_.setText (current, juce::dontSendNotification);
    field_.selectAll();
    field_.grabKeyboardFocus();
    repaint();
}

void ValueEntry::close()
{
    problem_.clear();
    setVisible (false);
}

void ValueEntry::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // With no onEnter set, the empty optional counts as accepted and the box closes. An optional
    // holding an empty string keeps it open, but paint() then shows the usual hint.
    const auto why = onEnter != nullptr ? onEnter (field_.getText()) : std::optional<juce::String>();

    if (! why)
    {
        close();
        return;
    }

    problem_ = *why;
    field_.selectAll();
    repaint();
}

void ValueEntry::resized()
{
    // At 230 by 70 the field spans y 22 to 46, between the title (3 to 21) and the message line
    // (48 to 66).
    field_.setBounds (10, 22, getWidth() - 20, 24);
}

void ValueEntry::paint (juce::Graphics& g)
{
    drawFloatingBox (g, getLocalBounds(), background_, accent_, 5.0f, 1.5f);

    g.setColour (text_);
    g.setFont (juce::Font (12.5f, juce::Font::bold));
    g.drawText (title_, 10, 3, getWidth() - 20, 18, juce::Justification::centred, true);

    g.setFont (juce::Font (11.5f));
    g.setColour (problem_.isEmpty() ? text_.withAlpha (0.6f) : accent_);
    g.drawText (problem_.isEmpty() ? juce::String ("Return to set, Escape to leave") : problem_,
                6, 48, getWidth() - 12, 18, juce::Justification::centred, true);
}
