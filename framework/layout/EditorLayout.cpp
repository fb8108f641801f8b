/*
 * Builds the table that describes a product's window and finds entries in it by name.
 * withTitleBarAndPanels fills two lists, pictures and children, each with the product's own
 * entries between shared ones. A child names its picture by role, so a role changed in one list
 * must be changed in the other too. The dialog pictures stand in a list of their own, outside the
 * table.
 */
#include "layout/EditorLayout.h"

#include <cstring>

namespace layout
{
    // Compares the text, not the pointers, and takes the first match; an unknown role gives null.
    // The result points into the images vector, so adding pictures or destroying the layout makes
    // it invalid.
    const Image* EditorLayout::image (const char* role) const
    {
        for (const auto& i : images)
            if (std::strcmp (i.role, role) == 0)
                return &i;

        return nullptr;
    }

    // Works like image(), with an exact match: "alert_" is found, "alert" gives null.
    const Child* EditorLayout::child (const char* name) const
    {
        for (const auto& c : children)
            if (std::strcmp (c.name, name) == 0)
                return &c;

        return nullptr;
    }

    // The layout keeps the bare pointers to names and roles, so the texts passed in must outlive
    // it, as string literals do.
    EditorLayout EditorLayout::withTitleBarAndPanels (const char* productName, StepScan scan,
                                                      std::vector<Image> ownImages, std::vector<Child> ownChildren,
                                                      int bypassParameter)
    {
        EditorLayout layout { productName, scan, { { .role = "background", .width = 800, .height = 300, .frames = 1 } }, {} };

        // The height covers all frames: fileButton is 64 high with 2 frames, which gives the 32 of
        // its bounds below, and abToggle's 42 gives 21.
        const std::vector<Image> titleBarImages {
            { .role = "fileButton", .width = 77, .height = 64, .frames = 2 },
            { .role = "presetLeft", .width = 32, .height = 64, .frames = 2 },
            { .role = "presetRight", .width = 32, .height = 64, .frames = 2 },
            { .role = "abToggle", .width = 43, .height = 42, .frames = 2 },
            { .role = "copyAtoB", .width = 66, .height = 64, .frames = 2 },
            { .role = "copyBtoA", .width = 66, .height = 64, .frames = 2 },
            { .role = "bypassToggle", .width = 51, .height = 64, .frames = 2 },
        };

        layout.images.insert (layout.images.end(), titleBarImages.begin(), titleBarImages.end());
        layout.images.insert (layout.images.end(), ownImages.begin(), ownImages.end());
        layout.images.push_back ({ .role = "about", .width = 430, .height = 240, .frames = 1 });

        // Places are in pixels of the 800 x 300 background; the bypass button ends at its right
        // edge, 749 + 51 = 800. It alone is tied to a parameter here, the others keep -1.
        layout.children = {
            { .name = "fileButton_", .widget = Widget::kickButton, .image = "fileButton", .bounds = { 48, 0, 77, 32 } },
            { .name = "presetDecButton_", .widget = Widget::kickButton, .image = "presetLeft", .bounds = { 190, 0, 32, 32 } },
            { .name = "presetIncButton_", .widget = Widget::kickButton, .image = "presetRight", .bounds = { 488, 0, 32, 32 } },
            { .name = "presetMenu_", .widget = Widget::presetMenu, .bounds = { 228, 6, 255, 18 } },
            { .name = "abButton_", .widget = Widget::toggleButton, .image = "abToggle", .bounds = { 605, 9, 43, 21 } },
            { .name = "abCopyButton_", .widget = Widget::kickButton, .image = "copyAtoB", .bounds = { 670, 0, 66, 32 } },
            { .name = "bypassButton_", .widget = Widget::toggleButton, .image = "bypassToggle", .bounds = { 749, 0, 51, 32 },
              .parameter = bypassParameter },
        };

        // JUCE draws later children in front, so a window built in list order has the panels below
        // over the product's own controls.
        layout.children.insert (layout.children.end(), ownChildren.begin(), ownChildren.end());

        // The about button has no picture: it is a hot spot over the background. The overwrite and
        // alert panels share one place and the size of the "panel" picture, 486 x 200.
        const std::vector<Child> aboutAndPanels {
            { .name = "aboutShowButton_", .widget = Widget::kickButton, .bounds = { 11, 3, 21, 21 } },
            { .name = "aboutContainer_", .widget = Widget::aboutBox, .image = "about", .bounds = { 186, 31, 430, 240 } },
            { .name = "savePresetBrowser_", .widget = Widget::presetBrowser, .bounds = { 0, 0, 800, 300 } },
            { .name = "overwritePresetComponent_", .widget = Widget::overwritePanel, .bounds = { 158, 51, 486, 200 } },
            { .name = "alert_", .widget = Widget::alertPanel, .bounds = { 158, 51, 486, 200 } },
        };

        layout.children.insert (layout.children.end(), aboutAndPanels.begin(), aboutAndPanels.end());

        return layout;
    }

    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The button pictures hold two frames, 60 / 2 = 30, the height the panels give their buttons.
    const std::vector<Image>& dialogImages()
    {
        static const std::vector<Image> images {
            { .role = "panel", .width = 486, .height = 200, .frames = 1 },
            { .role = "browserBackground", .width = 518, .height = 226, .frames = 1 },
            { .role = "saveAsTitle", .width = 100, .height = 20, .frames = 1 },
            { .role = "warningIcon", .width = 50, .height = 50, .frames = 1 },
            { .role = "sadIcon", .width = 50, .height = 50, .frames = 1 },
            { .role = "okButton", .width = 108, .height = 60, .frames = 2 },
            { .role = "cancelButton", .width = 108, .height = 60, .frames = 2 },
            { .role = "saveButton", .width = 108, .height = 60, .frames = 2 },
            { .role = "newFolderButton", .width = 108, .height = 60, .frames = 2 },
        };

        return images;
    }
}
