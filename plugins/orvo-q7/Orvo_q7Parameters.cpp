/*
 * Builds the one constant description of the product: its parameters with kinds, defaults, switch
 * labels and sections, followed by the processing order and the names shown by hosts. Two helpers
 * turn plain label lists into bounded steps for the frequency switches, and productInfo()
 * assembles everything on first use. Rows are tied together by position, so a change in one list
 * usually needs the same change in the others.
 */
#include "Orvo_q7Parameters.h"

#include <cstddef>
#include <initializer_list>

namespace orvo_q7
{
    namespace
    {
        constexpr auto toggle = ParameterKind::toggle;
        constexpr auto stepped = ParameterKind::stepped;
        constexpr auto gain = ParameterKind::gain;
        constexpr auto output = ParameterKind::output;

        // Five-step switches share their bounds; only the labels differ.
        std::vector<StepLabel> fiveSteps (const char* l0, const char* l1, const char* l2,
                                          const char* l3, const char* l4, const char* l5)
        {
            // Six labels sit at 0, 0.2, 0.4, 0.6, 0.8 and 1, and each bound is the midpoint to the
            // next one: 0.4 lies between 0.3 and 0.5, the range of l2. Nothing follows the last
            // label, so its bound is 0 and not a midpoint.
            return { { asFloat (0.1), false, l0 }, { asFloat (0.3), false, l1 }, { 0.5, false, l2 },
                     { asFloat (0.7), false, l3 }, { asFloat (0.9), false, l4 }, { 0, false, l5 } };
        }

        std::vector<StepLabel> tenSteps (std::initializer_list<const char*> names)
        {
            // Midpoints between eleven positions spaced 0.1 apart, with 0 again closing the list.
            // The plain values 0.25 and 0.75 are exact in binary, unlike those passed through
            // asFloat.
            static constexpr double bounds[] = { asFloat (0.05), asFloat (0.15), 0.25, asFloat (0.35), asFloat (0.45),
                                                 asFloat (0.55), asFloat (0.65), 0.75, asFloat (0.85), asFloat (0.95), 0 };
            std::vector<StepLabel> labels;
            std::size_t k = 0;

            // The index is not checked against the array, so a list needs exactly eleven names: a
            // twelfth would read past the end, and a shorter one would lack the closing 0 entry.
            for (auto* name : names)
                labels.push_back ({ bounds[k++], false, name });

            return labels;
        }
    }

    const ProductInfo& productInfo()
    {
        // The parameter rows must follow the Parameter enum, and the host names at the end must
        // follow the rows: the fourth row, highShelfPeak, pairs with "High Shape". Each frequency
        // switch defaults to its "Off" label, which is last for the high cut (1.0) and first for
        // the others (0.0).
        static const ProductInfo info {
            "Tirsal ORVO-Q7", "ORVO-Q7", "com.tirsal.ORVO-Q7", ".to7p",
            {
                { parameterNames[bypass], toggle, 0, 1.0f, {} },
                { parameterNames[highCutFreq], stepped, 5, 1.0f, fiveSteps ("3.9 kHz", "5.6 kHz", "8.2 kHz", "12 kHz", "18 kHz", "Off"), highCutSection },
                { parameterNames[highFreq], stepped, 5, 0.0f, fiveSteps ("Off", "3.3 kHz", "4.7 kHz", "6.8 kHz", "10 kHz", "15 kHz"), highSection },
                { parameterNames[highShelfPeak], toggle, 0, 0.0f, {}, highSection },
                { parameterNames[highGain], gain, 0, 0.5f, {}, highSection },
                { parameterNames[highMidFreq], stepped, 10, 0.0f,
                  tenSteps ({ "Off", "1.5 kHz", "1.8 kHz", "2.2 kHz", "2.7 kHz", "3.3 kHz", "3.9 kHz", "4.7 kHz", "5.6 kHz", "6.8 kHz", "8.2 kHz" }),
                  highMidSection },
                { parameterNames[highMidQ], toggle, 0, 0.0f, {}, highMidSection },
                { parameterNames[highMidGain], gain, 0, 0.5f, {}, highMidSection },
                { parameterNames[lowMidFreq], stepped, 10, 0.0f,
                  tenSteps ({ "Off", "220 Hz", "270 Hz", "330 Hz", "390 Hz", "470 Hz", "560 Hz", "680 Hz", "820 Hz", "1000 Hz", "1200 Hz" }),
                  lowMidSection, true },
                { parameterNames[lowMidQ], toggle, 0, 0.0f, {}, lowMidSection },
                { parameterNames[lowMidGain], gain, 0, 0.5f, {}, lowMidSection },
                { parameterNames[lowFreq], stepped, 5, 0.0f, fiveSteps ("Off", "33 Hz", "56 Hz", "100 Hz", "180 Hz", "330 Hz"), lowSection },
                { parameterNames[lowShelfPeak], toggle, 0, 0.0f, {}, lowSection },
                { parameterNames[lowGain], gain, 0, 0.5f, {}, lowSection },
                { parameterNames[lowCutFreq], stepped, 5, 0.0f, fiveSteps ("Off", "27 Hz", "47 Hz", "82 Hz", "150 Hz", "270 Hz"), lowCutSection },
                { parameterNames[phaseOn], toggle, 0, 0.0f, {} },
                { parameterNames[outputVol], output, 0, 0.5f, {} },
            },
            bypass, phaseOn, outputVol,
            6,
            { highCutSection, highMidSection, lowMidSection, highSection, lowSection, lowCutSection },
            { "1.1.5", "Tirsal", "Presets", "User Manuals", "ORVO-Q Manual.pdf",
              "https://www.tirsal.com/downloads", "PTRO7", 108 },
            // What hosts that show names and lists call each control and its switch states.
            {
                { "Power" }, { "High Cut Frequency" }, { "High Frequency" }, { "High Shape", "Shelf", "Peak" },
                { "High Gain" }, { "High-Mid Frequency" }, { "High-Mid Q", "Broad", "Narrow" }, { "High-Mid Gain" },
                { "Low-Mid Frequency" }, { "Low-Mid Q", "Broad", "Narrow" }, { "Low-Mid Gain" }, { "Low Frequency" },
                { "Low Shape", "Shelf", "Peak" }, { "Low Gain" }, { "Low Cut Frequency" }, { "Phase Invert" },
                { "Output" }
            },
        };

        return info;
    }

}
