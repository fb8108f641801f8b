#include "processor/EqualizerProcessor.h"

// Host state chunks.
void EqualizerProcessor::getStateInformation (juce::MemoryBlock&) {}
void EqualizerProcessor::getCurrentProgramStateInformation (juce::MemoryBlock&) {}
void EqualizerProcessor::setStateInformation (const void*, int) {}
void EqualizerProcessor::setCurrentProgramStateInformation (const void*, int) {}
