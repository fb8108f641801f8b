#pragma once

#include "dsp/Section.h"

namespace orvo_q7
{
    // Outer boost/cut band: second-order shelf or third-order bell.
    class ShelfPeakBand : public Section<3>
    {
    public:
        float freqPosition = 0.0f;
        float shelfPeak = 0.0f;
        float gain = 0.5f;
    };

    class Low : public ShelfPeakBand
    {
    public:
        void updateCoefficients() override;
    };

    class High : public ShelfPeakBand
    {
    public:
        void updateCoefficients() override;
    };
}
