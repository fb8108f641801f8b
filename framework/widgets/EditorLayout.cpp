/*
 * Describes the editor window as two tables, images by role and children by name, which are joined
 * through role strings. A product supplies its own entries, and the shared title bar and panels
 * are placed around them. A child's role must match an image's role exactly for the lookup to find
 * it.
 */
#include "widgets/EditorLayout.h"

#include <cstring>

namespace layout
{
    // Compares the characters, not the pointers, and returns the first match or null. The result
    // points into the vector, so it is valid only while the layout lives and its images are not
    // added to.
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

    // The order of entries matters to the lookups, which stop at the first match: an own image
    // reusing a title bar role is hidden by the shared one, while an own "about" would hide the
    // shared one.
    EditorLayout EditorLayout::withTitleBarAndPanels (const char* productName, StepScan scan,
                                                      std::vector<Image> ownImages, std::vector<Child> ownChildren,
                                                      int bypassParameter)
    {
        EditorLayout layout { productName, scan, { { "background", 800, 300, 1 } }, {} };

        // For the title bar children that name these images, the height divided by the last number
        // is the child's height: 64 / 2 = 32 for fileButton, 42 / 2 = 21 for abToggle.
        for (const Image& i : { Image { "fileButton", 77, 64, 2 }, Image { "presetLeft", 32, 64, 2 },
                                Image { "presetRight", 32, 64, 2 }, Image { "abToggle", 43, 42, 2 },
                                Image { "copyAtoB", 66, 64, 2 }, Image { "copyBtoA", 66, 64, 2 },
                                Image { "bypassToggle", 51, 64, 2 } })
            layout.images.push_back (i);

        layout.images.insert (layout.images.end(), ownImages.begin(), ownImages.end());
        layout.images.push_back ({ "about", 430, 240, 1 });

        // This assignment replaces the whole list, so it has to come before the two additions
        // below. Only the bypass button receives a parameter index here.
        layout.children = {
            { "fileButton_", Widget::kickButton, "fileButton", { 48, 0, 77, 32 } },
            { "presetDecButton_", Widget::kickButton, "presetLeft", { 190, 0, 32, 32 } },
            { "presetIncButton_", Widget::kickButton, "presetRight", { 488, 0, 32, 32 } },
            { "presetMenu_", Widget::presetMenu, nullptr, { 228, 6, 255, 18 } },
            { "abButton_", Widget::toggleButton, "abToggle", { 605, 9, 43, 21 } },
            { "abCopyButton_", Widget::kickButton, "copyAtoB", { 670, 0, 66, 32 } },
            { "bypassButton_", Widget::toggleButton, "bypassToggle", { 749, 0, 51, 32 }, bypassParameter },
        };

        layout.children.insert (layout.children.end(), ownChildren.begin(), ownChildren.end());

        // The shared panels follow the product's children in the list. The preset browser's
        // rectangle matches the 800 by 300 background, and the last two panels share one
        // rectangle.
        for (const Child& c : { Child { "aboutShowButton_", Widget::kickButton, nullptr, { 11, 3, 21, 21 } },
                                Child { "aboutContainer_", Widget::aboutBox, "about", { 186, 31, 430, 240 } },
                                Child { "savePresetBrowser_", Widget::presetBrowser, nullptr, { 0, 0, 800, 300 } },
                                Child { "overwritePresetComponent_", Widget::overwritePanel, nullptr, { 158, 51, 486, 200 } },
                                Child { "alert_", Widget::alertPanel, nullptr, { 158, 51, 486, 200 } } })
            layout.children.push_back (c);

        return layout;
    }

    const std::vector<Image>& dialogImages()
    {
        // Built on the first call and kept until the program ends, so callers may hold on to the
        // reference or to pointers into it.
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
