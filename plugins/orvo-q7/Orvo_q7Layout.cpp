#include "Orvo_q7Layout.h"
#include "Orvo_q7Parameters.h"

namespace orvo_q7
{
    const layout::EditorLayout& editorLayout()
    {
        using layout::Widget;

        static const auto table = layout::EditorLayout::withTitleBarAndPanels (
            "ORVO-Q7",
            layout::StepScan::firstMatchWins,
            {
                { "phaseToggle", 28, 62, 2 },
                { "lowPeakToggle", 35, 34, 2 },
                { "lowMidBroadToggle", 35, 34, 2 },
                { "highMidBroadToggle", 35, 34, 2 },
                { "highPeakToggle", 35, 34, 2 },
                { "lowGainKnob", 58, 5858, 101 },
                { "lowMidGainKnob", 58, 5858, 101 },
                { "highMidGainKnob", 58, 5858, 101 },
                { "highGainKnob", 58, 5858, 101 },
                { "outputKnob", 58, 5858, 101 },
                { "lowCutSwitch", 100, 516, 6 },
                { "lowSwitch", 132, 648, 6 },
                { "lowMidSwitch", 115, 1188, 11 },
                { "highMidSwitch", 119, 1188, 11 },
                { "highSwitch", 120, 642, 6 },
                { "highCutSwitch", 108, 516, 6 },
            },
            {
                { "phaseButton_", Widget::toggleButton, "phaseToggle", { 59, 99, 28, 31 }, phaseOn },
                { "lowKnob_", Widget::knob, "lowGainKnob", { 177, 207, 58, 58 }, lowGain, 101, {}, 0.0, {}, 0.5 },
                { "midLowGainKnob_", Widget::knob, "lowMidGainKnob", { 321, 207, 58, 58 }, lowMidGain, 101, {}, 0.0, {}, 0.5 },
                { "midHighGainKnob_", Widget::knob, "highMidGainKnob", { 448, 207, 58, 58 }, highMidGain, 101, {}, 0.0, {}, 0.5 },
                { "highGainKnob_", Widget::knob, "highGainKnob", { 587, 207, 58, 58 }, highGain, 101, {}, 0.0, {}, 0.5 },
                { "outputKnob_", Widget::knob, "outputKnob", { 705, 58, 58, 58 }, outputVol, 101, {}, 0.0, {}, 0.5 },
                { "lowCut_", Widget::steppedKnob, "lowCutSwitch", { 22, 166, 118, 94 }, lowCutFreq, 6,
                  { 1, 8, 100, 86 }, 0.2,
                  { { 17, 72, 25, 17 }, { 0, 38, 21, 9 }, { 15, 0, 24, 13 }, { 71, 0, 22, 13 }, { 90, 38, 28, 9 },
                    { 72, 72, 22, 17 } },
                  0.0 },
                { "low_", Widget::steppedKnob, "lowSwitch", { 142, 70, 132, 108 }, lowFreq, 6,
                  { 0, 0, 132, 108 }, 0.2,
                  { { 25, 68, 23, 14 }, { 12, 34, 18, 9 }, { 28, 1, 19, 8 }, { 81, 1, 27, 8 }, { 99, 34, 23, 9 },
                    { 81, 68, 24, 14 } },
                  0.0 },
                { "midLow_", Widget::steppedKnob, "lowMidSwitch", { 291, 59, 125, 119 }, lowMidFreq, 11,
                  { 3, 11, 115, 108 }, 0.1,
                  { { 21, 79, 24, 14 }, { 3, 66, 28, 10 }, { 0, 46, 26, 8 }, { 4, 23, 27, 10 }, { 20, 6, 24, 13 },
                    { 49, 0, 21, 14 }, { 77, 6, 27, 13 }, { 91, 23, 26, 9 }, { 96, 45, 27, 9 }, { 91, 65, 34, 10 },
                    { 78, 79, 29, 14 } },
                  0.0 },
                { "midHigh_", Widget::steppedKnob, "highMidSwitch", { 418, 59, 119, 119 }, highMidFreq, 11,
                  { 0, 11, 119, 108 }, 0.1,
                  { { 20, 79, 23, 14 }, { 12, 66, 17, 9 }, { 6, 45, 18, 9 }, { 8, 22, 21, 11 }, { 26, 6, 16, 13 },
                    { 51, 0, 15, 14 }, { 75, 5, 18, 14 }, { 84, 22, 22, 10 }, { 94, 45, 20, 9 }, { 89, 65, 18, 11 },
                    { 76, 79, 16, 14 } },
                  0.0 },
                { "high_", Widget::steppedKnob, "highSwitch", { 554, 70, 120, 108 }, highFreq, 6,
                  { 0, 1, 120, 107 }, (double) 0.2f,
                  { { 14, 68, 30, 10 }, { 5, 34, 20, 9 }, { 22, 0, 21, 9 }, { 76, 0, 21, 9 }, { 95, 34, 20, 9 },
                    { 77, 67, 21, 10 } },
                  0.0 },
                { "highCut_", Widget::steppedKnob, "highCutSwitch", { 677, 165, 121, 95 }, highCutFreq, 6,
                  { 13, 9, 108, 86 }, 0.2,
                  { { 14, 73, 27, 17 }, { 0, 39, 22, 10 }, { 13, 3, 27, 11 }, { 72, 0, 20, 14 }, { 91, 39, 19, 10 },
                    { 72, 73, 25, 17 } },
                  1.0 },
                { "lowPeakButton_", Widget::toggleButton, "lowPeakToggle", { 170, 161, 35, 17 }, lowShelfPeak },
                { "midLowBroadButton_", Widget::toggleButton, "lowMidBroadToggle", { 316, 161, 35, 17 }, lowMidQ },
                { "midHighBroadButton_", Widget::toggleButton, "highMidBroadToggle", { 479, 161, 35, 17 }, highMidQ },
                { "highPeakButton_", Widget::toggleButton, "highPeakToggle", { 617, 161, 35, 17 }, highShelfPeak },
            },
            bypass);

        return table;
    }
}
