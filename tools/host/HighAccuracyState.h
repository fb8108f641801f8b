#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// High accuracy is no host parameter: it lives in the instance's host state, as the
// root attribute quality="high" of the patch document. These reach that document in
// whichever wrapping the format's hosting gives the state: the bare chunk (VST2,
// CLAP), JUCE's VST3 state with the component's bytes in it, or an LV2 state's
// Turtle with the chunk as a base64 literal.
namespace host
{
    // Sets or clears the attribute in the plug-in's state and restores it; false with
    // error set when the state holds no patch document (another plug-in).
    bool setHighAccuracy (juce::AudioPluginInstance&, bool on, juce::String& error);

    // Whether the plug-in's current state says high accuracy; nothing when the state
    // holds no patch document.
    std::optional<bool> isHighAccuracy (juce::AudioPluginInstance&);

    // The same on state bytes as getState gives them: the patch document's root is
    // passed to edit, and the state is written back around it. False when no patch
    // document was found (state is then unchanged).
    bool editStateDocument (juce::MemoryBlock& state, const std::function<void (juce::XmlElement&)>& edit);
}
