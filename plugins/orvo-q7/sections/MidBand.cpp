/*
 * Turns a bell band's switch and knob values into an analogue second-order ratio, three den and
 * three num terms, constant term first. The gain knob is split into pot parts, the frequency
 * switch selects E and C, and the Q switch selects both the taper and the series resistance. Both
 * bands run the same update and differ just in the constant network their constructors hand to the
 * base. Swapping L and M swaps num and den, so cut mirrors boost.
 */
#include "MidBand.h"

#include "dsp/SwitchPosition.h"
#include "dsp/PotTaper.h"
#include "dsp/RateTables.h"

namespace orvo_q7
{
    namespace
    {
        constexpr double R3 = 30000.0;
        constexpr double Rp = 10000.0;    // gain pot, split into L (boost side) and M

        struct Components
        {
            double E;           // inductance
            double C;           // capacitance
            double Rb;          // series resistance before the Q switch adds its own
            double K[4];        // scales E and C per sample-rate band A..D, against the unwarped transform
        };
    }

    // Defined outside the unnamed namespace because the header forward-declares this type for the
    // base class pointer. The tables are filled by position, so exchanging two members of like
    // type, such as narrowRs and broadRs, would still compile and swap their values.
    struct MidBandNetwork
    {
        float narrowTaper[15];      // Q switch on: small series resistance
        float broadTaper[15];
        double narrowRs;            // added to Rb
        double broadRs;
        Components positions[11];   // by switch position; row 0 ("Off") only feeds the preload
    };

    namespace
    {
        constexpr MidBandNetwork lowMidNetwork {
            { 0.417f, 0.5f, 0.583f, 0.658f, 0.727f, 0.789f, 0.842f, 0.887f, 0.924f, 0.955f, 0.98f, 1.0f, 1.0f, 1.0f, 1.0f },
            { 0.436f, 0.5f, 0.564f, 0.627f, 0.687f, 0.745f, 0.798f, 0.847f, 0.892f, 0.932f, 0.968f, 1.0f, 1.0f, 1.0f, 1.0f },
            0.0,
            6200.0,
            {
                { 5.1,    1e-7,       3000, { 1, 1, 1, 1 } },
                { 5.1204, 1.004e-7,   3000, { 1, 1, 1, 1 } },                  // "220 Hz"
                { 5.1102, 6.8136e-8,  3000, { 1, 1, 1, 1 } },                  // "270 Hz"
                { 5.049,  4.653e-8,   3000, { 1, 1, 1, 1 } },                  // "330 Hz"
                { 3.507,  4.7094e-8,  3300, { 1, 1, 1, 1 } },                  // "390 Hz"
                { 3.5,    3.3e-8,     3300, { 1, 1, 1, 1 } },                  // "470 Hz"
                { 3.5,    2.2e-8,     3300, { 1.024, 1.024, 1.026, 1.026 } },  // "560 Hz"
                { 2.0706, 2.63262e-8, 3300, { 1, 1, 1, 1 } },                  // "680 Hz"
                { 2.1,    1.77e-8,    3300, { 1.006, 1.006, 1.008, 1.008 } },  // "820 Hz"
                { 1.3916, 1.81902e-8, 3600, { 1, 1, 1, 1 } },                  // "1000 Hz"
                { 1.4224, 1.23952e-8, 3600, { 1, 1, 1, 1 } },                  // "1200 Hz"
            },
        };

        constexpr MidBandNetwork highMidNetwork {
            { 0.425f, 0.5f, 0.575f, 0.647f, 0.714f, 0.775f, 0.829f, 0.876f, 0.915f, 0.949f, 0.977f, 1.0f, 1.0f, 1.0f, 1.0f },
            { 0.437f, 0.5f, 0.563f, 0.624f, 0.683f, 0.74f, 0.793f, 0.843f, 0.888f, 0.93f, 0.966f, 1.0f, 1.0f, 1.0f, 1.0f },
            4300.0,
            11100.0,
            {
                { 0.76, 1.5e-8, 0, { 1, 1, 1, 1 } },
                { 0.76, 1.5e-8, 0, { 0.990, 0.990, 0.992, 0.992 } },   // "1.5 kHz"
                { 0.76, 1e-8,   0, { 1.008, 1.008, 1.010, 1.010 } },   // "1.8 kHz"
                { 0.76, 6.8e-9, 0, { 0.998, 0.998, 1.004, 1.004 } },   // "2.2 kHz"
                { 0.5,  6.8e-9, 0, { 0.998, 1.000, 1.004, 1.004 } },   // "2.7 kHz"
                { 0.5,  4.7e-9, 0, { 0.974, 0.978, 0.988, 0.990 } },   // "3.3 kHz"
                { 0.5,  3.3e-9, 0, { 0.980, 0.982, 0.998, 1.000 } },   // "3.9 kHz"
                { 0.3,  3.9e-9, 0, { 0.954, 0.962, 0.982, 0.984 } },   // "4.7 kHz"
                { 0.3,  2.7e-9, 0, { 0.944, 0.952, 0.984, 0.986 } },   // "5.6 kHz"
                { 0.2,  2.7e-9, 0, { 0.926, 0.938, 0.986, 0.988 } },   // "6.8 kHz"
                { 0.2,  1.8e-9, 0, { 0.902, 0.922, 0.992, 0.996 } },   // "8.2 kHz"
            },
        };
    }

    // The base keeps just the address, so the network must outlive the band; a namespace-scope
    // constant does.
    LowMid::LowMid() : MidBand (lowMidNetwork) {}
    HighMid::HighMid() : MidBand (highMidNetwork) {}

    void MidBand::updateCoefficients()
    {
        const bool narrow = qSwitch > 0.0f;
        // The taper follows the Q switch, so flipping the switch can move L and M while the gain
        // knob stands still.
        const auto pot = potParts (gain, narrow ? network->narrowTaper : network->broadTaper, Rp);
        // Indexes eleven rows with no check here, so the result must stay within 0 to 10.
        const int position = switchPosition (freqPosition, 10);
        const auto& row = network->positions[position];
        const double K = row.K[sampleRateBand (sampleRate)];
        // Scaling both parts by K divides the resonance 1 / (2 pi sqrt (E * C)) by K and keeps the
        // ratio E / C. Low-mid row 6, with 3.5 and 2.2e-8, resonates near 573.6 Hz; K = 1.024
        // brings that to about 560.1 Hz.
        const double E = K * row.E, C = K * row.C;
        const double Rs = row.Rb + (narrow ? network->narrowRs : network->broadRs);

        // The common factor R3 cancels and is left out.
        const double den[3] = { Rp, C * (pot.L * pot.M + R3 * pot.M + Rs * Rp), C * E * Rp };
        // Only the middle term differs from den, by R3 * L against R3 * M, so the gain is 1 far
        // from resonance and num[1] / den[1] at it. With L = 10000, M = 0 and Rs = 3000 that is
        // 33000 / 3000 = 11, about 20.8 dB; L = M is flat.
        const double num[3] = { Rp, C * (pot.L * pot.M + R3 * pot.L + Rs * Rp), C * E * Rp };

        if (position == 0)
        {
            switchOff ([&] (double* d, double* n)
            {
                for (int i = 0; i < 3; ++i)
                {
                    d[i] = den[i];
                    n[i] = num[i];
                }
            });
            return;
        }

        setMixOn();
        setPrototype (den, num);
    }
}
