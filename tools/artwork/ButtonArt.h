#pragma once

#include "Fonts.h"

// Buttons of the title bar, the panel and the dialogs. Each function draws one frame
// filling `area`; the area around the button stays transparent.
namespace artwork
{
    enum class Glyph { none, arrowLeft, arrowRight, menu, power };

    struct KeyStyle
    {
        juce::Colour cap;       // key cap
        juce::Colour ink;       // caption when released
        juce::Colour litInk;    // caption while held
    };

    // A key of the title bar: a dark cap with a caption and/or glyph; pressed sinks and lights.
    void drawTitleKey (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> area, const juce::String& caption,
                       Glyph glyph, bool pressed, const KeyStyle& style);

    // The A/B key: shows the active channel's letter, lit.
    void drawChannelKey (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> area, bool channelB,
                         const KeyStyle& style);

    // The power key: lit accent ring and symbol while processing is on.
    void drawPowerKey (juce::Graphics& g, juce::Rectangle<float> area, bool on, const KeyStyle& style);

    // A round latching push button with an LED and a symbol on its cap.
    void drawLatchButton (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> area, const juce::String& symbol,
                          bool on, juce::Colour cap, juce::Colour ink, juce::Colour led);

    // A two-position slide switch: lever left when off, right (with its lamp lit) when on.
    void drawSlideSwitch (juce::Graphics& g, juce::Rectangle<float> area, bool on, juce::Colour lever, juce::Colour led);

    // A dialog button: a light key with a dark caption.
    void drawDialogKey (juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> area, const juce::String& caption,
                        bool pressed);
}
