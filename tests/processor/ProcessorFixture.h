#pragma once

#include <gtest/gtest.h>

#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q7/Orvo_q7AudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/TestSignals.h"

// The largest difference from the expected samples as a share of their peak.
inline double deviation (const std::vector<float>& expected, const std::vector<float>& actual)
{
    double peak = 0.0, worst = 0.0;

    for (size_t i = 0; i < expected.size(); ++i)
    {
        peak = std::max (peak, std::abs ((double) expected[i]));
        worst = std::max (worst, std::abs ((double) expected[i] - (double) actual[i]));
    }

    return peak > 0.0 ? worst / peak : worst;
}

// Drives a processor the way a host does: layout, prepare, blocks of audio.
struct ProcessorDriver
{
    EqualizerProcessor& processor;

    void prepare (double rate, int inputs = 2, int outputs = 2, int block = 512)
    {
        processor.setPlayConfigDetails (inputs, outputs, rate, block);
        processor.prepareToPlay (rate, block);
    }

    // Processes one block of the given channel data in place.
    void process (std::vector<std::vector<float>>& channels)
    {
        const int n = (int) channels[0].size();
        juce::AudioBuffer<float> buffer ((int) channels.size(), n);

        for (int c = 0; c < (int) channels.size(); ++c)
            buffer.copyFrom (c, 0, channels[(size_t) c].data(), n);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        for (int c = 0; c < (int) channels.size(); ++c)
            std::copy (buffer.getReadPointer (c), buffer.getReadPointer (c) + n, channels[(size_t) c].begin());
    }

    // Lets audio time pass: silent frames, in blocks of the given size.
    void run (int frames, int block = 512)
    {
        const int channels = std::max (1, processor.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;

        for (int done = 0; done < frames; done += block)
        {
            juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), channels, std::min (block, frames - done));
            part.clear();
            processor.processBlock (part, midi);
        }
    }

    // Long enough for any switch to arrive, however far it moves.
    void settleSwitches() { run (11 * processor.switchStepSpacing()); }

    // The per-sample output factor: a block of ones through the processor.
    std::vector<float> gains (int n, int channels = 2)
    {
        std::vector<std::vector<float>> block ((size_t) channels, std::vector<float> ((size_t) n, 1.0f));
        process (block);
        return block[0];
    }
};
