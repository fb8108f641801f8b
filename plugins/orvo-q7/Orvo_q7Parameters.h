#pragma once

#include "processor/ParameterTable.h"

// The parameters of ORVO-Q7 by name, in the order of its parameter table (the
// host's indices). The table takes its names from this list, so the two agree.
namespace orvo_q7
{
#define ORVO_Q7_PARAMETERS(X) \
    X (bypass) X (highCutFreq) X (highFreq) X (highShelfPeak) X (highGain) X (highMidFreq) \
    X (highMidQ) X (highMidGain) X (lowMidFreq) X (lowMidQ) X (lowMidGain) X (lowFreq) \
    X (lowShelfPeak) X (lowGain) X (lowCutFreq) X (phaseOn) X (outputVol)

#define ORVO_PARAMETER_ENUM(name) name,
#define ORVO_PARAMETER_NAME(name) #name,

    enum Parameter : int { ORVO_Q7_PARAMETERS (ORVO_PARAMETER_ENUM) numParameters };
    constexpr const char* parameterNames[] = { ORVO_Q7_PARAMETERS (ORVO_PARAMETER_NAME) };

#undef ORVO_PARAMETER_ENUM
#undef ORVO_PARAMETER_NAME

    // The sections by their place in the processing order.
    enum SectionSlot { highCutSection, highSection, highMidSection, lowMidSection, lowSection, lowCutSection };

    // The parameter table: names, kinds, defaults, texts and the section each one drives.
    const ProductInfo& productInfo();

    static_assert (numParameters == 17, "ORVO-Q7 has 17 host parameters");
}
