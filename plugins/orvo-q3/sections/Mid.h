#pragma once

#include "dsp/Section.h"

namespace orvo_q3
{
    // Resonant mid band with a broad/narrow switch.
    class Mid : public Section<2>
    {
    public:
        void updateCoefficients() override;

        float midFreq = 0.0f;
        float midQ = 0.0f;
        float midGain = 0.5f;

        // Tapers of the gain pot with the narrow (midQ above 0) and the broad bandwidth.
        static const float narrowTaper[15];
        static const float broadTaper[15];
    };
}
