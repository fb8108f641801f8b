#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// Surfaces and light shared by every picture. Light falls from the top left:
// highlights on top-left edges, shadows to the bottom right.
namespace artwork
{
    juce::Colour colour (std::uint32_t argb);

    // A fixed-seed generator with its own integer arithmetic: the same numbers on every machine.
    class Noise
    {
    public:
        explicit Noise (std::uint32_t seed) : state (seed) {}

        std::uint32_t next()                 { state = state * 1664525u + 1013904223u; return state >> 8; }
        float unit()                         { return (float) (next() & 0xffff) / 65535.0f; }   // 0..1
        float signedUnit()                   { return unit() * 2.0f - 1.0f; }                    // -1..1

    private:
        std::uint32_t state;
    };

    // Satin-brushed metal: a diagonal light gradient and fine horizontal grain, drawn
    // at the device resolution of g (scale is the device pixels per unit).
    void fillBrushedMetal (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour light, juce::Colour dark,
                           float grainStrength, int scale, std::uint32_t seed);

    // Concentric "spun" grain of a machined knob face.
    void drawSpunGrain (juce::Graphics& g, juce::Point<float> centre, float radius, float strength);

    // Bevelled edge of a raised (or, when sunken, recessed) rounded rectangle.
    void drawBevel (juce::Graphics& g, juce::Rectangle<float> area, float corner, float width, bool sunken,
                    float strength = 1.0f);

    // A soft shadow cast by a round object standing above the surface.
    void drawRoundShadow (juce::Graphics& g, juce::Point<float> centre, float radius, float lift, float strength);

    // A soft shadow cast by a raised rounded rectangle.
    void drawBoxShadow (juce::Graphics& g, juce::Rectangle<float> area, float corner, float lift, float strength);

    // A small glowing lamp; lit lamps halo into their surroundings.
    void drawLed (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour lit, bool on);
}
