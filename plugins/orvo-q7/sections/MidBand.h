#pragma once

#include "dsp/Section.h"

namespace orvo_q7
{
    // Resonant bell band with a Q switch.
    class MidBand : public Section<2>
    {
    public:
        float freqPosition = 0.0f;
        float qSwitch = 0.0f;
        float gain = 0.5f;
    };

    class LowMid : public MidBand
    {
    public:
        void updateCoefficients() override;
    };

    class HighMid : public MidBand
    {
    public:
        void updateCoefficients() override;
    };
}
