/*
 * Paints the still parts of the editor, the 800 by 300 front panel and the 430 by 240 about card,
 * and leaves the moving controls to be laid over the panel as separate pictures. drawPanel works
 * from the back forwards: metal and bevel first, then screws, title bar and brand block, then the
 * shadows, rings, ticks and text around the controls. Control positions come from the layout,
 * looked up by child name or by walking its children, while the recipe supplies the palette,
 * scales and captions. The functions keep no state between calls, so the result depends on the
 * order of drawing alone.
 */
#include "PanelArt.h"
#include "KnobArt.h"
#include "Materials.h"
#include "StepLabels.h"
#include "TextArt.h"

namespace artwork
{
    namespace
    {
        // The name has to exist in this product's layout, because the pointer is dereferenced
        // straight after a jassert that only debug builds check.
        const layout::Child& child (const Product& product, const char* name)
        {
            const auto* c = product.layout.child (name);
            jassert (c != nullptr);
            return *c;
        }

        // JUCE takes extra kerning as a proportion of the font height, so at height 11 each gap
        // widens by about 1.3 units and at height 8 by about 1.
        juce::Font captionFont (const Fonts& fonts, float height)
        {
            return fonts.condensedBold (height).withExtraKerningFactor (0.12f);
        }

        void drawTitleBar (juce::Graphics& g, const Product& product, const Fonts& fonts)
        {
            const auto& p = product.recipe.palette;
            const auto bar = juce::Rectangle<float> (0.0f, 0.0f, 800.0f, titleBarHeight);
            const auto base = colour (p.titleBar);

            g.setGradientFill (juce::ColourGradient (base.brighter (0.35f), 0.0f, 0.0f, base.darker (0.3f), 0.0f, bar.getBottom(), false));
            g.fillRect (bar);
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.drawHorizontalLine (0, 0.0f, 800.0f);

            // The bar overhangs the panel: a dark lip and a soft shadow on the metal below.
            g.setColour (juce::Colours::black.withAlpha (0.85f));
            g.drawHorizontalLine ((int) titleBarHeight - 1, 0.0f, 800.0f);
            // Rows 32 to 35 get black at alpha 0.16, 0.12, 0.08 and 0.04. The black is
            // translucent, so the metal has to be on the canvas before the title bar is drawn.
            for (int i = 0; i < 4; ++i)
            {
                g.setColour (juce::Colours::black.withAlpha (0.16f - 0.04f * (float) i));
                g.drawHorizontalLine ((int) titleBarHeight + i, 0.0f, 800.0f);
            }

            // Preset display: a recessed, backlit window; the preset name is drawn over it in black.
            const auto& menu = child (product, "presetMenu_");
            const auto window = toRect (menu.bounds);
            // The black backing reaches 2 units past the window and the sunken bevel 3. The lit
            // display goes on last at the exact bounds, since the backing would otherwise cover
            // it.
            g.setColour (juce::Colours::black);
            g.fillRoundedRectangle (window.expanded (2.0f), 3.0f);
            drawBevel (g, window.expanded (3.0f), 4.0f, 1.0f, true, 0.5f);
            const auto lcd = displayColour (product);
            g.setGradientFill (juce::ColourGradient (lcd.brighter (0.12f), window.getX(), window.getY(),
                                                     lcd.darker (0.12f), window.getX(), window.getBottom(), false));
            g.fillRoundedRectangle (window, 1.5f);
            g.setColour (juce::Colours::black.withAlpha (0.25f));
            g.drawHorizontalLine ((int) window.getY(), window.getX() + 1.0f, window.getRight() - 1.0f);

            // Maker's emblem under the about hot spot, product name in the free stretch after the preset keys.
            drawEmblem (g, fonts, toRect (child (product, "aboutShowButton_").bounds), colour (p.accent));

            const auto name = juce::String (product.layout.productName);
            const auto nameFont = fonts.bold (13.0f).withExtraKerningFactor (0.04f);
            const auto nameBox = juce::Rectangle<float> ((float) product.recipe.titleNameX, 0.0f,
                                                         nameFont.getStringWidthFloat (name), titleBarHeight);
            drawLegend (g, name, nameFont, nameBox, juce::Colour (0xffeeeeee), juce::Colours::black);
            g.setColour (colour (p.accent));
            g.fillRect (nameBox.getX(), 22.0f, nameBox.getWidth(), 1.5f);
        }

