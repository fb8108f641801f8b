#pragma once

#include <juce_graphics/juce_graphics.h>

// Small printed text: fitting a label into a box, and legends printed on metal.
namespace artwork
{
    // The largest font between minHeight and maxHeight of the given face for which the
    // text fits the box's width, and its ink height (cap height) its height. Returns
    // false when even the smallest does not fit.
    bool fitFont (const juce::Font& face, const juce::String& text, juce::Rectangle<float> box,
                  float maxHeight, float minHeight, juce::Font& fitted);

    // Height of capitals of a font: what the eye reads as the text's size.
    float capHeight (const juce::Font& font);

    // Text centred on a box by its capitals, not by its ascent and descent, so that
    // capitals and digits sit in the optical middle of the box.
    void drawCentredCaps (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                          juce::Rectangle<float> box, juce::Colour ink);

    // Text whose capitals are centred on a point.
    void drawCapsAt (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                     juce::Point<float> centre, juce::Colour ink);

    // A legend on metal: ink with a relief line that lifts it from the surface
    // (a light line below on light metal, a dark one below on dark metal).
    void drawLegend (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                     juce::Rectangle<float> box, juce::Colour ink, juce::Colour relief,
                     juce::Justification justification = juce::Justification::centred);
}
