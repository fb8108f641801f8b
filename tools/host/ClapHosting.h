#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A CLAP plug-in (a .clap file) as a JUCE plug-in instance, so that the host's
// commands treat it as they treat the other formats: its parameters in the units
// it gives them, normalised by their ranges, its state through its state
// extension, its audio through its process call, its editor in an X11 window of
// this host with the plug-in's timers ticking from this host's message loop.
namespace host
{
    std::unique_ptr<juce::AudioPluginInstance> loadClapPlugin (const juce::File&, double sampleRate, int blockSize,
                                                               juce::String& error);
}
