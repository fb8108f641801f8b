/*
 * Draws single frames of buttons and switches in layers, from the shadow and body up to the
 * caption, symbol or grip, so the order of the calls decides what covers what. The title, channel,
 * power and dialog keys share one key cap routine and put their legend on top of it; the latch
 * button and slide switch build their own shapes. Nothing is kept between calls: the state to show
 * comes in as a bool, and position and size derive from the given area, with fixed margins in
 * pixels. The graphics context is left with the last colour set.
 */
#include "ButtonArt.h"
#include "Materials.h"
#include "TextArt.h"

namespace artwork
{
    namespace
    {
        // A raised (or, pressed, sunken) rounded key cap lit from the top left.
        void drawKeyCap (juce::Graphics& g, juce::Rectangle<float> cap, float corner, juce::Colour base, bool pressed)
        {
            // The shadow goes down first so that the cap covers its inner part. A pressed cap
            // casts none, which makes it look level with its surroundings.
            if (! pressed)
                drawBoxShadow (g, cap, corner, 1.6f, 0.8f);

            // Released, the cap runs from lighter than the base to darker, top to bottom. Pressed,
            // the upper edge is the darkest part, as if shaded by the rim of a hollow.
            const auto top = pressed ? base.darker (0.35f) : base.brighter (0.25f);
            const auto bottom = pressed ? base.darker (0.05f) : base.darker (0.3f);
            g.setGradientFill (juce::ColourGradient (top, cap.getX(), cap.getY(), bottom, cap.getX(), cap.getBottom(), false));
            g.fillRoundedRectangle (cap, corner);
            drawBevel (g, cap, corner, 1.0f, pressed, 0.8f);
            g.setColour (juce::Colours::black.withAlpha (0.8f));
            // The outline is centred half a pixel outside the cap, so a stroke one pixel wide
            // starts at the cap's edge and leaves the bevel uncovered. Its corner radius grows by
            // the same half pixel to stay parallel.
            g.drawRoundedRectangle (cap.expanded (0.5f), corner + 0.5f, 1.0f);
        }

