/*
 * Computes an outer band's analogue ratio, constant term first, from the pot split and two
 * capacitor values. Shelf and bell are functions held as pointers in the band's constant network,
 * so low and high share one update routine. The off position preloads the bell and returns early;
 * otherwise the chosen function fills the arrays, and a bell loads at full order while a shelf
 * loads as order 2. In all four functions swapping L and M swaps num and den, so cut mirrors
 * boost.
 */
#include "ShelfPeakBand.h"

#include "dsp/SwitchPosition.h"
#include "dsp/PotTaper.h"
#include "dsp/RateTables.h"

namespace orvo_q7
{
    namespace
    {
        constexpr double R1 = 620.0;
        constexpr double R2 = 15000.0;
        constexpr double Rp = 10000.0;    // gain pot, split into L (boost side) and M

        struct Capacitors
        {
            double shared;   // in both modes
            double peak;     // added for the bell
        };

        struct CapacitorRow
        {
            Capacitors base;
            Capacitors factors[4];   // per sample-rate band A..D, against the unwarped transform

            // Each capacitor has its own factor, so a rate band can shift the bell part and leave
            // the shared one alone. For the high band's last row in band 0 this gives 1.5e-8 * 1
            // and 1.8e-9 * 0.38 = 6.84e-10.
            Capacitors at (int band) const
            {
                return { base.shared * factors[band].shared, base.peak * factors[band].peak };
            }
        };

        constexpr CapacitorRow fixedRow (double shared, double peak)
        {
            return { { shared, peak }, { { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } } };
        }

        using Prototype = void (*) (PotParts, Capacitors, double* den, double* num);

        // Low shelf and bell; the common factor R2 cancels and is left out.
        void lowShelf (PotParts pot, Capacitors c, double* den, double* num)
        {
            const double L = pot.L, M = pot.M, Ca = c.shared;
            // These two terms set the gain at zero frequency; the others are equal, so the gain
            // returns to 1 at the top. With L = 10000 and M = 0 it is 10620 * 15620 / (620 *
            // 25620), about 10.4 or 20.4 dB.
            den[0] = (M + R1) * (L + R1 + R2);
            num[0] = (L + R1) * (M + R1 + R2);
            den[1] = num[1] = Ca * ((2 * R1 + R2) * L * M + R1 * (R1 + R2) * Rp);
            den[2] = num[2] = Ca * Ca * R1 * (R1 + R2) * L * M;
        }

        // The gain is 1 at both frequency ends, and only the first-order terms differ. As Cb grows
        // very large the terms that carry it dominate, and once s * Cb is cancelled they are
        // exactly those of lowShelf.
        void lowPeak (PotParts pot, Capacitors c, double* den, double* num)
        {
            const double L = pot.L, M = pot.M, Ca = c.shared, Cb = c.peak;
            const double common1 = 2 * Ca * (L * M + R1 * Rp);
            den[0] = num[0] = 2 * R1 + Rp;
            den[1] = common1 + Cb * (M + R1) * (L + R1 + R2);
            num[1] = common1 + Cb * (L + R1) * (M + R1 + R2);
            den[2] = num[2] = Ca * Cb * ((2 * R1 + R2) * L * M + R1 * (R1 + R2) * Rp) + 2 * Ca * Ca * R1 * L * M;
            den[3] = num[3] = Ca * Ca * Cb * R1 * (R1 + R2) * L * M;
        }

        // The low shelf's boost ratio moves to the squared terms here, so the gain is 1 at zero
        // frequency and reaches that ratio at the top.
        void highShelf (PotParts pot, Capacitors c, double* den, double* num)
        {
            const double L = pot.L, M = pot.M, C2 = c.shared;
            den[0] = num[0] = 1.0;
            den[1] = num[1] = C2 * (2 * R1 + R2 + Rp);
            den[2] = C2 * C2 * (M + R1) * (L + R1 + R2);
            num[2] = C2 * C2 * (L + R1) * (M + R1 + R2);
        }

