/*
 * Gives JUCE's plug-in wrapper a new processor, which the caller then owns.
 */
#include "Orvo_q7AudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Orvo_q7AudioProcessor();
}
