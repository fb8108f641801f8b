#include "Orvo_q3Layout.h"
#include "Orvo_q3Parameters.h"

namespace orvo_q3
{
    const layout::EditorLayout& editorLayout()
    {
        using layout::Widget;

        static const auto table = layout::EditorLayout::withTitleBarAndPanels (
            "ORVO-Q3",
            layout::StepScan::lastMatchWins,
            {
                { "phaseToggle", 34, 68, 2 },
                { "midBroadToggle", 36, 34, 2 },
                { "lowGainKnob", 55, 5656, 101 },
                { "midGainKnob", 55, 5656, 101 },
                { "highGainKnob", 55, 5656, 101 },
                { "outputKnob", 55, 5656, 101 },
                { "lowCutSwitch", 123, 540, 5 },
                { "lowSwitch", 118, 575, 5 },
                { "midSwitch", 125, 812, 7 },
                { "highSwitch", 121, 460, 4 },
                { "highCutSwitch", 122, 642, 6 },
            },
            {
                { "phaseButton_", Widget::toggleButton, "phaseToggle", { 59, 95, 34, 34 }, phaseOn },
                { "lowKnob_", Widget::knob, "lowGainKnob", { 230, 208, 55, 56 }, lowGain, 101, {}, 0.0, {}, 0.5 },
                { "midLowGainKnob_", Widget::knob, "midGainKnob", { 372, 208, 55, 56 }, midGain, 101, {}, 0.0, {}, 0.5 },
                { "highGainKnob_", Widget::knob, "highGainKnob", { 516, 208, 55, 56 }, highGain, 101, {}, 0.0, {}, 0.5 },
                { "outputKnob_", Widget::knob, "outputKnob", { 703, 62, 55, 56 }, outputVol, 101, {}, 0.0, {}, 0.5 },
                { "lowCut_", Widget::steppedKnob, "lowCutSwitch", { 0, 170, 139, 108 }, lowCutFreq, 5,
                  { 0, 0, 123, 108 }, 0.25,
                  { { 36, 71, 25, 18 }, { 18, 37, 23, 11 }, { 34, 0, 24, 13 }, { 91, 0, 27, 13 }, { 109, 37, 30, 11 } },
                  0.0 },
                { "low_", Widget::steppedKnob, "lowSwitch", { 197, 57, 118, 125 }, lowFreq, 5,
                  { 0, 10, 118, 115 }, 0.25,
                  { { 22, 81, 22, 14 }, { 5, 34, 21, 9 }, { 52, 0, 15, 16 }, { 96, 36, 22, 9 }, { 78, 81, 21, 14 } },
                  0.0 },
                { "mid_", Widget::steppedKnob, "midSwitch", { 337, 57, 125, 126 }, midFreq, 7,
                  { 0, 10, 125, 116 }, (double) (1.0f / 6.0f),
                  { { 22, 81, 24, 14 }, { 0, 54, 29, 9 }, { 17, 20, 20, 9 }, { 57, 0, 12, 16 }, { 89, 20, 22, 9 },
                    { 97, 54, 21, 9 }, { 79, 81, 17, 14 } },
                  0.0 },
                { "high_", Widget::steppedKnob, "highSwitch", { 483, 67, 121, 115 }, highFreq, 4,
                  { 0, 0, 121, 115 }, (double) (1.0f / 3.0f),
                  { { 14, 65, 22, 20 }, { 16, 3, 19, 14 }, { 83, 3, 17, 14 }, { 84, 65, 19, 20 } },
                  0.0 },
                { "highCut_", Widget::steppedKnob, "highCutSwitch", { 677, 169, 122, 108 }, highCutFreq, 6,
                  { 0, 1, 122, 107 }, (double) 0.2f,
                  { { 22, 72, 15, 18 }, { 3, 39, 16, 10 }, { 13, 2, 24, 13 }, { 69, 0, 20, 14 }, { 87, 39, 19, 10 },
                    { 68, 72, 25, 18 } },
                  1.0 },
                { "midBroadButton_", Widget::toggleButton, "midBroadToggle", { 382, 164, 36, 17 }, midQ },
            },
            bypass);

        return table;
    }
}
