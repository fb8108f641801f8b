#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// The pictures of the in-window dialog panels, shared by both products. The
// editor loads them once (from its embedded artwork) and hands them to each panel.
struct DialogImages
{
    juce::Image panel;               // 486 × 200, alert, overwrite and new-folder panels
    juce::Image browserBackground;   // 518 × 226, stretched over the save browser
    juce::Image saveAsTitle;         // 100 × 20
    juce::Image warningIcon, sadIcon;
    juce::Image okButton, cancelButton, saveButton, newFolderButton;   // two-frame strips

    // Caption strips by index: 3 and 4 CANCEL, 5 SAVE, 8 NEW FOLDER, anything else OK.
    juce::Image buttonImageFor (int index) const;

    // Icons by index: 4 the sad face, anything else the warning triangle.
    juce::Image iconImageFor (int index) const;

    // Every picture by its artwork role ("panel", "okButton", …).
    static DialogImages load (const std::function<juce::Image (const char* role)>& imageOf);
};
