#pragma once

#include "processor/ParameterTable.h"

// The parameters of ORVO-Q3 by name, in the order of its parameter table (the
// host's indices). The table takes its names from this list, so the two agree.
namespace orvo_q3
{
#define ORVO_Q3_PARAMETERS(X) \
    X (bypass) X (highCutFreq) X (highFreq) X (highGain) X (midFreq) X (midQ) \
    X (midGain) X (lowFreq) X (lowGain) X (lowCutFreq) X (phaseOn) X (outputVol)

#define ORVO_PARAMETER_ENUM(name) name,
#define ORVO_PARAMETER_NAME(name) #name,

    enum Parameter : int { ORVO_Q3_PARAMETERS (ORVO_PARAMETER_ENUM) numParameters };
    constexpr const char* parameterNames[] = { ORVO_Q3_PARAMETERS (ORVO_PARAMETER_NAME) };

#undef ORVO_PARAMETER_ENUM
#undef ORVO_PARAMETER_NAME

    // The sections by their place in the processing order.
    enum SectionSlot { highCutSection, highLowSection, midSection, lowCutSection };

    // The parameter table: names, kinds, defaults, texts and the section each one drives.
    const ProductInfo& productInfo();

    static_assert (numParameters == 12, "ORVO-Q3 has 12 host parameters");
}
