#include "HighCut.h"

#include "dsp/SwitchPosition.h"
#include "dsp/RateTables.h"

namespace orvo_q7
{
    namespace
    {
        // Ladder of Ra, Rb, Rc with two 3.3 nF capacitors and one of 10 nF.
        constexpr double C = 3.3e-9;
        constexpr double Cx = 1e-8;

        struct Resistors
        {
            double Ra, Rb, Rc;
        };

        struct Position
        {
            Resistors base;
            Resistors factors[4];   // per sample-rate band A..D, against the unwarped transform
        };

        // Switch positions 0..4: "3.9 kHz", "5.6 kHz", "8.2 kHz", "12 kHz", "18 kHz".
        constexpr Position positions[] = {
            { { 5790, 8670, 8000 }, { { 0.698, 1.248, 0.8 },  { 0.716, 1.264, 0.8 },  { 0.82, 1.15, 1.0 },  { 0.84, 1.15, 1.0 } } },
            { { 3990, 5970, 5600 }, { { 0.698, 1.248, 0.8 },  { 0.716, 1.264, 0.8 },  { 0.82, 1.15, 1.0 },  { 0.84, 1.15, 1.0 } } },
            { { 2690, 3970, 3800 }, { { 0.622, 1.188, 0.8 },  { 0.66, 1.208, 0.8 },   { 0.82, 1.15, 1.0 },  { 0.84, 1.15, 1.0 } } },
            { { 1870, 2770, 2600 }, { { 0.378, 1.264, 0.32 }, { 0.426, 1.32, 0.32 },  { 0.66, 1.15, 1.0 },  { 0.68, 1.15, 1.0 } } },
            // At the lower rates Ra and Rb nearly vanish: in effect a first-order low-pass.
            { { 1250, 1670, 1780 }, { { 0.002, 0.002, 0.92 }, { 0.02, 0.02, 0.92 },   { 0.51, 1.114, 1.0 }, { 0.56, 1.15, 1.0 } } },
        };

        constexpr int offPosition = 5;

        // The "18 kHz" values without rate factors.
        constexpr Resistors preload = positions[4].base;

        void network (const Resistors& r, double* den, double* num)
        {
            den[0] = 1.0;
            den[1] = C * (r.Ra + r.Rb + r.Rc);
            den[2] = C * C * r.Rc * (r.Ra + r.Rb) + Cx * C * r.Ra * r.Rb;
            den[3] = Cx * C * C * r.Ra * r.Rb * r.Rc;
            num[0] = 1.0;
            num[1] = num[2] = num[3] = 0.0;
        }

        int position (float cutPosition)
        {
            return switchPosition (cutPosition, 5);
        }
    }

    bool HighCut::isOff() const
    {
        return position (cutPosition) == offPosition;
    }

    void HighCut::buildPrototype (double* den, double* num) const
    {
        const auto& p = positions[position (cutPosition)];
        const auto& f = p.factors[sampleRateBand (sampleRate)];
        network ({ f.Ra * p.base.Ra, f.Rb * p.base.Rb, f.Rc * p.base.Rc }, den, num);
    }

    void HighCut::buildPreload (double* den, double* num) const
    {
        network (preload, den, num);
    }
}
