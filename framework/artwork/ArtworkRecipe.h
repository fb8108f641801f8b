#pragma once

#include <cstdint>
#include <vector>

// What a product's pictures need beyond its editor layout and parameter table:
// colours, printed captions and scales. Places of controls, step areas and step
// labels come from those tables, so the recipe names controls by component name.
namespace artwork
{
    using Argb = std::uint32_t;     // 0xAARRGGBB

    struct Palette
    {
        Argb panelLight, panelDark;         // front panel, top-left to bottom-right
        Argb legend;                        // printed text and scales
        Argb legendRelief;                  // the 1 px relief that lifts a legend off the metal
        Argb accent;                        // pointers, lit LEDs, active legends
        Argb knobBody, knobFace;            // gain and output knobs
        Argb selectorSkirt, selectorBar;    // stepped frequency selectors
        Argb titleBar;                      // the strip with the preset controls
    };

    // A section name printed above a control, centred on its knob; the unit of the
    // control's step labels is printed under it when the labels leave it out.
    struct Caption
    {
        const char* text;
        const char* child;      // component name of the control it heads
        int baselineY;          // panel y of the caption's baseline
    };

    // A printed dial around a knob: labels from minimum to maximum, one every
    // labelStep, a tick every tickStep, spread over the knob's 300 degree sweep.
    struct Scale
    {
        const char* child;
        int minimum, maximum, labelStep, tickStep;
        const char* unit;       // printed under the dial; none for the gains, whose numbers are
                                // the pot's steps, as hosts show them, not decibels
    };

    // Legends either side of a two-state switch: off on the left, on on the right.
    struct ToggleLegend
    {
        const char* child;
        const char* offText;
        const char* onText;
    };

    struct ArtworkRecipe
    {
        const char* tagline;                // "3-BAND EQUALIZER"
        Palette palette;
        int titleNameX;                     // left edge of the product name in the title bar
        std::vector<Caption> captions;
        std::vector<Scale> scales;
        std::vector<ToggleLegend> toggleLegends;
    };
}
