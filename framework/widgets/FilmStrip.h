#pragma once

#include "artwork/ArtworkImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One image holding all frames of a control, stacked vertically with frame 0 at
// the top; every frame is as wide as the image and image height / frames high (in
// the 1× picture's pixels; a 2× copy holds the same frames at twice the size).
struct FilmStrip
{
    ArtworkImage image;
    int numFrames = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    // A null image, or a frame count below 1 (which would divide by zero), leaves
    // the strip empty: nothing is drawn.
    void set (const ArtworkImage& newImage, int frames);

    bool isEmpty() const noexcept { return ! image.isValid() || numFrames < 1; }

    // Draws frame `index` scaled into `destination`; nothing while the strip is empty.
    void draw (juce::Graphics&, int index, juce::Rectangle<int> destination) const;
};

// Where a value lies in a slider's range, 0 at the minimum and 1 at the maximum,
// on the plain range without skew.
double proportionOf (const juce::Slider&);

// The frame each kind of film-strip control shows for a proportion p.
int knobFrame (double p, int numFrames);             // rounds up: any value above 0 shows frame 1 or more
int steppedKnobFrame (double p, int numFrames);      // rounds down
int verticalSwitchFrame (double p, int numFrames);   // counted from the maximum downwards

// The inclusive hit test of step and knob areas: the point may lie on any edge,
// whatever the signs of width and height.
bool containsInclusive (juce::Rectangle<int> area, juce::Point<int> point);
