#pragma once

#include <gtest/gtest.h>

#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q7/Orvo_q7AudioProcessor.h"

#include <vector>

#include "dsp/TestSignals.h"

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

    // The per-sample output factor: a block of ones through the processor.
    std::vector<float> gains (int n, int channels = 2)
    {
        std::vector<std::vector<float>> block ((size_t) channels, std::vector<float> ((size_t) n, 1.0f));
        process (block);
        return block[0];
    }
};
