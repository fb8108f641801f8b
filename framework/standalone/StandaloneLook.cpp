/*
 * Paints the application's own controls and panel cards from a single palette. matching() reads
 * colours and typefaces out of the editor's look and builds a StandaloneLook from them; the
 * constructor keeps its own copies and also registers colours under JUCE's ids, so stock
 * components that look a colour up find it. The draw methods then work from the stored palette and
 * take their text fonts from font(). Title bar buttons get a copy of the palette when they are
 * created, so they hold no reference to the look.
 */
#include "standalone/StandaloneLook.h"

namespace
{
    // A title bar button drawn as a thin glyph in the text colour; the close
    // button turns red under the mouse, the others take the accent.
    class TitleBarButton : public juce::Button
    {
    public:
        // The glyph may use whatever coordinates suit it, since paintButton scales it to the
        // button. The name doubles as the tooltip.
        TitleBarButton (const juce::String& name, juce::Path glyph, const TirsalLookAndFeel::Palette& p, bool isClose)
            : juce::Button (name), glyph_ (std::move (glyph)), palette_ (p), isClose_ (isClose)
        {
            setTooltip (name);
        }

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override
        {
            auto area = getLocalBounds().toFloat().reduced (3.0f, 4.0f);

            if (highlighted || down)
            {
                // The close button has the same solid red for hover and press; the others go from
                // 30% accent on hover to 50% when pressed.
                g.setColour (isClose_ ? juce::Colour (0xffc0392b) : palette_.accent.withAlpha (down ? 0.5f : 0.3f));
                g.fillRoundedRectangle (area, 3.0f);
            }

            // The glyph gets a square of 42% of the shorter side: a 32 by 28 button leaves an area
            // of 26 by 20, so the square is 8.4 wide.
            const auto side = juce::jmin (area.getWidth(), area.getHeight()) * 0.42f;
            const auto box = juce::Rectangle<float> (side, side).withCentre (area.getCentre());
            g.setColour (isClose_ && (highlighted || down) ? juce::Colours::white : palette_.text);
            // The transform moves the path's points before the stroke is made, so the line stays
            // 1.6 thick however much the glyph is scaled. Width and height are fitted separately
            // (false), which needs a glyph whose bounds are not flat.
            g.strokePath (glyph_, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                          glyph_.getTransformToScaleToFit (box, false));
        }

    private:
        juce::Path glyph_;
        TirsalLookAndFeel::Palette palette_;
        bool isClose_;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TitleBarButton)
    };
}

StandaloneLook::StandaloneLook (juce::Typeface::Ptr typeface, juce::Typeface::Ptr boldTypeface, const Palette& p)
    : TirsalLookAndFeel (typeface, boldTypeface, p), palette_ (p), regular_ (typeface), bold_ (boldTypeface)
{
    // drawComboBox and drawToggleButton read palette_ directly, so a later setColour on an id in
    // this table does not change what those two paint.
    const std::pair<int, juce::Colour> colours[] = {
        { juce::ResizableWindow::backgroundColourId, p.panel },
        { juce::DocumentWindow::textColourId, p.text },
        { juce::Label::textColourId, p.text },
        { juce::ToggleButton::textColourId, p.text },
        { juce::ToggleButton::tickColourId, p.accent },
        { juce::ToggleButton::tickDisabledColourId, p.text.withAlpha (0.4f) },
        { juce::TextButton::buttonOnColourId, p.accent },
        { juce::TextButton::textColourOnId, p.fieldText },
        { juce::ComboBox::focusedOutlineColourId, p.accent },
        { juce::ComboBox::buttonColourId, p.field },
        { juce::PopupMenu::backgroundColourId, p.panel.darker (0.15f) },
    };

    for (auto [id, colour] : colours)
        setColour (id, colour);
}

