#pragma once

#include <limits>
#include <vector>

// A product's editor window as data: every image with its pixel size and frame
// count, every child component with its place and settings. The editor builds its
// window from this table and the artwork generator draws the pictures from it, so
// a printed label always lies where a click on it selects its position.
namespace layout
{
    struct Rect
    {
        int x = 0, y = 0, w = 0, h = 0;

        bool operator== (const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    };

    enum class Widget
    {
        kickButton,         // Tirsal2StateKickButton
        toggleButton,       // Tirsal2StateButton
        knob,               // TirsalKnob
        steppedKnob,        // TirsalOrvoKnob
        presetMenu,         // the product's preset menu label
        aboutBox,           // TirsalSplashScreen
        presetBrowser,      // the product's save browser
        overwritePanel,     // the product's overwrite confirmation
        alertPanel          // TirsalAlertComponent
    };

    // Which step area a press selects when areas overlap.
    enum class StepScan { lastMatchWins, firstMatchWins };

    struct Image
    {
        const char* role;           // also the file name of the picture, with ".png"
        int width, height, frames;
    };

    struct Child
    {
        const char* name;           // component name, "lowKnob_"
        Widget widget;
        const char* image = nullptr;            // role of its picture; none for panels and hot spots
        Rect bounds;
        int parameter = -1;                     // the parameter it shows and sets; -1 for none
        int frames = 0;
        Rect knobArea = {};                     // stepped knobs: where the strip is drawn and a drag may start
        double interval = 0.0;                  // stepped knobs: the slider's interval
        std::vector<Rect> stepAreas = {};       // stepped knobs: clickable labels, in step order
        double doubleClickValue = std::numeric_limits<double>::quiet_NaN();   // knobs
    };

    // The about box and the dialog panels lie hidden in the window until they are needed.
    constexpr bool addedHidden (Widget w)
    {
        return w == Widget::aboutBox || w == Widget::presetBrowser || w == Widget::overwritePanel
            || w == Widget::alertPanel;
    }

    struct EditorLayout
    {
        const char* productName;
        StepScan stepScan;
        std::vector<Image> images;
        std::vector<Child> children;

        const Image* image (const char* role) const;
        const Child* child (const char* name) const;

        // A product's window: its own pictures and controls between the title bar
        // (file menu, preset name and steps, A/B and copy, power) and the about box
        // and dialog panels, which both products place alike.
        static EditorLayout withTitleBarAndPanels (const char* productName, StepScan, std::vector<Image> ownImages,
                                                   std::vector<Child> ownChildren, int bypassParameter);
    };

    // The dialog pictures both products share: panels, browser, icons and captions.
    const std::vector<Image>& dialogImages();
}
