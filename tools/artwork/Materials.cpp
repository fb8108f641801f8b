/*
 * Supplies the shared surface effects: metal grain, bevels, shadows and lamps. The drawing
 * functions work in the caller's coordinates and leave their last colour or gradient set, so
 * callers must choose their own fill afterwards. Shadows and glows are soft because translucent
 * shapes of shrinking size are stacked, not blurred. They have to be drawn before the object that
 * sits on them.
 */
#include "Materials.h"

#include <vector>

namespace artwork
{
    juce::Colour colour (std::uint32_t argb) { return juce::Colour ((juce::uint32) argb); }

    // The scale should match the enlargement already set on g, so that one grain dot lands on one
    // output pixel; otherwise the grain is resampled.
    void fillBrushedMetal (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour light, juce::Colour dark,
                           float grainStrength, int scale, std::uint32_t seed)
    {
        g.setGradientFill (juce::ColourGradient (light, area.getX(), area.getY(),
                                                 dark, area.getRight(), area.getBottom(), false));
        g.fillRect (area);

        // Grain: each device row is a slow random walk along x, with its own brightness,
        // so long streaks appear without any visible repeat.
        const int w = juce::roundToInt (area.getWidth() * (float) scale);
        const int h = juce::roundToInt (area.getHeight() * (float) scale);

        // An area that rounds to no pixels keeps its gradient and skips the grain, as there is no
        // image to create.
        if (w <= 0 || h <= 0)
            return;

        juce::Image grain (juce::Image::ARGB, w, h, true);
        Noise noise (seed);
        {
            // The pixel access ends with this block, before the image is drawn, so that the writes
            // are complete by then.
            juce::Image::BitmapData pixels (grain, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < h; ++y)
            {
                const float rowLevel = noise.signedUnit() * 0.55f;
                float walk = noise.signedUnit();

                for (int x = 0; x < w; ++x)
                {
                    // Each step keeps 96% of the old value and adds 12% of the new noise: from
                    // 0.5, a noise of 1 gives 0.60 and -1 gives 0.36. The pull towards zero stops
                    // the walk from drifting away.
                    walk = walk * 0.96f + noise.signedUnit() * 0.04f * 3.0f;
                    // Row level and walk can add up to more than 1, so the sum is limited before
                    // it becomes an opacity.
                    const float v = juce::jlimit (-1.0f, 1.0f, rowLevel + walk * 0.6f);
                    // The size of v sets the opacity and its sign the tone: v = -0.5 at strength
                    // 0.03 gives 3.8, cut to 3, in black.
                    const auto alpha = (juce::uint8) juce::jlimit (0, 255, (int) (std::abs (v) * grainStrength * 255.0f));
                    pixels.setPixelColour (x, y, (v > 0 ? juce::Colours::white : juce::Colours::black).withAlpha (alpha));
                }
            }
        }

        g.setOpacity (1.0f);
        // Shrinks the grain back to the caller's units: 200 units at scale 2 make 400 dots, drawn
        // 200 wide. Moving it after the scaling keeps the area's offset from shrinking too.
        g.drawImageTransformed (grain, juce::AffineTransform::scale (1.0f / (float) scale)
                                           .translated (area.getX(), area.getY()));
    }

    void drawSpunGrain (juce::Graphics& g, juce::Point<float> centre, float radius, float strength)
    {
        // The constant seed restarts the same rings on every call, so the grain stays still from
        // frame to frame while a knob's pointer turns.
        Noise noise (0x51a7u);

        // Rings 0.5 thick every 0.7 leave thin gaps that show the face beneath. A radius of 1 or
        // less draws nothing.
        for (float r = radius; r > 1.0f; r -= 0.7f)
        {
            const float v = noise.signedUnit();
            g.setColour ((v > 0 ? juce::Colours::white : juce::Colours::black).withAlpha (std::abs (v) * strength));
            g.drawEllipse (juce::Rectangle<float> (r * 2, r * 2).withCentre (centre), 0.5f);
        }
    }

