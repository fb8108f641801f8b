#include "processor/EqualizerProcessor.h"

#include "persistence/DocumentText.h"
#include "persistence/LegacyFormats.h"
#include "persistence/PatchDocument.h"

// Host state chunks: patch documents, and the fixed binary chunks of earlier
// versions, which are recognised by their exact size and tag.
void EqualizerProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    persistence::writeChunk (*persistence::writePatchDocument (*this, false), destData);
}

void EqualizerProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    persistence::writeChunk (*persistence::writeProgramDocument (*this), destData);
}

void EqualizerProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (persistence::importLegacyBank (*this, data, sizeInBytes))
        return;

    if (auto document = persistence::readChunk (data, sizeInBytes))
        persistence::readPatchDocument (*this, std::move (document), false);
}

void EqualizerProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    if (persistence::importLegacyProgram (*this, data, sizeInBytes))
        return;

    if (auto document = persistence::readChunk (data, sizeInBytes))
        persistence::readProgramDocument (*this, std::move (document));
}
