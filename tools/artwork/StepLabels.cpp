/*
 * Works out where a stepped switch's position texts go and how its selector knob fits among them.
 * stepLabels goes over the step areas twice: the first pass decides whether units stay, the second
 * builds the labels in panel coordinates. selectorRadius runs it for each stepped knob of the
 * product and lets the nearest label ink set one shared radius.
 */
#include "StepLabels.h"
#include "TextArt.h"

namespace artwork
{
    namespace
    {
        juce::String printed (const char* label)
        {
            const juce::String text (label);
            return text.equalsIgnoreCase ("off") ? juce::String ("OFF") : text;
        }

        // The unit is whatever follows the last space: "1.6 kHz" gives "kHz", while "OFF" has no
        // space and gives an empty unit.
        juce::String unitOf (const juce::String& text)
        {
            return text.contains (" ") ? text.fromLastOccurrenceOf (" ", false, false) : juce::String();
        }

        juce::String withoutUnit (const juce::String& text)
        {
            return text.contains (" ") ? text.upToLastOccurrenceOf (" ", false, false) : text;
        }
    }

    SwitchLabels stepLabels (const Product& product, const layout::Child& stepped, const Fonts& fonts)
    {
        const auto& row = product.info.parameters[(size_t) stepped.parameter];
        const auto face = fonts.condensedBold (stepLabelHeight);
        const juce::Point<float> origin ((float) stepped.bounds.x, (float) stepped.bounds.y);

        // Units stay only if every label of the switch fits with its unit at full size.
        bool unitsFit = true;
        juce::String unit;

        for (size_t k = 0; k < stepped.stepAreas.size(); ++k)
        {
            const auto text = printed (row.labels[k].label);
            juce::Font f;
            // Equal maximum and minimum heights make fitFont try full size only. After the first
            // misfit nothing more is measured, but the loop goes on because the unit may still
            // have to be found.
            unitsFit = unitsFit && fitFont (face, text, toRect (stepped.stepAreas[k]).reduced (0.5f, 1.0f),
                                            stepLabelHeight, stepLabelHeight, f);
            if (unit.isEmpty())
                unit = unitOf (text);
        }

        SwitchLabels result;
        result.unit = unitsFit ? juce::String() : unit;

        for (size_t k = 0; k < stepped.stepAreas.size(); ++k)
        {
            StepLabel label;
            label.text = unitsFit ? printed (row.labels[k].label) : withoutUnit (printed (row.labels[k].label));
            // Step areas are relative to the control, so its origin is added to reach panel
            // coordinates.
            label.area = toRect (stepped.stepAreas[k]) + origin;
            // The result can be ignored: on a misfit fitFont still sets the font, at the minimum
            // height.
            fitFont (face, label.text, label.area.reduced (0.5f, 1.0f), stepLabelHeight, stepLabelMinimum, label.font);

            const float w = label.font.getStringWidthFloat (label.text), h = capHeight (label.font);
            label.ink = juce::Rectangle<float> (w, h).withCentre (label.area.getCentre());
            result.labels.push_back (label);
        }

        return result;
    }

    juce::Point<float> selectorCentre (const layout::Child& stepped)
    {
        return toRect (stepped.knobArea).getCentre() + juce::Point<float> ((float) stepped.bounds.x, (float) stepped.bounds.y);
    }

    float selectorAngle (const layout::Child& stepped, int position)
    {
        const auto knob = toRect (stepped.knobArea).getCentre();
        const auto target = toRect (stepped.stepAreas[(size_t) position]).getCentre();
        // The swapped arguments put zero straight up and make angles grow clockwise, with y
        // pointing down. A step area level with the knob and to its right gives atan2 (d, 0), a
        // quarter turn.
        return std::atan2 (target.x - knob.x, knob.y - target.y);
    }

    float selectorRadius (const Product& product, const Fonts& fonts)
    {
        float radius = 30.0f;

        for (const auto& c : product.layout.children)
        {
            if (c.widget != layout::Widget::steppedKnob)
                continue;

            const auto centre = selectorCentre (c);

            for (const auto& label : stepLabels (product, c, fonts).labels)
            {
                const auto nearest = label.ink.getConstrainedPoint (centre);
                // Keeps 5 units between selector and ink: ink 28 away lowers the radius to 23, ink
                // 40 away leaves it at 30.
                radius = juce::jmin (radius, centre.getDistanceFrom (nearest) - 5.0f);
            }
        }

        // The lower bound comes last and wins: ink 16 away gives 11, which is raised to 14.
        return juce::jmax (radius, 14.0f);
    }
}
