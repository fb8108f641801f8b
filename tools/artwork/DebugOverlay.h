#pragma once

#include "FilmStrip.h"
#include "Product.h"

// Pictures for checking the artwork by eye; never shipped.
namespace artwork
{
    // A magnified preview with every child outline, knob area and step area drawn over
    // it, and a line from each selector to each of its step areas.
    juce::Image drawDebugOverlay (const Product& product, const juce::Image& preview, int zoom);

    // Chosen frames side by side at full size: knob, selector, toggles and keys close up.
    juce::Image drawCloseups (const std::vector<Picture>& pictures);
}
