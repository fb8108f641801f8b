/*
 * Turns a switch position into the coefficients of a third-order high-pass, indexed by power of s.
 * position() decodes the control, isOff() reports position 0, and network() fills both polynomials
 * from three resistors. Check isOff() before buildPrototype(), whose table begins at position 1.
 */
#include "LowCut.h"

#include "dsp/SwitchPosition.h"

namespace orvo_q7
{
    namespace
    {
        // Three equal series capacitors with resistors Ra, Rb, Rc to ground.
        constexpr double C = 1.5e-7;

        struct Resistors
        {
            double Ra, Rb, Rc;
        };

        // Switch positions 1..5: "27 Hz", "47 Hz", "82 Hz", "150 Hz", "270 Hz".
        constexpr Resistors positions[] = {
            { 77927.2, 30192.0,  44399.2 },
            { 46059.8, 18892.8,  27087.8 },
            { 24723.4,  8800.0,  14141.4 },
            { 13700.0,  4900.0,   7900.0 },
            {  7500.0,  2700.0,   4300.0 },
        };

        constexpr Resistors preload { 76700.0, 88800.0, 43700.0 };

        void network (const Resistors& r, double* den, double* num)
        {
            // This term ends both polynomials while the lower num terms are 0, so the gain is 0 at
            // DC and tends to 1 at high frequencies.
            const double s3 = C * C * C * r.Ra * r.Rb * r.Rc;
            den[0] = 1.0;
            den[1] = C * (r.Rc + 2.0 * r.Rb);
            den[2] = C * C * r.Rb * (r.Ra + 2.0 * r.Rc);
            den[3] = s3;
            num[0] = num[1] = num[2] = 0.0;
            num[3] = s3;
        }

        int position (float cutPosition)
        {
            return switchPosition (cutPosition, 5);
        }
    }

    bool LowCut::isOff() const
    {
        return position (cutPosition) == 0;
    }

    void LowCut::buildPrototype (double* den, double* num) const
    {
        // Position 2, "47 Hz", reads row 1; position 0 has no row.
        network (positions[position (cutPosition) - 1], den, num);
    }

    void LowCut::buildPreload (double* den, double* num) const
    {
        network (preload, den, num);
    }
}