        void drawGlyph (juce::Graphics& g, Glyph glyph, juce::Rectangle<float> box, juce::Colour ink)
        {
            const auto c = box.getCentre();
            // Every glyph scales from half the shorter side of its box: a box of 12 by 10 gives s
            // = 5, the same as one of 10 by 10, so an arrow has one size with or without a caption
            // beside it.
            const float s = juce::jmin (box.getWidth(), box.getHeight()) * 0.5f;
            juce::Path p;

            switch (glyph)
            {
                case Glyph::arrowLeft:
                    p.addTriangle (c.x - s * 0.55f, c.y, c.x + s * 0.4f, c.y - s * 0.6f, c.x + s * 0.4f, c.y + s * 0.6f);
                    break;
                case Glyph::arrowRight:
                    p.addTriangle (c.x + s * 0.55f, c.y, c.x - s * 0.4f, c.y - s * 0.6f, c.x - s * 0.4f, c.y + s * 0.6f);
                    break;
                case Glyph::menu:
                    // Three bars 1.2 pixels thick, the middle one centred on the box; subtracting
                    // 0.6 turns a bar's centre line into its top edge. With s = 5 the bars are
                    // 2.75 pixels apart.
                    for (int i = -1; i <= 1; ++i)
                        p.addRoundedRectangle (c.x - s * 0.7f, c.y + (float) i * s * 0.55f - 0.6f, s * 1.4f, 1.2f, 0.5f);
                    break;
                case Glyph::power:
                {
                    juce::Path arc;
                    // Angles run clockwise from twelve o'clock, so starting at 0.6 and ending 0.6
                    // short of a full turn leaves a gap at the top, which the upright line below
                    // fills.
                    arc.addCentredArc (c.x, c.y, s * 0.72f, s * 0.72f, 0.0f, 0.6f, juce::MathConstants<float>::twoPi - 0.6f, true);
                    g.setColour (ink);
                    g.strokePath (arc, juce::PathStrokeType (s * 0.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                    g.drawLine (c.x, c.y - s * 0.95f, c.x, c.y - s * 0.15f, s * 0.2f);
                    // This glyph is stroked rather than filled, so it returns before the shared
                    // fill at the end, which serves the arrows and the menu bars.
                    return;
                }
                case Glyph::none:
                    return;
            }

            g.setColour (ink);
            g.fillPath (p);
        }
    }

    void drawTitleKey (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> area, const juce::String& caption,
                       Glyph glyph, bool pressed, const KeyStyle& style)
    {
        const auto cap = area.reduced (4.0f, 6.0f).translated (0.0f, pressed ? 0.6f : 0.0f);
        drawKeyCap (g, cap, 3.0f, style.cap, pressed);

        const auto ink = pressed ? style.litInk : style.ink;
        auto content = cap.reduced (5.0f, 0.0f);

        if (glyph != Glyph::none && caption.isNotEmpty())
        {
            // Taking the glyph's strip and a gap of 3 off the left means the caption is later
            // fitted to and centred in what remains: a content width of 62 leaves 47.
            drawGlyph (g, glyph, content.removeFromLeft (12.0f).withSizeKeepingCentre (12.0f, 10.0f), ink);
            content.removeFromLeft (3.0f);
        }
        else if (glyph != Glyph::none)
        {
            drawGlyph (g, glyph, content.withSizeKeepingCentre (10.0f, 10.0f), ink);
        }

        if (caption.isNotEmpty())
        {
            juce::Font font;
            fitFont (fonts.condensedBold (11.0f), caption, content, 11.0f, 7.0f, font);
            drawCentredCaps (g, caption, font, content, ink);
        }
    }

    void drawChannelKey (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> area, bool channelB,
                         const KeyStyle& style)
    {
        const auto cap = area.reduced (1.0f, 1.5f);
        drawKeyCap (g, cap, 3.0f, style.cap, false);

        // Both letters printed, the active one lit, like a backlit legend.
        auto left = cap.withWidth (cap.getWidth() * 0.5f), right = left.withX (left.getRight());
        const auto font = fonts.bold (11.5f);
        // Each letter is moved one pixel towards the divider, away from the rounded ends of the
        // cap.
        drawCentredCaps (g, "A", font, left.translated (1.0f, 0.0f), channelB ? style.ink.withAlpha (0.45f) : style.litInk);
        drawCentredCaps (g, "B", font, right.translated (-1.0f, 0.0f), channelB ? style.litInk : style.ink.withAlpha (0.45f));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // The vertical line takes a whole pixel column, hence the rounding of the centre.
        g.drawVerticalLine (juce::roundToInt (cap.getCentreX()), cap.getY() + 4.0f, cap.getBottom() - 4.0f);
    }

    void drawPowerKey (juce::Graphics& g, juce::Rectangle<float> area, bool on, const KeyStyle& style)
    {
        const auto cap = area.reduced (9.0f, 5.0f);
        drawKeyCap (g, cap, 4.0f, style.cap, false);

        const auto symbol = cap.withSizeKeepingCentre (14.0f, 14.0f);

        if (on)
            for (int i = 3; i >= 1; --i)
            {
                // The discs, 26, 22 and 18 pixels across, overlap, so their faint alpha adds up to
                // a glow of about 20 % in the middle and 7 % at the rim. They must precede the
                // symbol, which would otherwise be tinted.
                g.setColour (style.litInk.withAlpha (0.07f));
                g.fillEllipse (symbol.expanded (2.0f * (float) i));
            }

        drawGlyph (g, Glyph::power, symbol, on ? style.litInk : style.ink.withAlpha (0.55f));
    }

    void drawLatchButton (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> area, const juce::String& symbol,
                          bool on, juce::Colour cap, juce::Colour ink, juce::Colour led)
    {
        // The shorter side sets the diameter, keeping the button round in any area: 24 by 30 gives
        // a bezel of 20, with a cap of 16 when off and 14.8 when on.
        const float d = juce::jmin (area.getWidth(), area.getHeight()) - 4.0f;
        const auto centre = area.getCentre();
        const auto bezel = juce::Rectangle<float> (d, d).withCentre (centre);

        // A recessed bezel ring, then the cap; an engaged cap sits deeper.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.7f), bezel.getX(), bezel.getY(),
                                                 juce::Colours::white.withAlpha (0.45f), bezel.getRight(), bezel.getBottom(), false));
        g.fillEllipse (bezel);

