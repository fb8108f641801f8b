// Each section's digital response must equal the response of the modelled analogue
// network, solved here independently by nodal analysis, at the frequency that the
// bilinear transform maps onto it. This catches a wrong term in any prototype
// expansion, which a handful of dB figures would not.

#include "FilterResponse.h"
#include "dsp/PotTaper.h"
#include "orvo-q3/sections/HighCut.h"
#include "orvo-q3/sections/HighLow.h"
#include "orvo-q3/sections/LowCut.h"
#include "orvo-q3/sections/Mid.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <string>
#include <vector>

namespace
{
    using cplx = std::complex<double>;

    // A two-terminal part between nodes a and b. Values are in ohms, farads or henries according
    // to the kind, and swapping a and b changes nothing.
    struct Element
    {
        enum Kind { R, C, L } kind;
        int a, b;
        double value;
    };

    // Node numbers: ground, input (driven with 1 V), output, and the summing node of an
    // inverting amplifier stage (held at 0 V, drawing no current); inner nodes follow.
    enum Node { gnd, in, out, S, n1, n2, n3, n4, n5, n6, n7, n8, n9 };
    // The node numbers index the matrix directly, so n9 must stay the last one for this size to
    // hold.
    constexpr int nodeCount = n9 + 1;

    struct Network
    {
        bool invertingStage;   // true: H = -Vout/Vin of an amplifier driving `out`
        std::vector<Element> elements;
    };

    // Solves the node voltages by Gaussian elimination. A passive network gets Kirchhoff's
    // current law at the output and every inner node; an amplifier stage gets it at the
    // summing node and every inner node, with the output voltage as the extra unknown.
    cplx solveNetwork (const Network& network, double omega)
    {
        // Nodal admittance matrix over all nodes, including those with a known voltage. The rows
        // and columns needed are picked out afterwards.
        cplx Y[nodeCount][nodeCount] = {};

        for (const auto& e : network.elements)
        {
            // The admittances are 1/R, jwC and 1/(jwL). A coil makes omega = 0 a division by zero,
            // so the frequencies tested must be above 0 Hz.
            const cplx y = e.kind == Element::R ? cplx (1.0 / e.value)
                         : e.kind == Element::C ? cplx (0.0, omega * e.value)
                                                : 1.0 / cplx (0.0, omega * e.value);
            // Each part adds its admittance to both diagonal entries and subtracts it from the two
            // cross entries, so a row times the node voltages gives the net current leaving that
            // node.
            Y[e.a][e.a] += y;
            Y[e.b][e.b] += y;
            Y[e.a][e.b] -= y;
            Y[e.b][e.a] -= y;
        }

        // An amplifier output supplies whatever current is needed, so the current sum at `out`
        // gives no usable equation and the one at S takes its place. S is at 0 V and is therefore
        // not an unknown. `out` must stay first, because the result is read from row 0.
        std::vector<int> unknowns { out }, equations { network.invertingStage ? S : out };

        for (int n = n1; n < nodeCount; ++n)
        {
            // A node that no part touches would give a row of zeros and a singular system. The
            // smaller networks leave several of these out.
            bool used = false;

            for (const auto& e : network.elements)
                used = used || e.a == n || e.b == n;

            if (used)
            {
                unknowns.push_back (n);
                equations.push_back (n);
            }
        }

        const int size = (int) unknowns.size();
        std::vector<std::vector<cplx>> m (size, std::vector<cplx> (size + 1));

        for (int r = 0; r < size; ++r)
        {
            for (int c = 0; c < size; ++c)
                m[r][c] = Y[equations[r]][unknowns[c]];

            // The known input voltage moves to the right-hand side. Ground and S are at 0 V and
            // add nothing.
            m[r][size] = -Y[equations[r]][in];   // the input at 1 V
        }

        for (int c = 0; c < size; ++c)
        {
            // Taking the largest entry as pivot is essential here, not just better for accuracy:
            // in the high/low network no part joins S and `out` directly, so the first diagonal
            // entry starts at zero.
            int pivot = c;

            for (int r = c + 1; r < size; ++r)
                if (std::abs (m[r][c]) > std::abs (m[pivot][c]))
                    pivot = r;

            std::swap (m[c], m[pivot]);

            // Each column is cleared above the pivot as well as below it, so no back substitution
            // is needed and row 0 ends up holding only the output voltage.
            for (int r = 0; r < size; ++r)
            {
                if (r == c)
                    continue;

                const cplx f = m[r][c] / m[c][c];

                for (int k = c; k <= size; ++k)
                    m[r][k] -= f * m[c][k];
            }
        }

        const cplx vOut = m[0][size] / m[0][0];
        // The sign is turned so that a flat inverting stage gives +1, the same as a digital
        // section that passes its input.
        return network.invertingStage ? -vOut : vOut;
    }

