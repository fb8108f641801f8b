/*
 * Translates processing and parameter indices into the filter section or the setting they stand
 * for. Both lookups return references, so a caller works on the stored object itself.
 */
#include "Orvo_q3AudioProcessor.h"
#include "Orvo_q3Parameters.h"

namespace orvo_q3
{
    FxSZBase& Sections::section (int processingIndex)
    {
        switch (processingIndex)
        {
            case highCutSection: return highCut;
            case highLowSection: return highLow;
            case midSection: return mid;
            default:             return lowCut;
        }
    }

    float& Sections::setting (int parameterIndex)
    {
        switch (parameterIndex)
        {
            case highCutFreq: return highCut.cutPosition;
            case highFreq: return highLow.highFreq;
            case highGain: return highLow.highGain;
            case midFreq: return mid.midFreq;
            case midQ: return mid.midQ;
            case midGain: return mid.midGain;
            case lowFreq: return highLow.lowFreq;
            case lowGain: return highLow.lowGain;
            // An index without a case of its own lands on the low cut, so a new parameter needs
            // its case here.
            default: return lowCut.cutPosition;
        }
    }
}
