#pragma once

#include "Fonts.h"
#include "Product.h"

#include <vector>

// The printed position texts of a stepped switch: each in its clickable step area,
// so a click on a text selects the position it names.
namespace artwork
{
    struct StepLabel
    {
        juce::String text;
        juce::Rectangle<float> area;    // step area, panel coordinates
        juce::Font font;
        juce::Rectangle<float> ink;     // where the text's capitals lie, panel coordinates
    };

    struct SwitchLabels
    {
        std::vector<StepLabel> labels;
        juce::String unit;              // left out of every label when they do not fit with it; else empty
    };

    SwitchLabels stepLabels (const Product& product, const layout::Child& stepped, const Fonts& fonts);

    // Centre of a switch's knob and the angle of its pointer at each position, panel coordinates.
    juce::Point<float> selectorCentre (const layout::Child& stepped);
    float selectorAngle (const layout::Child& stepped, int position);

    // The largest selector radius that leaves every printed label of every switch of
    // the product free, so all its selectors share one size.
    float selectorRadius (const Product& product, const Fonts& fonts);

    constexpr float stepLabelHeight = 9.5f;     // font height of step labels where they fit
    constexpr float stepLabelMinimum = 6.5f;
}