        const auto face = bezel.reduced (on ? 2.6f : 2.0f).translated (0.0f, on ? 0.4f : 0.0f);
        if (! on)
            drawRoundShadow (g, face.getCentre(), face.getWidth() * 0.5f, 1.2f, 0.6f);

        g.setGradientFill (juce::ColourGradient (cap.brighter (on ? 0.05f : 0.3f), face.getX(), face.getY(),
                                                 cap.darker (on ? 0.2f : 0.5f), face.getRight(), face.getBottom(), false));
        g.fillEllipse (face);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawEllipse (face, 0.7f);

        // A lit ring inside the cap shows the engaged state from across the room.
        g.setColour (on ? led : juce::Colours::black.withAlpha (0.35f));
        g.drawEllipse (face.reduced (2.2f), on ? 1.4f : 1.0f);

        if (on)
        {
            g.setColour (led.withAlpha (0.18f));
            g.fillEllipse (face.reduced (2.2f));
        }

        // The symbol's size follows the cap, so it shrinks slightly with it when engaged.
        drawCentredCaps (g, symbol, fonts.bold (face.getHeight() * 0.62f), face, on ? led.brighter (0.6f) : ink);
    }

    void drawSlideSwitch (juce::Graphics& g, juce::Rectangle<float> area, bool on, juce::Colour lever, juce::Colour led)
    {
        const auto slot = area.reduced (1.0f, 2.5f);
        g.setColour (juce::Colour (0xff0c0c0d));
        g.fillRoundedRectangle (slot, slot.getHeight() * 0.5f);
        // Growing the radius along with the rectangle keeps the sunken rim parallel to the slot's
        // round ends.
        drawBevel (g, slot.expanded (1.0f), slot.getHeight() * 0.5f + 1.0f, 1.0f, true, 0.9f);

        // The lamp in the free half of the slot shows which side is selected.
        const float lampX = on ? slot.getX() + slot.getHeight() * 0.75f : slot.getRight() - slot.getHeight() * 0.75f;
        // The lamp is drawn before the lever, so in a slot that is short for its height the lever
        // would cover it.
        drawLed (g, { lampX, slot.getCentreY() }, 2.0f, led, on);

        // The lever takes 52 % of the slot, 1.2 pixels from its end. For a slot from 1 to 39 it
        // spans 2.2 to 21.96 when off and 18.04 to 37.8 when on.
        auto knob = slot.reduced (1.2f).withWidth (slot.getWidth() * 0.52f);
        if (on)
            knob.setX (slot.getRight() - 1.2f - knob.getWidth());

        drawBoxShadow (g, knob, 2.5f, 1.2f, 0.7f);
        g.setGradientFill (juce::ColourGradient (lever.brighter (0.45f), knob.getX(), knob.getY(),
                                                 lever.darker (0.45f), knob.getX(), knob.getBottom(), false));
        g.fillRoundedRectangle (knob, 2.5f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawRoundedRectangle (knob, 2.5f, 0.7f);

        // Grip ridges across the lever.
        for (int i = -1; i <= 1; ++i)
        {
            const float x = knob.getCentreX() + (float) i * 2.5f;
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            // Dark line to the right, light line to the left: each pair reads as a ridge lit from
            // the left.
            g.drawLine (x + 0.5f, knob.getY() + 2.5f, x + 0.5f, knob.getBottom() - 2.5f, 0.7f);
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            g.drawLine (x - 0.3f, knob.getY() + 2.5f, x - 0.3f, knob.getBottom() - 2.5f, 0.6f);
        }
    }

    void drawDialogKey (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> area, const juce::String& caption,
                        bool pressed)
    {
        const auto cap = area.reduced (5.0f, 4.0f).translated (0.0f, pressed ? 0.7f : 0.0f);
        drawKeyCap (g, cap, 4.0f, juce::Colour (pressed ? 0xffa9acb0 : 0xffd6d8db), pressed);
        juce::Font font;
        // The caption is fitted to a width 6 pixels narrower on each side but centred in the whole
        // cap; both share a centre, so the margin stays even.
        fitFont (fonts.condensedBold (12.0f), caption, cap.reduced (6.0f, 0.0f), 12.0f, 8.0f, font);
        drawCentredCaps (g, caption, font, cap, juce::Colour (pressed ? 0xff101112 : 0xff25272a));
    }
}
