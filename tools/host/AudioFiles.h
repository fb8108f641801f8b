#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace host
{
    // Reads a WAV, AIFF or FLAC file; false with error set when it cannot.
    bool readAudioFile (const juce::File&, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error);

    // Writes 32-bit float WAV.
    bool writeFloatWav (const juce::File&, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error);
}
