#include "widgets/EditorLayout.h"

#include <cstring>

namespace layout
{
    const Image* EditorLayout::image (const char* role) const
    {
        for (const auto& i : images)
            if (std::strcmp (i.role, role) == 0)
                return &i;

        return nullptr;
    }

    const Child* EditorLayout::child (const char* name) const
    {
        for (const auto& c : children)
            if (std::strcmp (c.name, name) == 0)
                return &c;

        return nullptr;
    }

    const std::vector<Image>& dialogImages()
    {
        static const std::vector<Image> images {
            { "panel", 486, 200, 1 },
            { "browserBackground", 518, 226, 1 },
            { "saveAsTitle", 100, 20, 1 },
            { "warningIcon", 50, 50, 1 },
            { "sadIcon", 50, 50, 1 },
            { "okButton", 108, 60, 2 },
            { "cancelButton", 108, 60, 2 },
            { "saveButton", 108, 60, 2 },
            { "newFolderButton", 108, 60, 2 },
        };

        return images;
    }
}
