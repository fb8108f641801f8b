#pragma once

#include "dsp/Section.h"

namespace orvo_q3
{
    // The interacting low and high shelving bands, modelled as one network.
    class HighLow : public Section<4>
    {
    public:
        void updateCoefficients() override;

        float highFreq = 0.0f;
        float highGain = 0.5f;
        float lowFreq = 0.0f;
        float lowGain = 0.5f;

        // Tapers of the high (10 kOhm) and low (50 kOhm) gain pots.
        static const float highTaper[15];
        static const float lowTaper[15];
    };
}
