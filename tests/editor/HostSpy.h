#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What a host hears from a processor's parameters, in order: changes and gestures,
// and how often it was told to re-read names and displays.
struct HostSpy : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.add ("set " + juce::String (index) + "=" + juce::String (value));
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.add ("begin " + juce::String (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.add ("end " + juce::String (index));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++displayChanges; }

    juce::StringArray events;
    int displayChanges = 0;
};
