#pragma once

#include "processor/EqualizerProcessor.h"

#include <vector>

// Binary formats of earlier versions, still read: the host's program and bank
// chunks, and preset files. All multi-byte fields are little-endian.
namespace persistence
{
    // Bytes of one program record: header, two preset paths, two channel blocks.
    int legacyProgramSize (const ProductInfo&);

    // Bytes of a bank chunk: an 8-byte header and twelve program records.
    int legacyBankSize (const ProductInfo&);

    // Accepts a program chunk of the exact size and tag: fills the current
    // program and applies it. False (nothing changed) for anything else.
    bool importLegacyProgram (EqualizerProcessor&, const void* data, int sizeInBytes);

    // Accepts a bank chunk of the exact size and version: fills all programs
    // without applying them. False (nothing changed) for anything else.
    bool importLegacyBank (EqualizerProcessor&, const void* data, int sizeInBytes);

    // Applies a binary preset file to the active channel: legacyPresetLoaded,
    // or notLegacyPreset when the file is none (or too short to be one).
    int readBinaryPreset (EqualizerProcessor&, const juce::File&);

    // The converted values of a binary preset file, one per parameter, NaN where
    // the stored number is not finite; empty when the file is no binary preset.
    std::vector<float> readBinaryPresetValues (const ProductInfo&, const juce::File&);

    // A stored value as the current versions read it: the old power flag was a
    // bypass flag, and a stepped value goes to the position at or below it.
    // NaN for a value that is not finite.
    float convertLegacyValue (const ProductInfo&, int index, float stored);
}
