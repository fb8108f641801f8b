/*
 * Describes the editor window as one constant table: first the pictures, then the children that
 * show them, then the bypass parameter. A child finds its picture through .image, which has to
 * equal a .role above, and its host parameter through .parameter, a value of the Parameter enum.
 * Each parameter other than bypass has exactly one child, and each picture is used by exactly one
 * child. The .name strings also appear in artworkRecipe(), which ties captions and scales to them,
 * so both tables must change together.
 */
#include "Orvo_q7Layout.h"
#include "Orvo_q7Parameters.h"

namespace orvo_q7
{
    // A picture holds its frames stacked vertically, so .height is the frame count times the
    // height of one frame: 5858 is 101 x 58 for a gain knob, 1188 is 11 x 108 for a mid switch, 34
    // is 2 x 17 for a small toggle. One frame has the size of the area it fills: .bounds for plain
    // knobs and toggles, .knobArea for stepped knobs. lowCutSwitch, for example, has 516 / 6 = 86
    // rows per frame, and lowCut_ gives its knob 100 x 86. Change picture, frame count and area
    // together, or they no longer match.
    const layout::EditorLayout& editorLayout()
    {
        using layout::Widget;

        // For stepped knobs .interval is 1 / (frames - 1) and .stepAreas holds one rectangle per
        // position, relative to .bounds, clockwise from lower left. Position 3 of low_ is value
        // 0.6, between the label bounds 0.5 and 0.7, and so reads "100 Hz". Double-click values
        // repeat the parameter defaults: 0.5 for gains, 0.0 for switches with "Off" first, 1.0 for
        // highCut_ with "Off" last. The shelf and bandwidth toggles lie inside the bounds of the
        // frequency switches and must come after them: JUCE puts children added later in front,
        // where they get the mouse first.
        static const auto table = layout::EditorLayout::withTitleBarAndPanels (
            "ORVO-Q7",
            layout::StepScan::firstMatchWins,
            {
                { .role = "phaseToggle", .width = 28, .height = 62, .frames = 2 },
                { .role = "lowPeakToggle", .width = 35, .height = 34, .frames = 2 },
                { .role = "lowMidBroadToggle", .width = 35, .height = 34, .frames = 2 },
                { .role = "highMidBroadToggle", .width = 35, .height = 34, .frames = 2 },
                { .role = "highPeakToggle", .width = 35, .height = 34, .frames = 2 },
                { .role = "lowGainKnob", .width = 58, .height = 5858, .frames = 101 },
                { .role = "lowMidGainKnob", .width = 58, .height = 5858, .frames = 101 },
                { .role = "highMidGainKnob", .width = 58, .height = 5858, .frames = 101 },
                { .role = "highGainKnob", .width = 58, .height = 5858, .frames = 101 },
                { .role = "outputKnob", .width = 58, .height = 5858, .frames = 101 },
                { .role = "lowCutSwitch", .width = 100, .height = 516, .frames = 6 },
                { .role = "lowSwitch", .width = 132, .height = 648, .frames = 6 },
                { .role = "lowMidSwitch", .width = 115, .height = 1188, .frames = 11 },
                { .role = "highMidSwitch", .width = 119, .height = 1188, .frames = 11 },
                { .role = "highSwitch", .width = 120, .height = 642, .frames = 6 },
                { .role = "highCutSwitch", .width = 108, .height = 516, .frames = 6 },
            },
            {
                { .name = "phaseButton_", .widget = Widget::toggleButton, .image = "phaseToggle", .bounds = { 59, 99, 28, 31 },
                  .parameter = phaseOn },
                { .name = "lowKnob_", .widget = Widget::knob, .image = "lowGainKnob", .bounds = { 177, 207, 58, 58 },
                  .parameter = lowGain, .frames = 101, .doubleClickValue = 0.5 },
                { .name = "midLowGainKnob_", .widget = Widget::knob, .image = "lowMidGainKnob", .bounds = { 321, 207, 58, 58 },
                  .parameter = lowMidGain, .frames = 101, .doubleClickValue = 0.5 },
                { .name = "midHighGainKnob_", .widget = Widget::knob, .image = "highMidGainKnob", .bounds = { 448, 207, 58, 58 },
                  .parameter = highMidGain, .frames = 101, .doubleClickValue = 0.5 },
                { .name = "highGainKnob_", .widget = Widget::knob, .image = "highGainKnob", .bounds = { 587, 207, 58, 58 },
                  .parameter = highGain, .frames = 101, .doubleClickValue = 0.5 },
                { .name = "outputKnob_", .widget = Widget::knob, .image = "outputKnob", .bounds = { 705, 58, 58, 58 },
                  .parameter = outputVol, .frames = 101, .doubleClickValue = 0.5 },
                { .name = "lowCut_", .widget = Widget::steppedKnob, .image = "lowCutSwitch", .bounds = { 22, 166, 118, 94 },
                  .parameter = lowCutFreq, .frames = 6, .knobArea = { 1, 8, 100, 86 }, .interval = 0.2,
                  .stepAreas = { { 17, 72, 25, 17 }, { 0, 38, 21, 9 }, { 15, 0, 24, 13 }, { 71, 0, 22, 13 },
                                 { 90, 38, 28, 9 }, { 72, 72, 22, 17 } },
                  .doubleClickValue = 0.0 },
                { .name = "low_", .widget = Widget::steppedKnob, .image = "lowSwitch", .bounds = { 142, 70, 132, 108 },
                  .parameter = lowFreq, .frames = 6, .knobArea = { 0, 0, 132, 108 }, .interval = 0.2,
                  .stepAreas = { { 25, 68, 23, 14 }, { 12, 34, 18, 9 }, { 28, 1, 19, 8 }, { 81, 1, 27, 8 },
                                 { 99, 34, 23, 9 }, { 81, 68, 24, 14 } },
                  .doubleClickValue = 0.0 },
                { .name = "midLow_", .widget = Widget::steppedKnob, .image = "lowMidSwitch", .bounds = { 291, 59, 125, 119 },
                  .parameter = lowMidFreq, .frames = 11, .knobArea = { 3, 11, 115, 108 }, .interval = 0.1,
                  .stepAreas = { { 21, 79, 24, 14 }, { 3, 66, 28, 10 }, { 0, 46, 26, 8 }, { 4, 23, 27, 10 },
                                 { 20, 6, 24, 13 }, { 49, 0, 21, 14 }, { 77, 6, 27, 13 }, { 91, 23, 26, 9 },
                                 { 96, 45, 27, 9 }, { 91, 65, 34, 10 }, { 78, 79, 29, 14 } },
                  .doubleClickValue = 0.0 },
                { .name = "midHigh_", .widget = Widget::steppedKnob, .image = "highMidSwitch", .bounds = { 418, 59, 119, 119 },
                  .parameter = highMidFreq, .frames = 11, .knobArea = { 0, 11, 119, 108 }, .interval = 0.1,
                  .stepAreas = { { 20, 79, 23, 14 }, { 12, 66, 17, 9 }, { 6, 45, 18, 9 }, { 8, 22, 21, 11 },
                                 { 26, 6, 16, 13 }, { 51, 0, 15, 14 }, { 75, 5, 18, 14 }, { 84, 22, 22, 10 },
                                 { 94, 45, 20, 9 }, { 89, 65, 18, 11 }, { 76, 79, 16, 14 } },
                  .doubleClickValue = 0.0 },
                { .name = "high_", .widget = Widget::steppedKnob, .image = "highSwitch", .bounds = { 554, 70, 120, 108 },
                  .parameter = highFreq, .frames = 6, .knobArea = { 0, 1, 120, 107 }, .interval = (double) 0.2f,
                  .stepAreas = { { 14, 68, 30, 10 }, { 5, 34, 20, 9 }, { 22, 0, 21, 9 }, { 76, 0, 21, 9 },
                                 { 95, 34, 20, 9 }, { 77, 67, 21, 10 } },
                  .doubleClickValue = 0.0 },
                { .name = "highCut_", .widget = Widget::steppedKnob, .image = "highCutSwitch", .bounds = { 677, 165, 121, 95 },
                  .parameter = highCutFreq, .frames = 6, .knobArea = { 13, 9, 108, 86 }, .interval = 0.2,
                  .stepAreas = { { 14, 73, 27, 17 }, { 0, 39, 22, 10 }, { 13, 3, 27, 11 }, { 72, 0, 20, 14 },
                                 { 91, 39, 19, 10 }, { 72, 73, 25, 17 } },
                  .doubleClickValue = 1.0 },
                { .name = "lowPeakButton_", .widget = Widget::toggleButton, .image = "lowPeakToggle", .bounds = { 170, 161, 35, 17 },
                  .parameter = lowShelfPeak },
                { .name = "midLowBroadButton_", .widget = Widget::toggleButton, .image = "lowMidBroadToggle", .bounds = { 316, 161, 35, 17 },
                  .parameter = lowMidQ },
                { .name = "midHighBroadButton_", .widget = Widget::toggleButton, .image = "highMidBroadToggle", .bounds = { 479, 161, 35, 17 },
                  .parameter = highMidQ },
                { .name = "highPeakButton_", .widget = Widget::toggleButton, .image = "highPeakToggle", .bounds = { 617, 161, 35, 17 },
                  .parameter = highShelfPeak },
            },
            bypass);

        // The table is built once, on the first call, and the reference stays valid while the
        // program runs. Designated initialisers must follow the order in which the structs declare
        // their fields.
        return table;
    }
}
