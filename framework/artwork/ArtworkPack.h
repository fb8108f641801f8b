#pragma once

#include "artwork/ArtworkImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The pictures of one product (or of the shared dialogs) as the build embeds them:
// one archive of ROLE.png files at 1× and ROLE@2x.png at 2×. Each picture is decoded
// once, the 2× copy only when something is first drawn at a scale above 1, and
// shared through JUCE's image cache, however many editors are open.
class ArtworkPack
{
public:
    ArtworkPack (const void* archive, int sizeInBytes);

    // The picture of a role ("background", "okButton", …); invalid when missing.
    ArtworkImage image (const juce::String& role) const;

    // A typeface stored in the archive ("DejaVuSans.ttf"); null when missing.
    juce::Typeface::Ptr typeface (const juce::String& fileName) const;

private:
    juce::Image decode (const juce::String& fileName) const;
    juce::MemoryBlock entry (const juce::String& name) const;

    const void* data;
    int size;
};
