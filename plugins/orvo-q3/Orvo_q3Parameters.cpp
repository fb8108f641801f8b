/*
 * Builds the single table that describes this product: its parameters with their switch positions
 * and sections, its file and version details, and the names given to hosts.
 */
#include "Orvo_q3Parameters.h"

namespace orvo_q3
{
    namespace
    {
        // Short names that keep the kind column of the table narrow.
        constexpr auto toggle = ParameterKind::toggle;
        constexpr auto stepped = ParameterKind::stepped;
        constexpr auto gain = ParameterKind::gain;
        constexpr auto output = ParameterKind::output;
    }

    // The table is built on the first call and shared by all later ones, so the returned reference
    // stays valid until the program shuts down.
    const ProductInfo& productInfo()
    {
        // Parameter rows and the host names at the end list the same twelve controls in the same
        // order, so adding or moving one means changing both. A stepped row gives its highest
        // position, one less than its number of entries: 5 for the six of high cut. The numbers
        // beside the labels are midpoints between evenly spaced positions: with 5, positions lie
        // at 0, 0.2, 0.4 and so on, and the midpoints at 0.1, 0.3, 0.5. The last position has no
        // next one and carries 0. High cut lists Off last and has 1.0 in its row, where the other
        // switches list it first and have 0.0.
        static const ProductInfo info {
            "Tirsal ORVO-Q3", "ORVO-Q3", "com.tirsal.ORVO-Q3", ".to3p",
            {
                { parameterNames[bypass], toggle, 0, 1.0f, {} },
                { parameterNames[highCutFreq], stepped, 5, 1.0f,
                  { { asFloat (0.1), false, "6 kHz" }, { asFloat (0.3), false, "8 kHz" }, { 0.5, false, "10 kHz" },
                    { asFloat (0.7), false, "14 kHz" }, { asFloat (0.9), false, "18 kHz" }, { 0, false, "Off" } },
                  highCutSection },
                { parameterNames[highFreq], stepped, 3, 0.0f,
                  { { 0.166667, true, "Off" }, { 0.5, true, "10 kHz" }, { 0.833334, false, "12 kHz" }, { 0, false, "16 kHz" } },
                  highLowSection },
                { parameterNames[highGain], gain, 0, 0.5f, {}, highLowSection },
                { parameterNames[midFreq], stepped, 6, 0.0f,
                  { { 0.0833333, false, "Off" }, { 0.25, false, "0.35 kHz" }, { 0.416667, true, "0.7 kHz" },
                    { 0.58333, true, "1.6 kHz" }, { 0.75, true, "3.2 kHz" }, { 0.91666, true, "4.8 kHz" }, { 0, false, "7.2 kHz" } },
                  midSection },
                { parameterNames[midQ], toggle, 0, 0.0f, {}, midSection },
                { parameterNames[midGain], gain, 0, 0.5f, {}, midSection },
                { parameterNames[lowFreq], stepped, 4, 0.0f,
                  { { 0.125, false, "Off" }, { 0.375, false, "35 Hz" }, { 0.625, false, "60 Hz" }, { 0.875, false, "110 Hz" },
                    { 0, false, "220 Hz" } },
                  highLowSection },
                { parameterNames[lowGain], gain, 0, 0.5f, {}, highLowSection },
                { parameterNames[lowCutFreq], stepped, 4, 0.0f,
                  { { 0.125, false, "Off" }, { 0.375, false, "45 Hz" }, { 0.625, false, "70 Hz" }, { 0.875, false, "160 Hz" },
                    { 0, false, "360 Hz" } },
                  lowCutSection },
                { parameterNames[phaseOn], toggle, 0, 0.0f, {} },
                { parameterNames[outputVol], output, 0, 0.5f, {} },
            },
            bypass, phaseOn, outputVol,
            4,
            { highCutSection, midSection, highLowSection, lowCutSection },
            { "1.1.5", "Tirsal", "Presets", "User Manuals", "ORVO-Q Manual.pdf",
              "https://www.tirsal.com/downloads", "PTRO3", 84 },
            // What hosts that show names and lists call each control and its switch states.
            {
                { "Power" }, { "High Cut Frequency" }, { "High Frequency" }, { "High Gain" }, { "Mid Frequency" },
                { "Mid Q", "Broad", "Narrow" }, { "Mid Gain" }, { "Low Frequency" }, { "Low Gain" },
                { "Low Cut Frequency" }, { "Phase Invert" }, { "Output" }
            },
        };

        return info;
    }

}
