#include "HighCut.h"

#include "dsp/SwitchPosition.h"

namespace orvo_q3
{
    namespace
    {
        // "6 kHz", "8 kHz", "10 kHz", "14 kHz", "18 kHz", then "Off" for 1 and above or below 0.
        constexpr float bucketStarts[] = { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f };
        constexpr int offPosition = 5;

        constexpr double Rs = 8000.0;    // source resistance
        constexpr double RL = 12200.0;   // load resistance across Cb, carrying the output

        // Base inductance and capacitance of a position, and per sample-rate band A..D the
        // factors (fL, fa, fb) giving L = fL*L0, Ca = fa*C0, Cb = fb*C0. The bilinear
        // transform is not pre-warped, so the factors keep each corner on its label.
        struct Position
        {
            double L0, C0;
            double factors[4][3];
        };

        constexpr Position positions[] = {
            { 0.2,  5.8e-9, { { 1.192, 0.616, 1.256 }, { 1.192, 0.68,  1.294 }, { 1.268, 0.68,  1.308 }, { 1.268, 0.68,  1.308 } } }, // 6 kHz
            { 0.16, 4.7e-9, { { 1.012, 0.602, 1.18  }, { 1.064, 0.616, 1.18  }, { 1.116, 0.666, 1.256 }, { 1.116, 0.666, 1.256 } } }, // 8 kHz
            { 0.1,  5.5e-9, { { 1.206, 0.358, 0.756 }, { 1.23,  0.372, 0.782 }, { 1.384, 0.424, 0.872 }, { 1.384, 0.424, 0.872 } } }, // 10 kHz
            { 0.08, 3.3e-9, { { 0.794, 0.346, 0.794 }, { 0.872, 0.358, 0.834 }, { 1.076, 0.474, 1.064 }, { 1.128, 0.474, 1.064 } } }, // 14 kHz
            { 0.05, 3.3e-9, { { 0.526, 0.114, 0.34  }, { 0.718, 0.142, 0.41  }, { 1.334, 0.23,  0.654 }, { 1.436, 0.23,  0.654 } } }, // 18 kHz
        };

        // Loaded when "Off" is the first setting: the "18 kHz" base values, unscaled.
        constexpr double preloadL = 0.05, preloadC = 3.3e-9;

        // Shunt Ca, series L, shunt Cb between Rs and RL; passes RL/(Rs + RL) below the corner.
        void buildNetwork (double L, double Ca, double Cb, double* den, double* num)
        {
            den[0] = Rs + RL;
            den[1] = L + (Ca + Cb) * Rs * RL;
            den[2] = L * (RL * Cb + Rs * Ca);
            den[3] = L * Ca * Cb * Rs * RL;

            num[0] = RL;
            num[1] = num[2] = num[3] = 0.0;
        }
    }

    // 1/0.604 restores unity gain below the corner while the section is on.
    HighCut::HighCut() : CutFilter (1.656) {}

    bool HighCut::isOff() const
    {
        return switchPosition (cutPosition, bucketStarts) == offPosition;
    }

    void HighCut::buildPrototype (double* den, double* num) const
    {
        const auto& p = positions[switchPosition (cutPosition, bucketStarts)];
        const auto& f = p.factors[sampleRateBand (sampleRate)];
        buildNetwork (f[0] * p.L0, f[1] * p.C0, f[2] * p.C0, den, num);
    }

    void HighCut::buildPreload (double* den, double* num) const
    {
        buildNetwork (preloadL, preloadC, preloadC, den, num);
    }
}
