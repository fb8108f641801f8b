#include "processor/EqualizerProcessor.h"

#include "persistence/DocumentText.h"
#include "persistence/LegacyFormats.h"
#include "persistence/PatchDocument.h"

// Host state chunks: patch documents, and the fixed binary chunks of earlier
// versions, which are recognised by their exact size and tag.
// The host's state also carries the instance's high accuracy, as the root's
// quality="high"; a document without it (an older one, a preset file) means off.
void EqualizerProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto document = persistence::writePatchDocument (*this, false);

    if (isHighAccuracy())
        document->setAttribute ("quality", "high");

    persistence::writeChunk (*document, destData);
}

void EqualizerProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    persistence::writeChunk (*persistence::writeProgramDocument (*this), destData);
}

void EqualizerProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (persistence::importLegacyBank (*this, data, sizeInBytes))
    {
        setHighAccuracy (false);
        reportParametersToHost();
    }
    else if (auto document = persistence::readChunk (data, sizeInBytes))
    {
        const bool high = document->getStringAttribute ("quality") == "high";

        if (persistence::readPatchDocument (*this, std::move (document), false) == persistence::hostStateRead)
            setHighAccuracy (high);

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
