/*
 * Gives the JUCE wrapper a new processor, which the wrapper then owns.
 */
#include "Orvo_q3AudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Orvo_q3AudioProcessor();
}
