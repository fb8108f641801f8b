#pragma once

#include "FilmStrip.h"
#include "Fonts.h"
#include "Product.h"

namespace artwork
{
    // Every picture of a product's editor, in the order of its image table.
    std::vector<Picture> drawProduct (const Product& product, const Fonts& fonts, int scale);

    // The panel as the user first sees it: every control at its default frame in its place.
    juce::Image drawPreview (const Product& product, const std::vector<Picture>& pictures);
}
