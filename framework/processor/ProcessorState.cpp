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
        reportParametersToHost();
    else if (auto document = persistence::readChunk (data, sizeInBytes))
    {
        persistence::readPatchDocument (*this, std::move (document), false);
        reportParametersToHost();
    }
}

void EqualizerProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    if (persistence::importLegacyProgram (*this, data, sizeInBytes))
        reportParametersToHost();
    else if (auto document = persistence::readChunk (data, sizeInBytes))
    {
        persistence::readProgramDocument (*this, std::move (document));
        reportParametersToHost();
    }
}

// A host may have heard of other values just before a restore: VST3 hosts set a
// program first, and JUCE's wrapper queues that program's values and passes them on
// after the restore, where they would also overwrite the restored ones; during the
// restore itself it passes nothing on. So the report waits for the timer, after the
// restore, and states every value the plug-in then plays. VST2 hosts read every
// parameter again after a chunk or a program change, and take a report as automation.
// A processor outside any wrapper (the tools, the tests) behaves as the VST2 one.
bool EqualizerProcessor::behavesAsVst2() const
{
    return wrapperType == wrapperType_VST || wrapperType == wrapperType_Undefined;
}

void EqualizerProcessor::reportParametersToHost()
{
    if (behavesAsVst2())
        return;

    reportPending = true;

    if (! processedSincePrepare.load())
        restoreAtRest = true;
}

void EqualizerProcessor::sendPendingReport()
{
    if (! reportPending.exchange (false))
        return;

    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());

    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}
