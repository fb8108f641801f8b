#pragma once

#include "dsp/Section.h"

namespace orvo_q7
{
    struct ShelfPeakNetwork;

    // Outer boost/cut band: a gain pot between two fixed resistors, with capacitors chosen
    // by a six-position frequency switch; second-order shelf or third-order bell.
    class ShelfPeakBand : public Section<3>
    {
    public:
        void updateCoefficients() override;

        float freqPosition = 0.0f;
        float shelfPeak = 0.0f;
        float gain = 0.5f;

    protected:
        explicit ShelfPeakBand (const ShelfPeakNetwork& n) : network (&n) {}

    private:
        const ShelfPeakNetwork* network;   // taper, capacitor table and prototypes of the band
    };

    class Low : public ShelfPeakBand
    {
    public:
        Low();
    };

    class High : public ShelfPeakBand
    {
    public:
        High();
    };
}
