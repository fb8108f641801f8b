/*
 * Describes the ORVO-Q3 window as data: a list of pictures, then a list of child widgets that name
 * a picture by its role and a parameter by its enum index. Nothing is drawn here; the editor's
 * constructor passes the finished table to the shared editor. Every parameter except bypass has
 * one widget row, and bypass goes in as the last argument instead.
 */
#include "Orvo_q3Layout.h"
#include "Orvo_q3Parameters.h"

namespace orvo_q3
{
    // Plain strings link the two lists, so renaming a role means renaming each image that uses it;
    // the compiler cannot catch a mismatch. The intervals 1/6, 1/3 and 0.2 are rounded to float
    // before they widen to double, which gives the first step exactly the value of the float
    // boundary in the matching section, such as 1.0f / 6.0f for the mid switch.
    const layout::EditorLayout& editorLayout()
    {
        using layout::Widget;

        // A picture's height covers all its frames: 5656 / 101 gives 56 for a gain knob, the
        // height of its bounds, and 575 / 5 gives 115 for lowSwitch, the height of its knobArea.
        // The areas are relative to the widget: low_ is 125 high, so its 115-high knob starts at y
        // 10. A stepped knob has one step area per frame and an interval of 1 / (frames - 1), so
        // the 7 mid positions lie 1/6 apart. Double-click values match the parameter defaults: 0.5
        // for gains, 0.0 for "Off", but 1.0 for highCut_, whose "Off" comes last.
        static const auto table = layout::EditorLayout::withTitleBarAndPanels (
            "ORVO-Q3",
            layout::StepScan::lastMatchWins,
            {
                { .role = "phaseToggle", .width = 34, .height = 68, .frames = 2 },
                { .role = "midBroadToggle", .width = 36, .height = 34, .frames = 2 },
                { .role = "lowGainKnob", .width = 55, .height = 5656, .frames = 101 },
                { .role = "midGainKnob", .width = 55, .height = 5656, .frames = 101 },
                { .role = "highGainKnob", .width = 55, .height = 5656, .frames = 101 },
                { .role = "outputKnob", .width = 55, .height = 5656, .frames = 101 },
                { .role = "lowCutSwitch", .width = 123, .height = 540, .frames = 5 },
                { .role = "lowSwitch", .width = 118, .height = 575, .frames = 5 },
                { .role = "midSwitch", .width = 125, .height = 812, .frames = 7 },
                { .role = "highSwitch", .width = 121, .height = 460, .frames = 4 },
                { .role = "highCutSwitch", .width = 122, .height = 642, .frames = 6 },
            },
            {
                { .name = "phaseButton_", .widget = Widget::toggleButton, .image = "phaseToggle", .bounds = { 59, 95, 34, 34 },
                  .parameter = phaseOn },
                { .name = "lowKnob_", .widget = Widget::knob, .image = "lowGainKnob", .bounds = { 230, 208, 55, 56 },
                  .parameter = lowGain, .frames = 101, .doubleClickValue = 0.5 },
                { .name = "midLowGainKnob_", .widget = Widget::knob, .image = "midGainKnob", .bounds = { 372, 208, 55, 56 },
                  .parameter = midGain, .frames = 101, .doubleClickValue = 0.5 },
                { .name = "highGainKnob_", .widget = Widget::knob, .image = "highGainKnob", .bounds = { 516, 208, 55, 56 },
                  .parameter = highGain, .frames = 101, .doubleClickValue = 0.5 },
                { .name = "outputKnob_", .widget = Widget::knob, .image = "outputKnob", .bounds = { 703, 62, 55, 56 },
                  .parameter = outputVol, .frames = 101, .doubleClickValue = 0.5 },
                { .name = "lowCut_", .widget = Widget::steppedKnob, .image = "lowCutSwitch", .bounds = { 0, 170, 139, 108 },
                  .parameter = lowCutFreq, .frames = 5, .knobArea = { 0, 0, 123, 108 }, .interval = 0.25,
                  .stepAreas = { { 36, 71, 25, 18 }, { 18, 37, 23, 11 }, { 34, 0, 24, 13 }, { 91, 0, 27, 13 },
                                 { 109, 37, 30, 11 } },
                  .doubleClickValue = 0.0 },
                { .name = "low_", .widget = Widget::steppedKnob, .image = "lowSwitch", .bounds = { 197, 57, 118, 125 },
                  .parameter = lowFreq, .frames = 5, .knobArea = { 0, 10, 118, 115 }, .interval = 0.25,
                  .stepAreas = { { 22, 81, 22, 14 }, { 5, 34, 21, 9 }, { 52, 0, 15, 16 }, { 96, 36, 22, 9 },
                                 { 78, 81, 21, 14 } },
                  .doubleClickValue = 0.0 },
                { .name = "mid_", .widget = Widget::steppedKnob, .image = "midSwitch", .bounds = { 337, 57, 125, 126 },
                  .parameter = midFreq, .frames = 7, .knobArea = { 0, 10, 125, 116 }, .interval = (double) (1.0f / 6.0f),
                  .stepAreas = { { 22, 81, 24, 14 }, { 0, 54, 29, 9 }, { 17, 20, 20, 9 }, { 57, 0, 12, 16 },
                                 { 89, 20, 22, 9 }, { 97, 54, 21, 9 }, { 79, 81, 17, 14 } },
                  .doubleClickValue = 0.0 },
                { .name = "high_", .widget = Widget::steppedKnob, .image = "highSwitch", .bounds = { 483, 67, 121, 115 },
                  .parameter = highFreq, .frames = 4, .knobArea = { 0, 0, 121, 115 }, .interval = (double) (1.0f / 3.0f),
                  .stepAreas = { { 14, 65, 22, 20 }, { 16, 3, 19, 14 }, { 83, 3, 17, 14 }, { 84, 65, 19, 20 } },
                  .doubleClickValue = 0.0 },
                { .name = "highCut_", .widget = Widget::steppedKnob, .image = "highCutSwitch", .bounds = { 677, 169, 122, 108 },
                  .parameter = highCutFreq, .frames = 6, .knobArea = { 0, 1, 122, 107 }, .interval = (double) 0.2f,
                  .stepAreas = { { 22, 72, 15, 18 }, { 3, 39, 16, 10 }, { 13, 2, 24, 13 }, { 69, 0, 20, 14 },
                                 { 87, 39, 19, 10 }, { 68, 72, 25, 18 } },
                  .doubleClickValue = 1.0 },
                { .name = "midBroadButton_", .widget = Widget::toggleButton, .image = "midBroadToggle", .bounds = { 382, 164, 36, 17 },
                  .parameter = midQ },
            },
            bypass);

        // The table is built once, on the first call, and the reference stays valid until the
        // program ends.
        return table;
    }
}
