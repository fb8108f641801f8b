#pragma once

#include "Fonts.h"
#include "Product.h"

namespace artwork
{
    constexpr float titleBarHeight = 32.0f;

    // The whole front panel: metal, title bar, legends, scales and every step label.
    void drawPanel (juce::Graphics& g, const Product& product, const Fonts& fonts, int scale);

    // The maker's emblem: a badge with a monogram, fitting the box.
    void drawEmblem (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> box, juce::Colour accent);

    // The about picture: logo, product, tagline and copyright, with a light strip for the version text.
    void drawAbout (juce::Graphics& g, const Product& product, const Fonts& fonts, int scale);

    // Light colour of the preset display window, derived from the accent, for black text.
    juce::Colour displayColour (const Product& product);
}
