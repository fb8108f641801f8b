/*
 * Measures, fits and draws short texts by the height of their capitals. fitFont tests a size with
 * the same string width and capHeight that the drawing functions use to place the text, so fitting
 * and drawing agree. Positions are rounded to whole pixels just before drawing.
 */
#include "TextArt.h"

namespace artwork
{
    float capHeight (const juce::Font& font)
    {
        // DejaVu's capitals are 0.729 em; JUCE's font height is ascent plus descent (1.164 em).
        return font.getHeight() * 0.729f / 1.164f;
    }

    bool fitFont (const juce::Font& face, const juce::String& text, juce::Rectangle<float> box,
                  float maxHeight, float minHeight, juce::Font& fitted)
    {
        // Tries sizes from the top, so the first hit is the largest: 9.5 down to 6.5 makes 13
        // tries. The small tolerance keeps minHeight itself among them despite rounding errors.
        for (float h = maxHeight; h >= minHeight - 0.001f; h -= 0.25f)
        {
            auto f = face.withHeight (h);

            if (f.getStringWidthFloat (text) <= box.getWidth() && capHeight (f) <= box.getHeight())
            {
                fitted = f;
                return true;
            }
        }

        // The font is set on failure too, so a caller may draw with it without looking at the
        // result.
        fitted = face.withHeight (minHeight);
        return false;
    }

    void drawCapsAt (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                     juce::Point<float> centre, juce::Colour ink)
    {
        g.setFont (font);
        g.setColour (ink);
        const float width = font.getStringWidthFloat (text);
        // The y given is the baseline, half a cap height below the centre: at font height 9.5
        // capitals are about 5.95 high, so it lies about 2.97 lower.
        g.drawSingleLineText (text, juce::roundToInt (centre.x - width * 0.5f),
                              juce::roundToInt (centre.y + capHeight (font) * 0.5f));
    }

    void drawCentredCaps (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                          juce::Rectangle<float> box, juce::Colour ink)
    {
        drawCapsAt (g, text, font, box.getCentre(), ink);
    }

    void drawLegend (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                     juce::Rectangle<float> box, juce::Colour ink, juce::Colour relief,
                     juce::Justification justification)
    {
        const float width = font.getStringWidthFloat (text);
        float x = box.getCentreX() - width * 0.5f;

        if (justification.testFlags (juce::Justification::left))
            x = box.getX();
        else if (justification.testFlags (juce::Justification::right))
            x = box.getRight() - width;

        const float baseline = std::round (box.getCentreY() + capHeight (font) * 0.5f);
        x = std::round (x);

        g.setFont (font);
        g.setColour (relief);
        // Relief goes first, one pixel lower, so the ink covers it where they overlap and only its
        // lower edge shows.
        g.drawSingleLineText (text, (int) x, (int) baseline + 1);
        g.setColour (ink);
        g.drawSingleLineText (text, (int) x, (int) baseline);
    }
}
