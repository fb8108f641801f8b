#pragma once

#include "processor/EqualizerProcessor.h"

#include <memory>
#include <stdexcept>

juce::AudioProcessor* createPluginFilter();

// The product's processor for an entry of our own (LV2, CLAP), made as an LV2 one:
// JUCE knows no CLAP wrapper, and as an LV2 processor it behaves as it does for
// every format that shows names to a person: readable names and texts, and
// restored values reported to its listeners instead of as in VST2. The processor
// starts its timer: the message thread waits meanwhile.
inline std::unique_ptr<EqualizerProcessor> createEntryProcessor()
{
    const juce::MessageManagerLock lock;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_LV2;
    std::unique_ptr<juce::AudioProcessor> made (createPluginFilter());

    auto* equalizer = dynamic_cast<EqualizerProcessor*> (made.get());

    if (equalizer == nullptr)
        throw std::runtime_error ("the plug-in entry made no equalizer");

    made.release();
    return std::unique_ptr<EqualizerProcessor> (equalizer);
}
