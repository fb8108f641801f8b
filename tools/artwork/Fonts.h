#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
    // The four DejaVu faces every picture uses, loaded from their files so that no
    // system font lookup can change a single pixel between machines.
    class Fonts
    {
    public:
        // Loads the faces from a folder; on failure returns false and says which file is missing.
        bool load (const juce::File& folder, juce::String& error);

        juce::Font sans (float height) const        { return make (regular, height); }
        juce::Font bold (float height) const        { return make (boldFace, height); }
        juce::Font condensed (float height) const   { return make (condensedFace, height); }
        juce::Font condensedBold (float height) const { return make (condensedBoldFace, height); }

        static juce::File defaultFolder() { return juce::File ("/usr/share/fonts/truetype/dejavu"); }

    private:
        static juce::Font make (const juce::Typeface::Ptr& face, float height);

        juce::Typeface::Ptr regular, boldFace, condensedFace, condensedBoldFace;
    };
}
