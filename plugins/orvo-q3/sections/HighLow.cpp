#include "HighLow.h"

#include "dsp/SwitchPosition.h"
#include "dsp/PotTaper.h"

namespace orvo_q3
{
    const float HighLow::highTaper[15] = { 0.43f, 0.5f, 0.57f, 0.637f, 0.7f, 0.758f, 0.81f, 0.856f,
                                           0.896f, 0.931f, 0.963f, 1.0f, 1.0f, 1.0f, 1.0f };
    const float HighLow::lowTaper[15]  = { 0.434f, 0.5f, 0.566f, 0.631f, 0.693f, 0.751f, 0.805f, 0.854f,
                                           0.897f, 0.936f, 0.969f, 1.0f, 1.0f, 1.0f, 1.0f };

    namespace
    {
        constexpr double highPotOhms = 10000.0;
        constexpr double lowPotOhms = 50000.0;

        // High switch: "Off", "10 kHz", "12 kHz", then "16 kHz" for 1 and above or below 0.
        // Low switch: "Off", "35 Hz", "60 Hz", "110 Hz", then "220 Hz" likewise.
        constexpr float highBucketStarts[] = { 1.0f / 3.0f, 2.0f / 3.0f, 1.0f };
        constexpr float lowBucketStarts[] = { 0.25f, 0.5f, 0.75f, 1.0f };

        // Capacitor pair of each band by switch position; the "Off" entries only feed the
        // preload, which needs a complete network.
        constexpr double highCapacitors[] = { 3.3e-8, 3.3e-8, 2.2e-8, 1e-8 };
        constexpr double lowCapacitors[] = { 2e-7, 2e-7, 1e-7, 4.7e-8, 1.5e-8 };

        // Both bands: D(s) of order 4, expanded from the network's nodal equations. The fixed
        // parts (620, 6800, 12000 Ohm, 15 nF, 10 nF) are folded into the constants. N(s) is
        // the same expression with the parts of both pots exchanged.
        void bothBands (double Ch, double Cl, double Mh, double Lh, double Ml, double Ll, double* d)
        {
            const double Sh = Mh + Lh, Sl = Ml + Ll, MlLl = Ml * Ll, MhLh = Mh * Lh;
            const double Ch2 = Ch * Ch, Cl2 = Cl * Cl;

            d[0] = (1.02e-12 + 1.5e-16 * Ml)
                 + Cl * (0.000204 + 3e-8 * Ml)
                 + Ch * (0.000136 + 2e-8 * Ml)
                 + Ch * Cl * (27200.0 + 4.0 * Ml);

            d[1] = Cl * (1.02e-12 * Sl + 1.5e-16 * MlLl)
                 + Cl2 * (0.000102 * Sl)
                 + Ch * (Sh * (1.02e-12 + 1.5e-16 * Ml) + 3.26808e-8 + 3.006e-12 * Ml + 2.82e-12 * Ll + 1.5e-16 * MlLl)
                 + Ch * Cl * (Sh * (0.000204 + 3e-8 * Ml) + 6.53616 + 0.0007372 * Ml + 0.0007 * Ll + 5e-8 * MlLl)
                 + Ch * Cl2 * (13600.0 * Sl)
                 + Ch2 * (Sh * (6.8e-5 + 1e-8 * Ml) + 0.08432 + 1.24e-5 * Ml)
                 + Ch2 * Cl * (Sh * (13600.0 + 2.0 * Ml) + 16864000.0 + 2480.0 * Ml);

            d[2] = Cl2 * (1.02e-12 * MlLl)
                 + Ch * Cl * (Sh * (1.02e-12 * Sl + 1.5e-16 * MlLl) + 3.26808e-8 * Ml + 3.26808e-8 * Ll + 5.826e-12 * MlLl)
                 + Ch * Cl2 * (Sh * 0.000102 * Sl + 3.26808 * Sl + 0.00034 * MlLl)
                 + Ch2 * (1.9870008e-5 + 1.80606e-9 * Ml + 1.7484e-9 * Ll + 9.3e-14 * MlLl
                          + Mh * (3.20484e-8 + 2.913e-12 * Ml + 2.82e-12 * Ll + 1.5e-16 * MlLl)
                          + Lh * (6.324e-10 + 9.3e-14 * Ml)
                          + MhLh * (1.02e-12 + 1.5e-16 * Ml))
                 + Ch2 * Cl * (3974.0016 + 0.445532 * Ml + 0.434 * Ll + 3.1e-5 * MlLl
                               + Mh * (6.40968 + 0.0006506 * Ml + 0.000632 * Ll + 4e-8 * MlLl)
                               + Lh * (0.12648 + 8.66e-5 * Ml + 6.8e-5 * Ll + 1e-8 * MlLl)
                               + MhLh * (0.000204 + 3e-8 * Ml))
                 + Ch2 * Cl2 * (Sh * 6800.0 * Sl + 8432000.0 * Sl);

            d[3] = Ch * Cl2 * (Sh * 1.02e-12 * MlLl + 3.26808e-8 * MlLl)
                 + Ch2 * Cl * (1.9870008e-5 * Sl + 3.55446e-9 * MlLl
                               + Mh * (3.20484e-8 * Sl + 5.733e-12 * MlLl)
                               + Lh * (6.324e-10 * Sl + 9.3e-14 * MlLl)
                               + MhLh * (1.02e-12 * Sl + 1.5e-16 * MlLl))
                 + Ch2 * Cl2 * (1987.0008 * Ml + 1987.0008 * Ll + 0.2108 * MlLl
                                + Mh * (3.20484 * Sl + 0.000272 * MlLl)
                                + Lh * (0.06324 * Sl + 6.8e-5 * MlLl)
                                + MhLh * 0.000102 * Sl);

            d[4] = Ch2 * Cl2 * (1.9870008e-5 * MlLl + Mh * 3.20484e-8 * MlLl + Lh * 6.324e-10 * MlLl
                                + MhLh * 1.02e-12 * MlLl);
        }

