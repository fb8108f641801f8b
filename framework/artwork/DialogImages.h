#pragma once

#include "artwork/ArtworkImage.h"

#include <functional>

// The pictures of the in-window dialog panels, shared by both products. The
// editor loads them once (from its embedded artwork) and hands them to each panel.
struct DialogImages
{
    ArtworkImage panel;               // 486 × 200, alert, overwrite and new-folder panels
    ArtworkImage browserBackground;   // 518 × 226, stretched over the save browser
    ArtworkImage saveAsTitle;         // 100 × 20
    ArtworkImage warningIcon, sadIcon;
    ArtworkImage okButton, cancelButton, saveButton, newFolderButton;   // two-frame strips

    // Caption strips by index: 3 and 4 CANCEL, 5 SAVE, 8 NEW FOLDER, anything else OK.
    ArtworkImage buttonImageFor (int index) const;

    // Icons by index: 4 the sad face, anything else the warning triangle.
    ArtworkImage iconImageFor (int index) const;

    // Every picture by its artwork role ("panel", "okButton", …).
    static DialogImages load (const std::function<ArtworkImage (const char* role)>& imageOf);
};
