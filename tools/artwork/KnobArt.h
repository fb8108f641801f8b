#pragma once

#include <juce_graphics/juce_graphics.h>

// The two knob families: round machined gain knobs that sweep 300 degrees, and
// chunky bar-topped selectors for the stepped frequency switches.
namespace artwork
{
    // Angles are clockwise from 12 o'clock, in radians.
    constexpr float sweepDegrees = 300.0f;
    float knobAngle (float value);      // 0 at about 7 o'clock, 0.5 straight up, 1 at 5 o'clock

    struct KnobColours
    {
        juce::Colour body, face, pointer;
    };

    // Radius of a gain knob in a frame: room left for its contact shadow.
    inline float gainKnobRadius (float frameWidth, float frameHeight) { return juce::jmin (frameWidth, frameHeight) * 0.5f - 3.5f; }

    void drawGainKnob (juce::Graphics& g, juce::Point<float> centre, float radius, float angle, const KnobColours& c);

    struct SelectorColours
    {
        juce::Colour skirt, bar, pointer;
    };

    void drawSelectorKnob (juce::Graphics& g, juce::Point<float> centre, float radius, float angle,
                           const SelectorColours& c);

    // The point at a distance from the centre in the direction of an angle.
    juce::Point<float> along (juce::Point<float> centre, float angle, float distance);
}
