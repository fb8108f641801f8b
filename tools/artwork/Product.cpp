/*
 * Finds the layout child that shows a given picture, and turns a parameter's default value into
 * the strip frame that stands for it; a child without a valid parameter index gets frame 0.
 */
#include "Product.h"

namespace artwork
{
    const layout::Child* childShowing (const Product& product, const std::string& role)
    {
        for (const auto& c : product.layout.children)
            if (c.image != nullptr && role == c.image)
                return &c;

        return nullptr;
    }

    int defaultFrame (const Product& product, const layout::Child& child)
    {
        if (child.parameter < 0 || child.parameter >= product.info.numParameters())
            return 0;

        const auto& row = product.info.parameters[(size_t) child.parameter];

        switch (row.kind)
        {
            case ParameterKind::stepped: return juce::roundToInt (row.defaultValue * (float) row.steps);
            case ParameterKind::toggle:  return row.defaultValue > 0.0f ? 1 : 0;
            case ParameterKind::gain:
            // The last frame has index frames - 1, so a default of 0.5 over 101 frames gives frame
            // 50.
            case ParameterKind::output:  return juce::roundToInt (row.defaultValue * (float) (child.frames - 1));
        }

        return 0;
    }
}
