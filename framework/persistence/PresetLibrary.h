#pragma once

#include "persistence/FileWriting.h"
#include "processor/EqualizerProcessor.h"

#include <memory>

// A product's preset files below the user's documents folder, and the
// operations the editor and its preset menu perform on them.
namespace persistence
{
    // documents/Tirsal/Presets/ORVO-Q3 (or ORVO-Q7).
    juce::File presetFolder (const ProductInfo&);

    // Creates the preset folder and any missing parent; a failure goes unreported.
    void ensurePresetFolder (const ProductInfo&);

    // Loads a binary preset or a preset document into the active channel of the
    // current program; a PresetStatus (noPreset, presetLoaded, otherProduct,
    // legacyPresetLoaded or newerPresetLoaded). noPreset changes nothing.
    int loadPreset (EqualizerProcessor&, const juce::File&);

    // Writes the active channel of the current program as a preset document through
    // the checked writer, creating the folder when needed; on failure the file on
    // disk is as it was, and the result says why.
    FileResult savePreset (EqualizerProcessor&, const juce::File&);

    // Whether the processor's values differ from a preset document (taken and
    // deleted) or from a binary preset file; a file of the other form never differs.
    bool presetDocumentDiffers (EqualizerProcessor&, std::unique_ptr<juce::XmlElement> document);
    bool binaryPresetDiffers (EqualizerProcessor&, const juce::File&);

    // documents/Tirsal/User Manuals/ORVO-Q Manual.pdf.
    juce::File userManualPath (const ProductInfo&);

    // The warning shown after a preset written by a newer version was loaded.
    juce::String newerVersionMessage (const ProductInfo&, const juce::String& presetPath);

    //==============================================================================
    // Preset paths stored in programs come from host projects and documents that
    // anyone can hand over, so they are only ever resolved inside the preset
    // folder: an absolute path or one with a ".." component names no file (the
    // result is File()). Both separators are accepted; projects from Windows use "\".
    juce::File resolvePresetPath (const ProductInfo&, const juce::String& presetPath);

    // loadPreset and savePreset on a stored preset path: noPreset, or a failure with
    // nothing written, when the path is refused or names no file.
    int loadPresetPath (EqualizerProcessor&, const juce::String& presetPath);
    FileResult savePresetPath (EqualizerProcessor&, const juce::String& presetPath);
}