// Builds the look from plain JUCE colour ids, so it accepts whatever look the editor carries. When
// that look is of another class the colours are replaced as a whole by the standard palette, but
// the typefaces still come from the editor's look.
std::unique_ptr<StandaloneLook> StandaloneLook::matching (juce::LookAndFeel& editorLook)
{
    Palette p;
    p.panel = editorLook.findColour (juce::ResizableWindow::backgroundColourId);
    p.text = editorLook.findColour (juce::PopupMenu::textColourId);
    // The accent is taken from the colour of popup menu headers, the place where the editor's look
    // is asked for it.
    p.accent = editorLook.findColour (juce::PopupMenu::headerTextColourId);
    p.highlight = editorLook.findColour (juce::PopupMenu::highlightedBackgroundColourId);
    p.field = editorLook.findColour (juce::TextEditor::backgroundColourId);
    p.fieldText = editorLook.findColour (juce::TextEditor::textColourId);

    // A look that is not ours (no editor of our own) leaves JUCE's grey: the
    // product colours stand in.
    if (dynamic_cast<TirsalLookAndFeel*> (&editorLook) == nullptr)
        p = standardPalette();

    // The height of 14 serves just to ask for a typeface; font() sets the real height each time.
    juce::Font bold (14.0f, juce::Font::bold);
    return std::make_unique<StandaloneLook> (editorLook.getTypefaceForFont (juce::Font (14.0f)),
                                             editorLook.getTypefaceForFont (bold), p);
}

// A bold request without a bold typeface gets the regular one. Without that either, JUCE's default
// font is used, with its own bold style.
juce::Font StandaloneLook::font (float height, bool bold) const
{
    const auto& face = bold && bold_ != nullptr ? bold_ : regular_;

    if (face == nullptr)
        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);

    return juce::Font (face).withHeight (height);
}

void StandaloneLook::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int titleSpaceX, int titleSpaceW, const juce::Image*, bool)
{
    // A title bar with no width or no height has nothing to paint.
    if (w * h == 0)
        return;

    const auto top = palette_.panel.darker (0.35f), bottom = palette_.panel.darker (0.55f);
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, (float) h));
    g.fillAll();

    g.setColour (palette_.accent);
    g.fillRect (0, h - 2, w, 2);

    // The product's name in the middle of the window, whatever the buttons take.
    const auto name = font ((float) h * 0.5f, true);
    // The text is centred on the whole window, then pushed back into the free title space. With w
    // 800, space from 100 and 620 wide, a text of 200 starts at 300. A text of 700 does not fit:
    // the inner jmax keeps the upper limit from falling below the lower one, so it starts at 100
    // and is cut to 620 with an ellipsis.
    const auto textW = name.getStringWidth (window.getName());
    const auto textX = juce::jlimit (titleSpaceX, juce::jmax (titleSpaceX, titleSpaceX + titleSpaceW - textW), (w - textW) / 2);
    g.setFont (name);
    g.setColour (window.isActiveWindow() ? palette_.text : palette_.text.withAlpha (0.7f));
    g.drawText (window.getName(), textX, 0, juce::jmin (textW, titleSpaceW), h - 2, juce::Justification::centredLeft, true);
}

// The window that asks for the button takes ownership of the raw pointer. Types other than close
// and minimise are left to the base look.
juce::Button* StandaloneLook::createDocumentWindowButton (int buttonType)
{
    juce::Path glyph;

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        // Segments of zero thickness collapse to the two diagonals; the stroke in paintButton
        // gives them their width.
        glyph.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, 0.0f);
        glyph.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, 0.0f);
        return new TitleBarButton ("Close", glyph, palette_, true);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        glyph.startNewSubPath (0.0f, 1.0f);
        glyph.lineTo (1.0f, 1.0f);
        glyph.startNewSubPath (0.0f, 0.0f);   // keeps the line at the bottom of the glyph's box
        return new TitleBarButton ("Minimise", glyph, palette_, false);
    }

    return TirsalLookAndFeel::createDocumentWindowButton (buttonType);
}

void StandaloneLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                           bool highlighted, bool down)
{
    // Half a pixel of inset keeps the one-pixel outline, which is centred on the edge, inside the
    // button.
    auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    auto fill = button.getToggleState() ? palette_.accent : backgroundColour;

    // Disabled goes before pressed, and pressed before hovered, so one adjustment at most is
    // applied to the fill.
    if (! button.isEnabled())
        fill = fill.withMultipliedAlpha (0.5f);
    else if (down)
        fill = fill.darker (0.2f);
    else if (highlighted)
        fill = fill.brighter (0.12f);

    g.setColour (fill);
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (highlighted || button.hasKeyboardFocus (false) ? palette_.accent : palette_.panel.darker (0.5f));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
}

