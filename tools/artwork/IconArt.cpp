#include "IconArt.h"

#include "KnobArt.h"
#include "Materials.h"
#include "TextArt.h"

namespace artwork
{
    juce::Image drawIcon (const Product& product, const Fonts& fonts, int size)
    {
        const auto& p = product.recipe.palette;
        const float s = (float) size;
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);

        // A rounded tile of the panel's metal, inset so its shadow stays inside.
        const auto tile = juce::Rectangle<float> (s, s).reduced (s * 0.06f);
        const float corner = s * 0.18f;
        drawBoxShadow (g, tile, corner, s * 0.02f, 0.8f);
        {
            juce::Graphics::ScopedSaveState state (g);
            juce::Path clip;
            clip.addRoundedRectangle (tile, corner);
            g.reduceClipRegion (clip);
            fillBrushedMetal (g, tile, colour (p.panelLight), colour (p.panelDark), 0.15f, 1, 0x1c0u);
        }
        drawBevel (g, tile, corner, s * 0.012f, false);

        // The knob a user turns most: a frequency selector, pointing a little right of up.
        const auto centre = juce::Point<float> (s * 0.5f, s * 0.43f);
        const float radius = s * 0.25f;
        drawRoundShadow (g, centre, radius, s * 0.02f, 0.9f);
        drawSelectorKnob (g, centre, radius, juce::degreesToRadians (30.0f),
                          { colour (p.selectorSkirt), colour (p.selectorBar), colour (p.accent) });

        // The model under it: "Q3" or "Q7", from the product name.
        const auto model = juce::String (product.info.productName).fromLastOccurrenceOf ("-", false, false);
        drawLegend (g, model, fonts.bold (s * 0.17f), { tile.getX(), s * 0.72f, tile.getWidth(), s * 0.16f },
                    colour (p.legend), colour (p.legendRelief));
        return image;
    }
}
