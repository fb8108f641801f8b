/*
 * Maps a slider's value to a frame number and draws that frame. A control passes proportionOf()
 * through one of the frame functions and hands the index to draw(), which cuts the matching band
 * out of the image.
 */
#include "widgets/FilmStrip.h"

#include <cmath>

void FilmStrip::set (const ArtworkImage& newImage, int frames)
{
    if (! newImage.isValid() || frames < 1)
    {
        image = {};
        numFrames = 0;
        return;
    }

    image = newImage;
    numFrames = frames;
    frameWidth = image.getWidth();
    // Integer division drops leftover rows: 100 rows in 3 frames give 33 each.
    frameHeight = image.getHeight() / frames;
}

void FilmStrip::draw (juce::Graphics& g, int index, juce::Rectangle<int> destination) const
{
    if (isEmpty())
        return;

    index = juce::jlimit (0, numFrames - 1, index);
    image.draw (g, destination.toFloat(), { 0, index * frameHeight, frameWidth, frameHeight });
}

double proportionOf (const juce::Slider& slider)
{
    const double range = slider.getMaximum() - slider.getMinimum();
    // An empty range counts as the minimum instead of dividing by zero.
    return range > 0.0 ? (slider.getValue() - slider.getMinimum()) / range : 0.0;
}

int knobFrame (double p, int numFrames)
{
    // With 5 frames, p = 0.3 gives 1.2 and so frame 2, where the stepped knob shows frame 1.
    return (int) std::ceil (p * (numFrames - 1));
}

int steppedKnobFrame (double p, int numFrames)
{
    return (int) std::floor (p * (numFrames - 1));
}

int verticalSwitchFrame (double p, int numFrames)
{
    return (int) std::ceil ((1.0 - p) * (numFrames - 1));
}

bool containsInclusive (juce::Rectangle<int> area, juce::Point<int> point)
{
    const int xa = area.getX(), xb = area.getX() + area.getWidth();
    const int ya = area.getY(), yb = area.getY() + area.getHeight();
    return point.x >= std::min (xa, xb) && point.x <= std::max (xa, xb)
        && point.y >= std::min (ya, yb) && point.y <= std::max (ya, yb);
}
