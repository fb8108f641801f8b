#include "KnobArt.h"
#include "Materials.h"

namespace artwork
{
    float knobAngle (float value)
    {
        return juce::degreesToRadians (-sweepDegrees * 0.5f + sweepDegrees * value);
    }

    juce::Point<float> along (juce::Point<float> centre, float angle, float distance)
    {
        return { centre.x + std::sin (angle) * distance, centre.y - std::cos (angle) * distance };
    }

    namespace
    {
        juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
        {
            return juce::Rectangle<float> (radius * 2, radius * 2).withCentre (centre);
        }

        // Light from the top left across a round surface.
        void fillLitDisc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour base, float contrast)
        {
            juce::ColourGradient light (base.brighter (contrast), centre.x - radius * 0.7f, centre.y - radius * 0.7f,
                                        base.darker (contrast), centre.x + radius * 0.7f, centre.y + radius * 0.7f, false);
            g.setGradientFill (light);
            g.fillEllipse (circle (centre, radius));
        }

        // Flutes around a rim: each facet catches the light depending on where it faces.
        void drawFlutes (juce::Graphics& g, juce::Point<float> centre, float outer, float inner, int count,
                         float rotation, juce::Colour base)
        {
            const float step = juce::MathConstants<float>::twoPi / (float) count;

            for (int i = 0; i < count; ++i)
            {
                const float a = rotation + step * (float) i;
                juce::Path facet;
                facet.addPieSegment (circle (centre, outer), a, a + step * 0.5f, inner / outer);
                // Facets facing the top left are lit; sin/cos of the facet direction against the light.
                const float facing = -(std::sin (a + step * 0.25f) * -0.7071f - std::cos (a + step * 0.25f) * 0.7071f);
                const float lit = 0.5f + 0.5f * facing;
                g.setColour (base.brighter (0.9f * lit).withAlpha (0.55f));
                g.fillPath (facet);
            }
        }
    }

    void drawGainKnob (juce::Graphics& g, juce::Point<float> centre, float radius, float angle, const KnobColours& c)
    {
        drawRoundShadow (g, centre, radius * 0.97f, 1.0f, 0.6f);   // contact shadow; the panel carries the wide one

        // Body with a fluted grip; the flutes turn with the knob, so every frame differs.
        fillLitDisc (g, centre, radius, c.body, 0.35f);
        drawFlutes (g, centre, radius - 0.4f, radius * 0.84f, 32, angle, c.body);
        g.setColour (juce::Colours::black.withAlpha (0.75f));
        g.drawEllipse (circle (centre, radius - 0.3f), 0.8f);

        // A chamfer ring between grip and face catches a bright highlight at the top left.
        const float faceRadius = radius * 0.76f;
        juce::ColourGradient chamfer (juce::Colours::white.withAlpha (0.75f), centre.x - faceRadius, centre.y - faceRadius,
                                      juce::Colours::black.withAlpha (0.8f), centre.x + faceRadius, centre.y + faceRadius, false);
        g.setGradientFill (chamfer);
        g.fillEllipse (circle (centre, faceRadius + 1.3f));

        // Machined face: a gentle gradient, spun grain and a soft specular spot.
        fillLitDisc (g, centre, faceRadius, c.face, 0.25f);
        drawSpunGrain (g, centre, faceRadius, 0.05f);
        juce::ColourGradient spot (juce::Colours::white.withAlpha (0.22f), centre.x - faceRadius * 0.35f, centre.y - faceRadius * 0.45f,
                                   juce::Colours::transparentWhite, centre.x + faceRadius * 0.4f, centre.y + faceRadius * 0.5f, true);
        g.setGradientFill (spot);
        g.fillEllipse (circle (centre, faceRadius));

        // Pointer: an inlaid bright line running out over the grip, with a dark groove beside it.
        const auto inner = along (centre, angle, radius * 0.30f);
        const auto outer = along (centre, angle, radius * 0.97f);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawLine ({ inner.translated (0.5f, 0.7f), outer.translated (0.5f, 0.7f) }, radius * 0.13f);
        g.setColour (c.pointer);
        g.drawLine ({ inner, outer }, radius * 0.095f);
    }

    void drawSelectorKnob (juce::Graphics& g, juce::Point<float> centre, float radius, float angle,
                           const SelectorColours& c)
    {
        drawRoundShadow (g, centre, radius * 0.97f, 1.0f, 0.6f);

        // Skirt: a stepped flange with a thin bright edge and an index pointer on its rim.
        fillLitDisc (g, centre, radius, c.skirt, 0.45f);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawEllipse (circle (centre, radius - 0.3f), 0.7f);
        juce::ColourGradient rim (juce::Colours::white.withAlpha (0.35f), centre.x - radius, centre.y - radius,
                                  juce::Colours::transparentWhite, centre.x, centre.y, false);
        g.setGradientFill (rim);
        g.drawEllipse (circle (centre, radius - 1.2f), 0.8f);

        const float skirtInner = radius * 0.72f;
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.drawEllipse (circle (centre, skirtInner), 0.8f);

        // Index on the skirt: a bright wedge that reads as the selector's pointer.
        juce::Path wedge;
        wedge.startNewSubPath (along (centre, angle, radius - 0.6f));
        wedge.lineTo (along (centre, angle - 0.16f, skirtInner + 0.5f));
        wedge.lineTo (along (centre, angle + 0.16f, skirtInner + 0.5f));
        wedge.closeSubPath();
        g.setColour (c.pointer);
        g.fillPath (wedge);

        // Raised bar across the knob, turned to the angle, lit from the top left.
        const float barHalfLength = radius * 0.86f, barHalfWidth = radius * 0.30f;
        juce::Path bar;
        bar.addRoundedRectangle (-barHalfWidth, -barHalfLength, barHalfWidth * 2, barHalfLength * 2, barHalfWidth * 0.9f);
        const auto place = juce::AffineTransform::rotation (angle).translated (centre.x, centre.y);

        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillPath (bar, place.translated (radius * 0.06f, radius * 0.11f));

        const float lightReach = barHalfLength;
        juce::ColourGradient barLight (c.bar.brighter (0.35f), centre.x - lightReach * 0.7f, centre.y - lightReach * 0.7f,
                                       c.bar.darker (0.55f), centre.x + lightReach * 0.7f, centre.y + lightReach * 0.7f, false);
        g.setGradientFill (barLight);
        g.fillPath (bar, place);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.strokePath (bar, juce::PathStrokeType (0.6f), place);

        // A ridge along the bar and the pointer line at its leading end.
        g.setColour (juce::Colours::white.withAlpha (0.28f));
        g.drawLine ({ along (centre, angle, -barHalfLength * 0.8f).translated (-0.4f, -0.4f),
                      along (centre, angle, barHalfLength * 0.8f).translated (-0.4f, -0.4f) }, 0.6f);
        g.setColour (c.pointer);
        g.drawLine ({ along (centre, angle, barHalfLength * 0.12f), along (centre, angle, barHalfLength * 0.92f) },
                    juce::jmax (1.2f, barHalfWidth * 0.42f));
    }
}
