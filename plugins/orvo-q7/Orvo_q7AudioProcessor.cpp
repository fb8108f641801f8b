/*
 * Maps two kinds of index onto the sections: section() takes a processing slot, setting() a host
 * parameter index. Both return references into the rack itself, so a write through setting() lands
 * directly in the section's field.
 */
#include "Orvo_q7AudioProcessor.h"
#include "Orvo_q7Parameters.h"

namespace orvo_q7
{
    FxSZBase& Sections::section (int processingIndex)
    {
        switch (processingIndex)
        {
            case highCutSection: return highCut;
            case highSection: return high;
            case highMidSection: return highMid;
            case lowMidSection: return lowMid;
            case lowSection: return low;
            // lowCutSection arrives here, as does an index outside the enum.
            default:             return lowCut;
        }
    }

    float& Sections::setting (int parameterIndex)
    {
        switch (parameterIndex)
        {
            case highCutFreq: return highCut.cutPosition;
            case highFreq: return high.freqPosition;
            case highShelfPeak: return high.shelfPeak;
            case highGain: return high.gain;
            case highMidFreq: return highMid.freqPosition;
            case highMidQ: return highMid.qSwitch;
            case highMidGain: return highMid.gain;
            case lowMidFreq: return lowMid.freqPosition;
            case lowMidQ: return lowMid.qSwitch;
            case lowMidGain: return lowMid.gain;
            case lowFreq: return low.freqPosition;
            case lowShelfPeak: return low.shelfPeak;
            case lowGain: return low.gain;
            // lowCutFreq lands here. So would bypass, phaseOn and outputVol, which drive no
            // section, so callers must not pass those.
            default: return lowCut.cutPosition;
        }
    }
}
