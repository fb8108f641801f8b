#pragma once

#include "artwork/ArtworkRecipe.h"
#include "layout/EditorLayout.h"
#include "processor/ParameterTable.h"

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
    // Everything the pictures of one product are drawn from.
    struct Product
    {
        const layout::EditorLayout& layout;
        const ProductInfo& info;
        const ArtworkRecipe& recipe;
    };

    inline juce::Rectangle<float> toRect (const layout::Rect& r)
    {
        return { (float) r.x, (float) r.y, (float) r.w, (float) r.h };
    }

    // The child that shows a picture, or nullptr when no child names it.
    const layout::Child* childShowing (const Product& product, const std::string& role);

    // A control's default frame: what the user sees when the plug-in opens.
    int defaultFrame (const Product& product, const layout::Child& child);
}
