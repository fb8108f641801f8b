#include "Mid.h"

#include "dsp/SwitchPosition.h"
#include "dsp/PotTaper.h"

namespace orvo_q3
{
    const float Mid::narrowTaper[15] = { 0.417f, 0.5f, 0.583f, 0.661f, 0.733f, 0.796f, 0.849f, 0.893f,
                                         0.93f, 0.96f, 0.984f, 1.0f, 1.0f, 1.0f, 1.0f };
    const float Mid::broadTaper[15]  = { 0.433f, 0.5f, 0.567f, 0.632f, 0.695f, 0.753f, 0.807f, 0.856f,
                                         0.9f, 0.938f, 0.972f, 1.0f, 1.0f, 1.0f, 1.0f };

    namespace
    {
        // "Off", "0.35 kHz", "0.7 kHz", "1.6 kHz", "3.2 kHz", "4.8 kHz", then "7.2 kHz" for
        // 1 and above or below 0.
        constexpr float bucketStarts[] = { 1.0f / 6.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f, 1.0f };

        constexpr double potOhms = 10000.0;
        constexpr double narrowRq = 2700.0, broadRq = 6800.0;
        constexpr double feedbackOhms = 23200.0;   // 6800 + 2 * 8200, input and output to S

        // Resonant pair of each position (switch positions 1..6): C = k*C0, E = k*E0, with k
        // per sample-rate band A..D placing the peak on its label, since the bilinear transform
        // is not pre-warped.
        struct Position
        {
            double C0, E0;
            double k[4];
        };

        constexpr Position positions[] = {
            { 1e-7,     2.0,  { 1.014, 1.014, 1.014, 1.012 } },   // 0.35 kHz
            { 4.935e-8, 1.05, { 1.0,   1.0,   1.0,   1.0   } },   // 0.7 kHz
            { 2.2e-8,   0.45, { 0.998, 1.0,   0.998, 1.0   } },   // 1.6 kHz
            { 1.22e-8,  0.2,  { 0.99,  0.992, 1.004, 1.004 } },   // 3.2 kHz
            { 4.7e-9,   0.2,  { 1.036, 1.044, 1.07,  1.072 } },   // 4.8 kHz
            { 2.42e-9,  0.2,  { 0.916, 0.928, 0.982, 0.984 } },   // 7.2 kHz
        };

        // "Off" preloads the lowest position, so the filter state is meaningful when the
        // band is switched on.
        constexpr int preloadPosition = 1;

        // D(s) of the network; N(s) is the same with L and M exchanged, so the response is 1
        // at DC and at infinity and (L*M + 23200*L + Rq*Rp)/(L*M + 23200*M + Rq*Rp) at resonance.
        void buildNetwork (double C, double E, double L, double M, double Rq, double* d)
        {
            d[0] = 6800.0 * (L + M);
            d[1] = 6800.0 * C * (L * M + feedbackOhms * M + Rq * (L + M));
            d[2] = 6800.0 * C * E * (L + M);
        }
    }

    void Mid::updateCoefficients()
    {
        const bool narrow = midQ > 0.0f;
        const auto pot = potParts (midGain, narrow ? narrowTaper : broadTaper, potOhms);
        const double Rq = narrow ? narrowRq : broadRq;
        const int position = switchPosition (midFreq, bucketStarts);

        auto build = [&] (int p, double* den, double* num)
        {
            const auto& c = positions[p - 1];
            const double k = c.k[sampleRateBand (sampleRate)];
            buildNetwork (k * c.C0, k * c.E0, pot.L, pot.M, Rq, den);
            buildNetwork (k * c.C0, k * c.E0, pot.M, pot.L, Rq, num);
        };

        if (position == 0)
        {
            switchOff ([&] (double* den, double* num) { build (preloadPosition, den, num); });
            return;
        }

        double den[3], num[3];
        build (position, den, num);
        setMixOn();
        setPrototype (den, num);
    }
}
