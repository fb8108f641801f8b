#pragma once

#include "Fonts.h"
#include "Product.h"

namespace artwork
{
    // The application icon of a product: a selector knob on the product's panel
    // metal, with the model printed under it, at size × size pixels.
    juce::Image drawIcon (const Product& product, const Fonts& fonts, int size);
}
