/*
 * Paints two kinds of inspection picture. One enlarges a preview and draws the layout's rectangles
 * over it, with a single factor taking layout units to output pixels. The other picks frames from
 * finished strips by role and sets them in a row on grey.
 */
#include "DebugOverlay.h"
#include "StepLabels.h"

namespace artwork
{
    juce::Image drawDebugOverlay (const Product& product, const juce::Image& preview, int zoom)
    {
        juce::Image out (juce::Image::ARGB, preview.getWidth() * zoom, preview.getHeight() * zoom, true);
        juce::Graphics g (out);
        // Low quality skips smoothing, so each preview pixel stays a sharp block when enlarged.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (preview, juce::AffineTransform::scale ((float) zoom));

        // Layout coordinates span 800 units across, whatever the preview's own scale: a preview
        // 1600 wide at zoom 2 gives 3200 / 800 = 4.
        const float s = (float) out.getWidth() / 800.0f;

        for (const auto& c : product.layout.children)
        {
            if (layout::addedHidden (c.widget))
                continue;

            g.setColour (juce::Colours::blue.withAlpha (0.5f));
            g.drawRect (toRect (c.bounds) * s, 1.0f);

            if (c.widget != layout::Widget::steppedKnob)
                continue;

            g.setColour (juce::Colours::green.withAlpha (0.6f));
            // Knob and step areas are relative to the child's corner, so its position is added
            // before scaling.
            g.drawRect ((toRect (c.knobArea) + toRect (c.bounds).getPosition()) * s, 1.0f);

            // Used below without adding the child's position, so it must already be in the same
            // space as bounds.
            const auto centre = selectorCentre (c);

            for (size_t k = 0; k < c.stepAreas.size(); ++k)
            {
                const auto area = toRect (c.stepAreas[k]) + toRect (c.bounds).getPosition();
                g.setColour (juce::Colours::red);
                g.drawRect (area * s, 1.0f);
                g.setColour (juce::Colours::magenta.withAlpha (0.5f));
                g.drawLine ({ centre * s, area.getCentre() * s }, 1.0f);
            }
        }

        return out;
    }
}

namespace artwork
{
    juce::Image drawCloseups (const std::vector<Picture>& pictures)
    {
        std::vector<juce::Image> frames;

        for (const auto& p : pictures)
        {
            // Frames 0, 50 and 100 are the two ends and the middle of the travel, which needs a
            // strip of at least 101 frames.
            if (p.role == "lowGainKnob")
                for (int f : { 0, 50, 100 })
                    frames.push_back (p.frame (f));
            else if (p.role == "lowSwitch" || p.role == "phaseToggle" || p.role == "abToggle" || p.role == "bypassToggle"
                     || p.role == "fileButton" || p.role == "copyAtoB" || p.role.find ("Broad") != std::string::npos)
                for (int f : { 0, 1 })
                    frames.push_back (p.frame (f));
        }

        int w = 0, h = 0;
        for (auto& f : frames)
        {
            // The 8 pixels follow the last frame too, matching the steps of x in the drawing loop.
            w += f.getWidth() + 8;
            h = juce::jmax (h, f.getHeight());
        }

        juce::Image out (juce::Image::ARGB, w, h, true);
        juce::Graphics g (out);
        g.fillAll (juce::Colour (0xff808080));
        int x = 0;
        for (auto& f : frames)
        {
            g.drawImageAt (f, x, 0);
            x += f.getWidth() + 8;
        }

        return out;
    }
}
