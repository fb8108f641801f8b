#pragma once

#include "dsp/Section.h"

namespace orvo_q7
{
    struct MidBandNetwork;

    // Resonant bell band with a Q switch: a series LC pair chosen by an eleven-position
    // frequency switch, a series resistance chosen by the Q switch, and the gain pot.
    class MidBand : public Section<2>
    {
    public:
        void updateCoefficients() override;

        float freqPosition = 0.0f;
        float qSwitch = 0.0f;
        float gain = 0.5f;

    protected:
        explicit MidBand (const MidBandNetwork& n) : network (&n) {}

    private:
        const MidBandNetwork* network;   // tapers, component table and Q resistances of the band
    };

    class LowMid : public MidBand
    {
    public:
        LowMid();
    };

    class HighMid : public MidBand
    {
    public:
        HighMid();
    };
}