    void drawBevel (juce::Graphics& g, juce::Rectangle<float> area, float corner, float width, bool sunken,
                    float strength)
    {
        const auto hi = juce::Colours::white.withAlpha (0.55f * strength);
        const auto lo = juce::Colours::black.withAlpha (0.55f * strength);
        // A stroke is centred on its path, so moving in by half the width keeps it inside the
        // area: a width of 2 on an edge at 0 covers 0 to 2.
        const auto outline = area.reduced (width * 0.5f);

        // Top-left edge in one tone, bottom-right in the other, blended along the diagonal.
        juce::ColourGradient edge (sunken ? lo : hi, outline.getX(), outline.getY(),
                                   sunken ? hi : lo, outline.getRight(), outline.getBottom(), false);
        // The clear midpoint fades the bevel out at the top right and bottom left corners, where
        // the light and dark edges meet.
        edge.addColour (0.5, juce::Colours::transparentBlack);
        g.setGradientFill (edge);
        g.drawRoundedRectangle (outline, corner, width);
    }

    void drawRoundShadow (juce::Graphics& g, juce::Point<float> centre, float radius, float lift, float strength)
    {
        // Moved down and to the right, in keeping with light from the top left.
        const auto c = centre.translated (lift * 0.45f, lift * 0.8f);

        // With lift 1 the radii shrink from 2.1 to 0.35 beyond the object. At strength 0.6 each
        // disc has an opacity of 0.054, and all six together darken the middle by about 28%.
        for (int i = 6; i >= 1; --i)
        {
            const float r = radius + lift * 0.35f * (float) i;
            g.setColour (juce::Colours::black.withAlpha (strength * 0.09f));
            g.fillEllipse (juce::Rectangle<float> (r * 2, r * 2).withCentre (c));
        }
    }

    void drawBoxShadow (juce::Graphics& g, juce::Rectangle<float> area, float corner, float lift, float strength)
    {
        const auto a = area.translated (lift * 0.4f, lift * 0.7f);

        for (int i = 4; i >= 1; --i)
        {
            const float grow = lift * 0.3f * (float) i;
            g.setColour (juce::Colours::black.withAlpha (strength * 0.12f));
            // The corner grows along with the box, so the layers keep parallel outlines around the
            // bends.
            g.fillRoundedRectangle (a.expanded (grow), corner + grow);
        }
    }

    void drawLed (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour lit, bool on)
    {
        const auto lens = juce::Rectangle<float> (radius * 2, radius * 2).withCentre (centre);

        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (lens.expanded (0.8f));

        if (on)
        {
            // The widest ring reaches 2.8 radii from the centre, so a frame needs that much room
            // or the glow is cut off.
            for (int i = 4; i >= 1; --i)
            {
                g.setColour (lit.withAlpha (0.08f));
                g.fillEllipse (lens.expanded (radius * 0.45f * (float) i));
            }

            g.setGradientFill (juce::ColourGradient (lit.brighter (0.9f), centre.x - radius * 0.3f, centre.y - radius * 0.35f,
                                                     lit, centre.x + radius, centre.y + radius, true));
        }
        else
        {
            // The unlit lens is a dull, dark form of the same colour, so both states keep a
            // related hue.
            g.setGradientFill (juce::ColourGradient (lit.withMultipliedSaturation (0.35f).darker (1.6f), centre.x, centre.y - radius,
                                                     juce::Colour (0xff101010), centre.x, centre.y + radius, false));
        }

        g.fillEllipse (lens);
        // The reflection goes on last in both states, over the lens, and is stronger when lit.
        g.setColour (juce::Colours::white.withAlpha (on ? 0.7f : 0.25f));
        g.fillEllipse (juce::Rectangle<float> (radius * 0.7f, radius * 0.5f)
                           .withCentre (centre.translated (-radius * 0.3f, -radius * 0.4f)));
    }
}