    using E = Element;

    Network lowCutNetwork (double C1, double C2, double L)
    {
        // With the capacitors shorted and the coil open at high frequencies, 2900 / (1900 + 2900)
        // = 0.604 remains. The comparison is of absolute level, so the section has to reproduce
        // this loss too.
        return { false, { { E::R, in, n1, 1900 }, { E::C, n1, n2, C1 }, { E::L, n2, gnd, L },
                          { E::C, n2, out, C2 }, { E::R, out, gnd, 2900 } } };
    }

    Network highCutNetwork (double L, double Ca, double Cb)
    {
        // At low frequencies only the resistors count, and the level is 12200 / (8000 + 12200) =
        // 0.604.
        return { false, { { E::R, in, n1, 8000 }, { E::C, n1, gnd, Ca }, { E::L, n1, out, L },
                          { E::C, out, gnd, Cb }, { E::R, out, gnd, 12200 } } };
    }

    Network midNetwork (double C, double Ecoil, float gain, const float (&taper)[15], double Rq)
    {
        // M is the part of the pot on the input side and L the part on the output side. This L is
        // a resistance, while E::L below marks the coil.
        const auto [L, M] = potParts (gain, taper, 10000);
        return { true, { { E::R, in, S, 23200 }, { E::R, out, S, 23200 }, { E::R, in, n1, M },
                         { E::R, n1, out, L }, { E::R, n1, n2, Rq }, { E::L, n2, n3, Ecoil },
                         { E::C, n3, S, C } } };
    }

    // Nodes of the high/low network: A = n1, Wl = n2, B = n3, Nl = n4, X1 = n5, T1 = n6,
    // Wh = n7, T2 = n8, X2 = n9.
    void addLowBand (Network& net, double Cl, double Ml, double Ll)
    {
        net.elements.insert (net.elements.end(), {
            { E::R, in, n1, 6800 }, { E::R, n1, n2, Ml }, { E::R, n2, n3, Ll }, { E::R, n3, out, 6800 },
            { E::R, n2, S, 12000 }, { E::C, n1, n4, Cl }, { E::C, n4, n3, Cl }, { E::C, n4, n2, 1e-8 } });
    }

    void addHighBand (Network& net, double Ch, double Mh, double Lh)
    {
        net.elements.insert (net.elements.end(), {
            { E::C, in, n5, Ch }, { E::R, n5, n6, 620 }, { E::R, n6, n7, Mh }, { E::R, n7, n8, Lh },
            { E::R, n8, n9, 620 }, { E::C, n9, out, Ch }, { E::C, n7, S, 1.5e-8 } });
    }

    // A capacitance of zero stands for a band that is switched off. The gain of that band then has
    // no effect on the network, so a case can pass an off-centre gain and show that the section
    // ignores it as well.
    Network highLowNetwork (double Ch, double Cl, float highGain, float lowGain)
    {
        const auto h = potParts (highGain, orvo_q3::HighLow::highTaper, 10000);
        const auto l = potParts (lowGain, orvo_q3::HighLow::lowTaper, 50000);
        Network net { true, {} };

        if (Cl > 0)
        {
            addLowBand (net, Cl, l.M, l.L);
        }
        else
        {
            // Without the low band the pot and its capacitors drop out, and the two 6800 ohm
            // resistors meet at n1. Nodes n2 to n4 stay unused and the solver skips them.
            net.elements.insert (net.elements.end(), {
                { E::R, in, n1, 6800 }, { E::R, n1, out, 6800 }, { E::R, n1, S, 12000 } });
        }

        if (Ch > 0)
        {
            addHighBand (net, Ch, h.M, h.L);
        }
        else
        {
            // High capacitors shorted, high pot at its centre.
            net.elements.insert (net.elements.end(), {
                { E::R, in, n6, 620 }, { E::R, n6, n7, 5000 }, { E::R, n7, n8, 5000 },
                { E::R, n8, out, 620 }, { E::C, n7, S, 1.5e-8 } });
        }

        return net;
    }

    // Holds the filter apart from its section type, so that sections of different classes and
    // orders fit in one table.
    struct Coefficients
    {
        std::vector<double> values;
        int order;
        double sampleRate;
    };

    template <typename Section>
    Coefficients targetsOf (const Section& s)
    {
        return { std::vector<double> (s.target, s.target + Section::numCoefficients), Section::order, s.sampleRate };
    }

    template <typename Section>
    std::function<Coefficients (float)> section (std::function<void (Section&)> settings)
    {
        // The settings are captured by copy because the returned function outlives this call. Each
        // call builds a new section, so no state passes from one rate to the next.
        return [settings] (float rate)
        {
            Section s;
            s.setSampleRate (rate);
            s.reset();
            // The settings go in after the reset and before the update, which turns them into
            // targets. Fields that a case does not mention keep the values the section starts
            // with, and this is how the one-band and preload cases leave a switch off.
            settings (s);
            s.updateCoefficients();
            return targetsOf (s);
        };
    }

