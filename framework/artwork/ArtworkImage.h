#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

// A picture as the build draws it: at its own size (1×) and, where the build embeds
// one, twice as large (2×), drawn at that scale rather than resampled. Sizes and
// source rectangles are always in the 1× picture's pixels; drawing picks the copy
// that is sharp where it lands, so text and pointer lines stay crisp at any zoom,
// host or desktop scale. The 2× copy is decoded on its first use and shared by
// every copy of the picture.
class ArtworkImage
{
public:
    ArtworkImage() = default;
    ArtworkImage (juce::Image normal);   // a picture with no 2× copy (implicit on purpose)
    ArtworkImage (juce::Image normal, std::function<juce::Image()> loadDouble);

    bool isValid() const noexcept           { return normal_.isValid(); }
    int getWidth() const noexcept           { return normal_.getWidth(); }
    int getHeight() const noexcept          { return normal_.getHeight(); }
    const juce::Image& normal() const noexcept { return normal_; }

    // The copy to draw where one pixel of the picture covers `physicalScale` screen
    // pixels: the 2× copy above 1, when there is a valid one of exactly twice the size.
    juce::Image forScale (float physicalScale) const;

    // Draws `source` (1× pixels) into `destination`, or the whole picture.
    void draw (juce::Graphics&, juce::Rectangle<float> destination, juce::Rectangle<int> source) const;
    void draw (juce::Graphics&, juce::Rectangle<float> destination) const;

private:
    struct DoubleCopy
    {
        std::function<juce::Image()> load;
        juce::Image image;
        bool loaded = false;
    };

    juce::Image normal_;
    std::shared_ptr<DoubleCopy> double_;   // read on the message thread only
};