juce::Font StandaloneLook::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Small buttons shrink their text: a height of 20 gives 12, while 24 would give 14.4 and is
    // held at 14.
    return font (juce::jmin (14.0f, (float) buttonHeight * 0.6f));
}

juce::Font StandaloneLook::getComboBoxFont (juce::ComboBox& box)
{
    return font (juce::jmin (14.0f, (float) box.getHeight() * 0.6f));
}

juce::Font StandaloneLook::getPopupMenuFont()
{
    return font (14.0f);
}

void StandaloneLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (0.5f);
    g.setColour (box.isEnabled() ? palette_.field : palette_.field.withAlpha (0.35f));
    g.fillRoundedRectangle (area, 3.0f);
    // The argument true counts focus held by a child of the box as well.
    g.setColour (box.hasKeyboardFocus (true) ? palette_.accent : palette_.panel.darker (0.5f));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    if (! box.isEnabled())
        return;

    // A small chevron on the right, in the accent.
    const auto arrow = juce::Rectangle<float> ((float) width - 22.0f, 0.0f, 14.0f, (float) height).withSizeKeepingCentre (9.0f, 5.0f);
    juce::Path chevron;
    // For a box 200 wide and 24 high the chevron runs from x 180.5 to 189.5 and from y 9.5 to
    // 14.5.
    chevron.startNewSubPath (arrow.getX(), arrow.getY());
    chevron.lineTo (arrow.getCentreX(), arrow.getBottom());
    chevron.lineTo (arrow.getRight(), arrow.getY());
    g.setColour (palette_.accent.darker (0.3f));
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void StandaloneLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    // The box leaves at least 2 pixels above and below: a button 24 high gets a side of 16 at y 4,
    // one 14 high a side of 10 at y 2.
    const auto side = juce::jmin (16.0f, (float) button.getHeight() - 4.0f);
    const auto box = juce::Rectangle<float> (2.0f, ((float) button.getHeight() - side) * 0.5f, side, side);

    g.setColour (palette_.field);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (highlighted ? palette_.accent : palette_.panel.darker (0.5f));
    g.drawRoundedRectangle (box, 3.0f, 1.0f);

    if (button.getToggleState())
    {
        juce::Path tick;
        // The points are fractions of the side, so the tick scales with the box. With a side of 16
        // its x positions are 5.52, 8.72 and 14.8.
        tick.startNewSubPath (box.getX() + side * 0.22f, box.getCentreY());
        tick.lineTo (box.getX() + side * 0.42f, box.getBottom() - side * 0.25f);
        tick.lineTo (box.getRight() - side * 0.2f, box.getY() + side * 0.22f);
        g.setColour (palette_.accent.darker (0.35f));
        g.strokePath (tick, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (button.isEnabled() ? palette_.text : palette_.text.withAlpha (0.5f));
    g.setFont (font (14.0f));
    // With a side of 16 the text starts at 26, which is 8 past the box's right edge at 18. A long
    // caption may wrap to two lines.
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().withTrimmedLeft ((int) side + 10),
                      juce::Justification::centredLeft, 2);
}

void StandaloneLook::paintPanelCard (juce::Graphics& g, juce::Rectangle<int> window, juce::Rectangle<float> card) const
{
    // The order matters: the shade lies under the card, and the edge is drawn last so that it
    // closes over the accent line.
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRect (window);
    g.setColour (palette_.panel);
    g.fillRoundedRectangle (card, 6.0f);
    g.setColour (palette_.accent);
    // Inset by the corner radius of 6, so the line does not stick out of the rounded corners.
    g.fillRoundedRectangle (card.withHeight (3.0f).reduced (6.0f, 0.0f), 1.5f);
    g.setColour (palette_.panel.darker (0.6f));
    g.drawRoundedRectangle (card.reduced (0.5f), 6.0f, 1.0f);
}
