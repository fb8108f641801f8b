#pragma once

#include "persistence/FileWriting.h"
#include "processor/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>

// What a user sets for a product's editor windows rather than for its sound: kept
// per user and product in the user's config folder ("~/.config/Tirsal/ORVO-Q3
// editor.settings", or below $XDG_CONFIG_HOME), one "key=value" line each.
namespace persistence
{
    // The editor's sizes, in percent of its 800 × 300 pixels.
    constexpr std::array<int, 5> editorZoomSteps { 100, 125, 150, 175, 200 };

    bool isEditorZoomStep (int percent);

    juce::File editorSettingsFile (const ProductInfo&);

    // The zoom new windows open at: 100 when nothing (or nothing valid) is stored.
    int readEditorZoom (const ProductInfo&);

    // Stores one of the zoom steps, keeping the file's other lines; a failure, with
    // the file as it was, when the value is not a step or the file cannot be written.
    FileResult writeEditorZoom (const ProductInfo&, int percent);
}