    struct NetworkCase
    {
        std::string name;
        std::function<Coefficients (float)> build;
        Network network;
        // These rates apply unless a case lists its own, as the HighCut case does whose part
        // values carry correction factors and which runs at 44.1 kHz alone.
        std::vector<float> rates { 44100.0f, 96000.0f };
    };

    using namespace orvo_q3;

    // Each row pairs control settings with the parts they should select. For example, highFreq 2/3
    // and lowFreq 0.5 belong to 2.2e-8 F and 1e-7 F. The preload rows compare coefficients that
    // are computed even while the section is off.
    const std::vector<NetworkCase> networkCases = {
        { "LowCut 70 Hz", section<LowCut> ([] (LowCut& s) { s.cutPosition = 0.5f; }),
          lowCutNetwork (3.1302e-7, 8.6198e-7, 7.0) },
        { "HighCut 8 kHz band A", section<HighCut> ([] (HighCut& s) { s.cutPosition = 0.2f; }),
          highCutNetwork (1.012 * 0.16, 0.602 * 4.7e-9, 1.18 * 4.7e-9), { 44100.0f } },
        { "HighCut preload", section<HighCut> ([] (HighCut& s) { s.cutPosition = 1.0f; }),
          highCutNetwork (0.05, 3.3e-9, 3.3e-9) },
        { "Mid 0.7 kHz broad", section<Mid> ([] (Mid& s) { s.midFreq = 2.0f / 6; s.midGain = 0.8f; }),
          midNetwork (4.935e-8, 1.05, 0.8f, Mid::broadTaper, 6800) },
        { "Mid 0.7 kHz narrow cut", section<Mid> ([] (Mid& s) { s.midFreq = 2.0f / 6; s.midQ = 1; s.midGain = 0.15f; }),
          midNetwork (4.935e-8, 1.05, 0.15f, Mid::narrowTaper, 2700) },
        { "HighLow both 12 kHz 60 Hz",
          section<HighLow> ([] (HighLow& s) { s.highFreq = 2.0f / 3; s.highGain = 0.8f; s.lowFreq = 0.5f; s.lowGain = 0.3f; }),
          highLowNetwork (2.2e-8, 1e-7, 0.8f, 0.3f) },
        { "HighLow both 16 kHz 220 Hz",
          section<HighLow> ([] (HighLow& s) { s.highFreq = 1; s.highGain = 0.35f; s.lowFreq = 1; s.lowGain = 0.9f; }),
          highLowNetwork (1e-8, 1.5e-8, 0.35f, 0.9f) },
        { "HighLow high alone 10 kHz",
          section<HighLow> ([] (HighLow& s) { s.highFreq = 1.0f / 3; s.highGain = 0.8f; s.lowGain = 0.3f; }),
          highLowNetwork (3.3e-8, 0, 0.8f, 0.3f) },
        { "HighLow low alone 110 Hz",
          section<HighLow> ([] (HighLow& s) { s.highGain = 0.8f; s.lowFreq = 0.75f; s.lowGain = 0.3f; }),
          highLowNetwork (0, 4.7e-8, 0.8f, 0.3f) },
        { "HighLow preload",
          section<HighLow> ([] (HighLow& s) { s.highGain = 0.65f; s.lowGain = 0.2f; }),
          highLowNetwork (3.3e-8, 2e-7, 0.65f, 0.2f) },
    };
}

TEST (Q3Networks, DigitalResponseEqualsTheNetworkAtTheWarpedFrequency)
{
    for (const auto& c : networkCases)
    {
        for (const float rate : c.rates)
        {
            const auto coefficients = c.build (rate);

            // The highest frequency stays below 22050 Hz, the Nyquist limit of the lowest rate.
            for (const double f : { 20.0, 65.0, 210.0, 1000.0, 4700.0, 12000.0, 19000.0 })
            {
                const cplx digital = filter_response::response (coefficients.values.data(), coefficients.order, f, rate);
                // The bilinear transform squeezes the analogue axis into the range below Nyquist:
                // at 44.1 kHz, a digital 12 kHz corresponds to about 16.1 kHz in the network.
                // Without this mapping the two responses would drift apart towards the top.
                const cplx analogue = solveNetwork (c.network, filter_response::warpedOmega (f, rate));

                // The difference is taken between complex values, so phase and sign must agree as
                // well as level. Scaling by the analogue magnitude keeps the test equally strict
                // where the network attenuates strongly.
                EXPECT_LT (std::abs (digital - analogue), 1e-6 * std::abs (analogue))
                    << c.name << " at " << f << " Hz, " << rate << " Hz: digital " << digital << ", network " << analogue;
            }
        }
    }
}
