/*
 * Holds the fixed texts, colours and scale marks of one product's artwork as a single constant
 * recipe. The entries are matched to the recipe's fields by position, so their order must follow
 * the struct.
 */
#include "Orvo_q3Artwork.h"

namespace orvo_q3
{
    // The recipe is built on the first call and shared by later ones; the returned reference stays
    // valid until the program's static objects are destroyed.
    const artwork::ArtworkRecipe& artworkRecipe()
    {
        // Champagne satin aluminium with dark legends and an amber accent.
        static const artwork::ArtworkRecipe recipe {
            "3-BAND EQUALIZER",
            { 0xffd9d2c3, 0xffb3ab9b, 0xff2b2824, 0x99fffaf0, 0xffffa631,
              0xff1f1e1d, 0xff34322f, 0xffcdc7b9, 0xff262422, 0xff1d1c1b },
            530,
            {
                { "LOW CUT", "lowCut_", 165 },
                { "LOW", "low_", 48 },
                { "MID", "mid_", 48 },
                { "HIGH", "high_", 48 },
                { "HIGH CUT", "highCut_", 164 },
                { "OUTPUT", "outputKnob_", 44 },
                { "PHASE", "phaseButton_", 90 },
            },
            {
                { "lowKnob_", -10, 10, 5, 2, nullptr },
                { "midLowGainKnob_", -10, 10, 5, 2, nullptr },
                { "highGainKnob_", -10, 10, 5, 2, nullptr },
                { "outputKnob_", -20, 20, 10, 4, "dB" },
            },
            {
                { "midBroadButton_", "BROAD", "NARROW" },
            },
        };

        return recipe;
    }
}
