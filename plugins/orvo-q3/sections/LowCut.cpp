#include "LowCut.h"

#include "dsp/SwitchPosition.h"

namespace orvo_q3
{
    namespace
    {
        // "Off", "45 Hz", "70 Hz", "160 Hz", then "360 Hz" for 1 and above or below 0.
        constexpr float bucketStarts[] = { 0.25f, 0.5f, 0.75f, 1.0f };

        constexpr double R1 = 1900.0;   // source resistance
        constexpr double R2 = 2900.0;   // load resistance carrying the output

        struct Components { double C1, C2, L; };

        // Switch positions 1..4.
        constexpr Components components[] = {
            { 5.9e-7,    1.808e-6,   10.76  },   // 45 Hz
            { 3.1302e-7, 8.6198e-7,  7.0    },   // 70 Hz
            { 1.496e-7,  3.102e-7,   3.15   },   // 160 Hz
            { 9.34e-8,   1.692e-7,   1.3806 },   // 360 Hz
        };

        // Series C1, shunt L, series C2 between R1 and R2; passes R2/(R1 + R2) above the corner.
        void buildNetwork (const Components& c, double* den, double* num)
        {
            den[0] = 1.0;
            den[1] = c.C2 * R2 + c.C1 * R1;
            den[2] = c.L * c.C2 + R1 * R2 * c.C1 * c.C2 + c.L * c.C1;
            den[3] = (R1 + R2) * c.L * c.C1 * c.C2;

            num[0] = num[1] = num[2] = 0.0;
            num[3] = R2 * c.L * c.C1 * c.C2;
        }
    }

    // 1/0.604 restores unity gain above the corner while the section is on.
    LowCut::LowCut() : CutFilter (1.656) {}

    bool LowCut::isOff() const
    {
        return switchPosition (cutPosition, bucketStarts) == 0;
    }

    void LowCut::buildPrototype (double* den, double* num) const
    {
        buildNetwork (components[switchPosition (cutPosition, bucketStarts) - 1], den, num);
    }

    // Loaded when "Off" is the first setting: the "45 Hz" network.
    void LowCut::buildPreload (double* den, double* num) const
    {
        buildNetwork (components[0], den, num);
    }
}
