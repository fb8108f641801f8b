#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace host
{
    // The default input: a stereo logarithmic sine sweep from 20 Hz to 20 kHz at
    // -12 dBFS, followed by a short 1 kHz tone, so every band has something to act on.
    juce::AudioBuffer<float> makeTestSignal (double sampleRate, double seconds = 4.0);
}