        // High band alone (the low pot replaced by fixed resistors): D(s) of order 2.
        void highBandAlone (double Ch, double Mh, double Lh, double* d)
        {
            const double Sh = Mh + Lh;

            d[0] = 6800.0 * (2.0 * Ch + 1.5e-8);
            d[1] = 6800.0 * Ch * (1.5e-8 * (Sh + 32040.0) + Ch * (Sh + 1240.0));
            d[2] = 6800.0 * 1.5e-8 * Ch * Ch * (Mh + 620.0) * (Lh + 31420.0);
        }

        // Low band alone (high capacitors shorted, high pot at its centre): D(s) of order 3.
        void lowBandAlone (double Cl, double Ml, double Ll, double* d)
        {
            const double Sl = Ml + Ll, MlLl = Ml * Ll, Cl2 = Cl * Cl;

            d[0] = (0.76432 + 0.0001124 * Ml)
                 + Cl * (152864000.0 + 22480.0 * Ml);

            d[1] = (0.000208774008 + 2.058606e-8 * Ml + 1.58484e-8 * Ll + 8.43e-13 * MlLl)
                 + Cl * (41754.8016 + 4.881532 * Ml + 3.934 * Ll + 0.000281 * MlLl)
                 + Cl2 * (76432000.0 * Sl);

            d[2] = Cl * (0.000208774008 * Sl + 3.643446e-8 * MlLl)
                 + Cl2 * (20877.4008 * Sl + 1.9108 * MlLl);

            d[3] = Cl2 * (0.000208774008 * MlLl);
        }
    }

    void HighLow::updateCoefficients()
    {
        const auto high = potParts (highGain, highTaper, highPotOhms);
        const auto low = potParts (lowGain, lowTaper, lowPotOhms);

        const int highPosition = switchPosition (highFreq, highBucketStarts);
        const int lowPosition = switchPosition (lowFreq, lowBucketStarts);
        const double Ch = highCapacitors[highPosition];
        const double Cl = lowCapacitors[lowPosition];

        // A negative value in either switch silences the whole section.
        const bool anyNegative = highFreq < 0.0f || lowFreq < 0.0f;
        const bool highOn = ! anyNegative && highPosition > 0;
        const bool lowOn = ! anyNegative && lowPosition > 0;

        // N(s) is D(s) with the parts of each pot exchanged, so equal parts are flat.
        double den[5] = {}, num[5] = {};

        if (highOn && lowOn)
        {
            bothBands (Ch, Cl, high.M, high.L, low.M, low.L, den);
            bothBands (Ch, Cl, high.L, high.M, low.L, low.M, num);
            setMixOn();
            setPrototype (den, num);
        }
        else if (highOn)
        {
            highBandAlone (Ch, high.M, high.L, den);
            highBandAlone (Ch, high.L, high.M, num);
            setMixOn();
            loadLowerOrder (den, num, 2);
        }
        else if (lowOn)
        {
            lowBandAlone (Cl, low.M, low.L, den);
            lowBandAlone (Cl, low.L, low.M, num);
            setMixOn();
            loadLowerOrder (den, num, 3);
        }
        else
        {
            switchOff ([&] (double* d, double* n)
            {
                bothBands (Ch, Cl, high.M, high.L, low.M, low.L, d);
                bothBands (Ch, Cl, high.L, high.M, low.L, low.M, n);
            });
        }
    }
}