        void drawScrews (juce::Graphics& g)
        {
            // The centres sit 9 units in from the sides, 10 below the title bar and 9 above the
            // bottom edge. They are plain numbers, so a new panel size or bar height has to be
            // carried over here by hand.
            for (auto c : { juce::Point<float> (9.0f, 42.0f), { 791.0f, 42.0f }, { 9.0f, 291.0f }, { 791.0f, 291.0f } })
            {
                const auto head = juce::Rectangle<float> (7.0f, 7.0f).withCentre (c);
                g.setColour (juce::Colours::black.withAlpha (0.35f));
                g.fillEllipse (head.expanded (1.0f).translated (0.4f, 0.6f));
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe4e4e4), head.getX(), head.getY(),
                                                         juce::Colour (0xff5a5a5a), head.getRight(), head.getBottom(), false));
                g.fillEllipse (head);
                // The slot is built around the origin so that the rotation turns it about its own
                // middle, and the translation then carries it to the screw. In the opposite order
                // it would swing around the panel's corner.
                juce::Path slot;
                slot.addRectangle (-2.6f, -0.55f, 5.2f, 1.1f);
                g.setColour (juce::Colour (0xff303030));
                g.fillPath (slot, juce::AffineTransform::rotation (0.6f).translated (c));
            }
        }

        // A knob's mounting: a shallow recessed ring the knob sits in.
        void drawMountingRing (juce::Graphics& g, juce::Point<float> centre, float radius)
        {
            const auto ring = juce::Rectangle<float> (radius * 2, radius * 2).withCentre (centre);
            g.setColour (juce::Colours::black.withAlpha (0.10f));
            g.fillEllipse (ring);
            // Dark at the top left and light at the bottom right is the reverse of a raised edge,
            // which makes the ring look sunk into the panel.
            g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.45f), ring.getX(), ring.getY(),
                                                     juce::Colours::white.withAlpha (0.5f), ring.getRight(), ring.getBottom(), false));
            g.drawEllipse (ring, 1.0f);
        }

        juce::String scaleText (int value)
        {
            return value > 0 ? "+" + juce::String (value) : juce::String (value);
        }

        // Prints what surrounds a gain knob, not the knob itself. The radius comes from
        // gainKnobRadius, which also sizes the knob picture, so the ticks follow its rim as long
        // as the child's bounds and the picture's frame have the same size.
        void drawScale (juce::Graphics& g, const Product& product, const Fonts& fonts, const Scale& scale)
        {
            const auto& p = product.recipe.palette;
            const auto& knob = child (product, scale.child);
            const auto bounds = toRect (knob.bounds);
            const auto centre = bounds.getCentre();
            const float radius = gainKnobRadius (bounds.getWidth(), bounds.getHeight());
            const auto ink = colour (p.legend), relief = colour (p.legendRelief);
            // Values become 0..1 by their distance from the minimum: on a scale from -12 to 12,
            // -12 gives 0, 0 gives 0.5 and 12 gives 1. The maximum must lie above the minimum, and
            // both steps must be positive for the loops to advance.
            const float span = (float) (scale.maximum - scale.minimum);

            drawRoundShadow (g, centre, radius, radius * 0.16f, 0.5f);
            drawMountingRing (g, centre, radius + 2.0f);

            for (int v = scale.minimum; v <= scale.maximum; v += scale.tickStep)
            {
                // Counting from the minimum keeps the long ticks in step with the label loop. From
                // -12 with a label step of 6 they fall on -12, -6, 0, 6 and 12, provided the tick
                // step divides 6; with a tick step of 4, the label at -6 would have no tick.
                const bool major = (v - scale.minimum) % scale.labelStep == 0;
                const float a = knobAngle ((float) (v - scale.minimum) / span);
                const float from = radius + 4.0f, to = radius + (major ? 8.0f : 6.5f);
                // The relief copy goes down first, 0.8 units lower, and the ink is drawn over it,
                // so that a thin edge shows below the mark.
                g.setColour (relief);
                g.drawLine ({ along (centre, a, from).translated (0.0f, 0.8f), along (centre, a, to).translated (0.0f, 0.8f) }, major ? 1.2f : 0.9f);
                g.setColour (ink);
                g.drawLine ({ along (centre, a, from), along (centre, a, to) }, major ? 1.2f : 0.9f);
            }

            const auto font = fonts.condensedBold (9.0f);

            for (int v = scale.minimum; v <= scale.maximum; v += scale.labelStep)
            {
                const float a = knobAngle ((float) (v - scale.minimum) / span);
                const auto text = scaleText (v);
                // With a radius of 20, a text 12 wide and 6 high gets a reach of 36 at a quarter
                // turn, so it begins at 30, 2 units beyond the end of a long tick at 28. At angle
                // 0 the height counts instead and the reach is 33.
                const float w = font.getStringWidthFloat (text), h = capHeight (font);
                // Far enough out that the text's nearest corner clears the tick ends.
                const float reach = radius + 10.0f + 0.5f * std::abs (std::sin (a)) * w + 0.5f * std::abs (std::cos (a)) * h;
                drawLegend (g, text, font, juce::Rectangle<float> (w + 2.0f, h).withCentre (along (centre, a, reach)), ink, relief);
            }

            if (scale.unit != nullptr)
            {
                const auto unitFont = fonts.condensed (8.5f);
                drawLegend (g, scale.unit, unitFont, juce::Rectangle<float> (20.0f, capHeight (unitFont))
                                                          .withCentre ({ centre.x, centre.y + radius + 8.0f }), ink, relief);
            }
        }

        void drawStepLabels (juce::Graphics& g, const Product& product, const Fonts& fonts, const layout::Child& stepped,
                             float selectorRadiusValue)
        {
            const auto& p = product.recipe.palette;
            const auto ink = colour (p.legend), relief = colour (p.legendRelief);
            const auto centre = selectorCentre (stepped);

            drawRoundShadow (g, centre, selectorRadiusValue, selectorRadiusValue * 0.16f, 0.5f);
            drawMountingRing (g, centre, selectorRadiusValue + 1.5f);

            const auto labels = stepLabels (product, stepped, fonts);

            // The index k is the step number. The selector's frames take their angle from the same
            // selectorAngle function, so a dot lines up with the frame of its step.
            for (size_t k = 0; k < labels.labels.size(); ++k)
            {
                const auto& label = labels.labels[k];
                drawLegend (g, label.text, label.font, label.area, ink, relief);

                // An index dot between the selector and its label.
                const float a = selectorAngle (stepped, (int) k);
                // At 3.5 units past the rim, a dot of radius 1 covers 2.5 to 4.5, just outside the
                // mounting ring, whose line ends at 2.
                const auto dot = along (centre, a, selectorRadiusValue + 3.5f);
                g.setColour (ink);
                g.fillEllipse (juce::Rectangle<float> (2.0f, 2.0f).withCentre (dot));
            }
        }

        void drawCaption (juce::Graphics& g, const Product& product, const Fonts& fonts, const Caption& caption)
        {
            const auto& p = product.recipe.palette;
            const auto ink = colour (p.legend), relief = colour (p.legendRelief);
            const auto& c = child (product, caption.child);
            // A stepped knob's knob area can be just a part of its bounds, so the middle of the
            // bounds need not be the selector's axis.
            const float centreX = c.widget == layout::Widget::steppedKnob ? selectorCentre (c).x : toRect (c.bounds).getCentreX();

            const auto font = captionFont (fonts, 11.0f);
            const float w = font.getStringWidthFloat (caption.text), h = capHeight (font);
            // Capitals fill the cap height, so a box that ends at baselineY rests them on the
            // baseline: with baselineY 100 and a cap height of 8 it runs from 92 to 100.
            const auto box = juce::Rectangle<float> (centreX - w * 0.5f, (float) caption.baselineY - h, w, h);
            drawLegend (g, caption.text, font, box, ink, relief);

            // The unit the step labels leave out hangs to the right of the caption.
            if (c.widget == layout::Widget::steppedKnob)
            {
                const auto unit = stepLabels (product, c, fonts).unit;

                if (unit.isNotEmpty())
                {
                    const auto unitFont = fonts.condensed (9.0f);
                    const auto unitBox = juce::Rectangle<float> (box.getRight() + 4.0f, box.getY(),
                                                                 unitFont.getStringWidthFloat (unit), h);
                    drawLegend (g, unit, unitFont, unitBox.withY (box.getBottom() - capHeight (unitFont)), ink.withAlpha (0.8f), relief,
                                juce::Justification::left);
                }
            }
        }

        void drawToggleLegend (juce::Graphics& g, const Product& product, const Fonts& fonts, const ToggleLegend& legend)
        {
            const auto& p = product.recipe.palette;
            const auto ink = colour (p.legend), relief = colour (p.legendRelief);
            const auto bounds = toRect (child (product, legend.child).bounds);
            const auto font = fonts.condensedBold (8.5f);
            const float h = capHeight (font);

            // The x of this row is a placeholder that withRightX and withX replace. For a switch
            // from x = 100 to 130, the off row ends at 97 and the on row starts at 133.
            const auto row = juce::Rectangle<float> (60.0f, h).withCentre ({ 0.0f, bounds.getCentreY() });
            drawLegend (g, legend.offText, font, row.withRightX (bounds.getX() - 3.0f), ink, relief, juce::Justification::right);
            drawLegend (g, legend.onText, font, row.withX (bounds.getRight() + 3.0f), ink, relief, juce::Justification::left);
        }

        void drawBrandBlock (juce::Graphics& g, const Product& product, const Fonts& fonts)
        {
            const auto& p = product.recipe.palette;
            const auto ink = colour (p.legend), relief = colour (p.legendRelief);
            const auto word = fonts.bold (19.0f).withExtraKerningFactor (0.02f);
            drawLegend (g, "Tirsal", word, { 18.0f, 46.0f, 120.0f, capHeight (word) }, ink, relief, juce::Justification::left);
            const auto tag = captionFont (fonts, 8.0f);
            drawLegend (g, product.recipe.tagline, tag, { 18.0f, 66.0f, 150.0f, capHeight (tag) }, ink.withAlpha (0.85f), relief,
                        juce::Justification::left);
            // The rule covers 62 to 63.5 and the tagline box starts at 66, so a larger word font
            // means moving both.
            g.setColour (colour (p.accent));
            g.fillRect (18.0f, 62.0f, 22.0f, 1.5f);
        }
    }

    juce::Colour displayColour (const Product& product)
    {
        // Goes 62% of the way from the accent to a warm off-white, so a hint of the product's
        // colour remains: an accent channel of 100 against 251 ends near 194.
        return colour (product.recipe.palette.accent).interpolatedWith (juce::Colour (0xfffbf7ec), 0.62f);
    }

    void drawEmblem (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> box, juce::Colour accent)
    {
        // The half unit margin leaves room for the outline, whose 0.8 stroke reaches 0.4 beyond
        // the badge. Corner radii, letter and foot bar are fractions of the badge, so one drawing
        // serves both the title bar and the larger about card.
        const auto badge = box.reduced (0.5f);
        g.setGradientFill (juce::ColourGradient (accent.brighter (0.25f), badge.getX(), badge.getY(),
                                                 accent.darker (0.5f), badge.getRight(), badge.getBottom(), false));
        g.fillRoundedRectangle (badge, badge.getWidth() * 0.22f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawRoundedRectangle (badge, badge.getWidth() * 0.22f, 0.8f);
        drawBevel (g, badge.reduced (0.6f), badge.getWidth() * 0.2f, 0.8f, false, 0.8f);

        // Monogram: a T whose stem ends in a small s-curve, printed dark on the badge.
        const auto font = fonts.bold (badge.getHeight() * 0.95f);
        drawCentredCaps (g, "T", font, badge.translated (0.0f, 0.3f), juce::Colour (0xff1a1a1a));
        g.setColour (juce::Colour (0xff1a1a1a));
        // On a badge 12 high, 7% would be 0.84, so the lower limit of 1 unit takes over; at 55
        // high the bar is 3.85 thick.
        g.fillRect (badge.getX() + badge.getWidth() * 0.2f, badge.getBottom() - badge.getHeight() * 0.2f,
                    badge.getWidth() * 0.6f, juce::jmax (1.0f, badge.getHeight() * 0.07f));
    }

    void drawPanel (juce::Graphics& g, const Product& product, const Fonts& fonts, int scale)
    {
        const auto& p = product.recipe.palette;
        const auto panel = juce::Rectangle<float> (0.0f, 0.0f, 800.0f, 300.0f);

        fillBrushedMetal (g, panel, colour (p.panelLight), colour (p.panelDark), 0.05f, scale, 0x0a7e5u);
        drawBevel (g, panel.withTrimmedTop (titleBarHeight), 0.0f, 1.5f, false, 0.9f);
        drawScrews (g);
        drawTitleBar (g, product, fonts);
        drawBrandBlock (g, product, fonts);

        const float radius = selectorRadius (product, fonts);

        // Selectors are found by walking the layout, whereas scales, captions and toggle legends
        // are listed in the recipe and name their child. A new stepped knob gets its labels
        // without a recipe entry, but its caption needs one.
        for (const auto& c : product.layout.children)
            if (c.widget == layout::Widget::steppedKnob)
                drawStepLabels (g, product, fonts, c, radius);

        for (const auto& s : product.recipe.scales)
            drawScale (g, product, fonts, s);

        for (const auto& c : product.recipe.captions)
            drawCaption (g, product, fonts, c);

        for (const auto& t : product.recipe.toggleLegends)
            drawToggleLegend (g, product, fonts, t);
    }

    void drawAbout (juce::Graphics& g, const Product& product, const Fonts& fonts, int scale)
    {
        const auto& p = product.recipe.palette;
        const auto card = juce::Rectangle<float> (0.0f, 0.0f, 430.0f, 240.0f);
        const auto accent = colour (p.accent);

        fillBrushedMetal (g, card, juce::Colour (0xfff4f2ee), juce::Colour (0xffd9d6cf), 0.03f, scale, 0xab0u);

        // A dark foot strip carries the copyright; the version strip at the top stays light and calm.
        const auto foot = card.withTop (206.0f);
        g.setGradientFill (juce::ColourGradient (colour (p.titleBar).brighter (0.3f), 0.0f, foot.getY(),
                                                 colour (p.titleBar), 0.0f, foot.getBottom(), false));
        g.fillRect (foot);
        g.setColour (accent);
        g.fillRect (foot.withHeight (2.0f));

        drawEmblem (g, fonts, { 32.0f, 62.0f, 56.0f, 56.0f }, accent);

        const auto ink = juce::Colour (0xff2a2a2a);
        const auto word = fonts.bold (40.0f);
        drawLegend (g, "Tirsal", word, { 104.0f, 64.0f, 300.0f, capHeight (word) }, ink, juce::Colours::white,
                    juce::Justification::left);
        const auto nameFont = fonts.bold (22.0f).withExtraKerningFactor (0.05f);
        drawLegend (g, product.layout.productName, nameFont, { 106.0f, 108.0f, 300.0f, capHeight (nameFont) },
                    accent.darker (0.55f), juce::Colours::white, juce::Justification::left);
        const auto tagFont = captionFont (fonts, 11.0f);
        drawLegend (g, product.recipe.tagline, tagFont, { 106.0f, 138.0f, 300.0f, capHeight (tagFont) },
                    juce::Colour (0xff555555), juce::Colours::white, juce::Justification::left);
        const auto lineFont = fonts.sans (10.0f);
        drawLegend (g, "Precision analogue-modelled equalization", lineFont, { 106.0f, 160.0f, 300.0f, capHeight (lineFont) },
                    juce::Colour (0xff555555), juce::Colours::white, juce::Justification::left);

        const auto copyFont = fonts.sans (10.0f);
        drawLegend (g, juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 Tirsal, Inc.  All rights reserved.")), copyFont,
                    foot.withTrimmedTop (2.0f).reduced (24.0f, 0.0f).withSizeKeepingCentre (382.0f, capHeight (copyFont)),
                    juce::Colour (0xffd8d8d8), juce::Colours::black, juce::Justification::left);
    }
}
