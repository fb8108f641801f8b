#pragma once

#include "processor/EqualizerProcessor.h"

#include <memory>
#include <optional>

// The patch document: one XML format for the host's state chunks (all programs,
// or the current one) and for preset files (one parameter set).
namespace persistence
{
    // What loading a preset or reading a document gave.
    enum PresetStatus
    {
        noPreset = 0,                   // unreadable, not XML or not a patch document; nothing changed
        presetLoaded = 1,
        otherProduct = 2,               // a preset of the other product; nothing changed
        legacyPresetLoaded = 3,         // a binary preset of earlier versions
        newerPresetLoaded = 4,          // loaded, but written by a newer version
        hostStateRead = 5,
        notLegacyPreset = 7             // not a binary preset: read the file as a document
    };

    // Full state of all programs, or (presetOnly) the active channel of the
    // current program as a preset.
    std::unique_ptr<juce::XmlElement> writePatchDocument (EqualizerProcessor&, bool presetOnly);

    // The current program with both channels.
    std::unique_ptr<juce::XmlElement> writeProgramDocument (EqualizerProcessor&);

    // presetMode false: restores all programs and makes the saved one current
    // (hostStateRead, or noPreset when the root is no patch document).
    // presetMode true: applies a preset to the active channel of the current
    // program (noPreset, presetLoaded, otherProduct or newerPresetLoaded).
    int readPatchDocument (EqualizerProcessor&, std::unique_ptr<juce::XmlElement> document, bool presetMode);

    // Restores the current program; false when the root is no patch document.
    bool readProgramDocument (EqualizerProcessor&, std::unique_ptr<juce::XmlElement> document);

    // Stores the values of a list of Value elements into one channel of a program,
    // without telling the sections or the host.
    void readValueList (EqualizerProcessor&, int program, int channel, const juce::XmlElement* firstValue);

    // Applies the values of a list of Value elements as host-notified parameter changes.
    void applyValueList (EqualizerProcessor&, const juce::XmlElement* firstValue);

    //==============================================================================
    bool isPatchDocument (const juce::XmlElement*);

    // The parameter a Value element names by its first attribute, or -1.
    int parameterOfValue (const ProductInfo&, const juce::XmlElement& value);

    // A Value element's text as a parameter value, by the parameter's kind;
    // nothing when the number is not finite.
    std::optional<float> decodeValue (const ParameterRow&, const juce::String& text);
    juce::String encodeValue (const ParameterRow&, float value);
}
