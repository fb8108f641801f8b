/*
 * Holds the panel's title, colours, captions and scale marks as one constant recipe. Entries refer
 * to controls by the child names that editorLayout() uses, such as "lowKnob_", so a rename has to
 * be made in both tables. The editor takes its accent colour from the palette.
 */
#include "Orvo_q7Artwork.h"

namespace orvo_q7
{
    // Built on the first call and shared by later ones. Colours are alpha, red, green, blue:
    // 0x8c0b0f14 has alpha 140 of 255, about 55 % opaque.
    const artwork::ArtworkRecipe& artworkRecipe()
    {
        // Deep slate-blue anodised aluminium with light legends and an ice-teal accent.
        static const artwork::ArtworkRecipe recipe {
            "4-BAND EQUALIZER",
            { 0xff3a4756, 0xff222b35, 0xffe8edf1, 0x8c0b0f14, 0xff5fe0ea,
              0xff1a1c1f, 0xff2e3136, 0xff1d2125, 0xff454c55, 0xff16191c },
            530,
            {
                { "LOW CUT", "lowCut_", 160 },
                { "LOW", "low_", 53 },
                { "LOW MID", "midLow_", 53 },
                { "HIGH MID", "midHigh_", 53 },
                { "HIGH", "high_", 53 },
                { "HIGH CUT", "highCut_", 160 },
                { "OUTPUT", "outputKnob_", 43 },
                { "PHASE", "phaseButton_", 94 },
            },
            {
                { "lowKnob_", -10, 10, 5, 2, nullptr },
                { "midLowGainKnob_", -10, 10, 5, 2, nullptr },
                { "midHighGainKnob_", -10, 10, 5, 2, nullptr },
                { "highGainKnob_", -10, 10, 5, 2, nullptr },
                { "outputKnob_", -20, 20, 10, 4, "dB" },
            },
            {
                { "lowPeakButton_", "SHELF", "PEAK" },
                { "midLowBroadButton_", "BROAD", "NARROW" },
                { "midHighBroadButton_", "BROAD", "NARROW" },
                { "highPeakButton_", "SHELF", "PEAK" },
            },
        };

        return recipe;
    }
}
