#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Preset files of this project's plug-ins, applied and written through the
// plug-in's current-program chunk in VST2 (a preset's Value elements are those of
// one channel of that chunk's document), and through the host's parameters in VST3
// and LV2, whose hosts wrap the chunk their own way.
namespace host
{
    // Puts the preset document's values into the active channel of the current
    // program. False with error set when the file is no preset of this plug-in;
    // warning is set when the preset was written by a newer version.
    bool applyPresetFile (juce::AudioPluginInstance&, const juce::File&, juce::String& error, juce::String& warning);

    // Writes the active channel of the current program as a preset document.
    bool savePresetFile (juce::AudioPluginInstance&, const juce::File&, juce::String& error);
}