        // With C1 = 0 this is exactly highShelf. C1 adds equal amounts to both sides, and its
        // equal cubic term brings the gain back to 1 at the top.
        void highPeak (PotParts pot, Capacitors c, double* den, double* num)
        {
            const double L = pot.L, M = pot.M, C1 = c.peak, C2 = c.shared;
            const double common2 = 2 * C1 * C2 * R1 * (R1 + R2 + Rp);
            den[0] = num[0] = 1.0;
            den[1] = num[1] = 2 * C1 * R1 + C2 * (2 * R1 + R2 + Rp);
            den[2] = C2 * C2 * (M + R1) * (L + R1 + R2) + common2;
            num[2] = C2 * C2 * (L + R1) * (M + R1 + R2) + common2;
            den[3] = num[3] = C1 * C2 * C2 * R1 * (2 * L * M + (R1 + R2) * Rp);
        }
    }

    // Both pointers share one signature but not one length: shelf writes entries 0 to 2, peak
    // writes 0 to 3.
    struct ShelfPeakNetwork
    {
        float taperTable[15];
        CapacitorRow capacitors[6];   // by switch position; row 0 ("Off") only feeds the preload
        Prototype shelf;              // second order
        Prototype peak;               // third order
    };

    namespace
    {
        constexpr ShelfPeakNetwork lowNetwork {
            { 0.408f, 0.5f, 0.592f, 0.678f, 0.75f, 0.813f, 0.865f, 0.906f, 0.937f, 0.963f, 0.984f, 1.0f, 1.0f, 1.0f, 1.0f },
            {
                fixedRow (7.75e-7,   3.2e-6),
                fixedRow (7.75e-7,   3.2e-6),       // "33 Hz"
                fixedRow (4.6992e-7, 1.8598e-6),    // "56 Hz"
                fixedRow (2.7135e-7, 1.09752e-6),   // "100 Hz"
                fixedRow (1.5075e-7, 6.017e-7),     // "180 Hz"
                fixedRow (7.82e-8,   3.4254e-7),    // "330 Hz"
            },
            lowShelf,
            lowPeak,
        };

        // Shared capacitor C2, bell capacitor C1.
        constexpr ShelfPeakNetwork highNetwork {
            { 0.411f, 0.5f, 0.589f, 0.672f, 0.743f, 0.806f, 0.858f, 0.9f, 0.933f, 0.961f, 0.983f, 1.0f, 1.0f, 1.0f, 1.0f },
            {
                fixedRow (7.2e-8, 4.98e-9),
                fixedRow (7.7472e-8, 7.84056e-9),                                                                       // "3.3 kHz"
                { { 5.46e-8, 4.98e-9 }, { { 1, 1.094 }, { 1, 1.094 }, { 1, 1.112 }, { 1, 1.112 } } },                   // "4.7 kHz"
                { { 3.5e-8, 3.48e-9 },  { { 1.036, 1.076 }, { 1.036, 1.076 }, { 1.038, 1.114 }, { 1.038, 1.114 } } },   // "6.8 kHz"
                { { 2.405e-8, 2.48e-9 }, { { 1, 0.83 }, { 1, 0.85 }, { 1, 1.056 }, { 1, 1.056 } } },                    // "10 kHz"
                { { 1.5e-8, 1.8e-9 },   { { 1, 0.38 }, { 1, 0.49 }, { 1, 0.924 }, { 1, 0.944 } } },                     // "15 kHz"
            },
            highShelf,
            highPeak,
        };
    }

    Low::Low() : ShelfPeakBand (lowNetwork) {}
    High::High() : ShelfPeakBand (highNetwork) {}

    void ShelfPeakBand::updateCoefficients()
    {
        const auto pot = potParts (gain, network->taperTable, Rp);
        // Selects one of six capacitor rows with no check here, so it must stay within 0 to 5.
        const int position = switchPosition (freqPosition, 5);
        const auto capacitors = network->capacitors[position].at (sampleRateBand (sampleRate));

        if (position == 0)
        {
            // The bell is preloaded whatever the mode: it holds the full third-order state.
            switchOff ([&] (double* den, double* num) { network->peak (pot, capacitors, den, num); });
            return;
        }

        setMixOn();

        const bool peak = shelfPeak > 0.0f;
        // The zeros keep the cubic entries defined when a shelf function leaves them unwritten.
        double den[4] = {}, num[4] = {};
        (peak ? network->peak : network->shelf) (pot, capacitors, den, num);

        // Read ahead of both load calls, so the test at the end sees the flag as it stood before
        // loading.
        const bool first = firstUpdate;

        if (peak)
            setPrototype (den, num);
        else
            loadLowerOrder (den, num, 2);

        // A first shelf update is in place already; there is no ramp to start.
        if (first && ! peak)
            updatePending = false;
    }
}
