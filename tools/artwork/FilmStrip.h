#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>
#include <vector>

namespace artwork
{
    // One finished picture: a film strip of `frames` frames stacked from the top.
    struct Picture
    {
        std::string role;
        juce::Image image;
        int frames = 1;

        int frameHeight() const { return image.getHeight() / frames; }
        juce::Image frame (int index) const;
    };

    using FrameRecipe = std::function<void (juce::Graphics&, int frame)>;

    // Draws each frame in a width x height coordinate system (the 1x pixel sizes),
    // on a transparent image `scale` times as large in each direction.
    Picture makeStrip (const std::string& role, int width, int height, int frames, int scale, const FrameRecipe& draw);

    bool writePng (const juce::Image& image, const juce::File& file);
}
