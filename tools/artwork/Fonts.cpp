/*
 * Reads four font files into typefaces and makes fonts of a requested height from them; load has
 * to succeed before the fonts are used.
 */
#include "Fonts.h"

namespace artwork
{
    bool Fonts::load (const juce::File& folder, juce::String& error)
    {
        const std::pair<const char*, juce::Typeface::Ptr*> faces[] {
            { "DejaVuSans.ttf", &regular },
            { "DejaVuSans-Bold.ttf", &boldFace },
            { "DejaVuSansCondensed.ttf", &condensedFace },
            { "DejaVuSansCondensed-Bold.ttf", &condensedBoldFace },
        };

        // The table points at the members themselves, so each face is stored as soon as it loads.
        // After a failure the earlier faces stay set, and the object may be only partly filled.
        for (auto& [name, face] : faces)
        {
            juce::MemoryBlock data;

            // An empty file counts as missing, so the typeface is never built from no data.
            if (! folder.getChildFile (name).loadFileAsData (data) || data.getSize() == 0)
            {
                error = "font file missing: " + folder.getChildFile (name).getFullPathName();
                return false;
            }

            *face = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

            if (*face == nullptr)
            {
                error = "font file unreadable: " + folder.getChildFile (name).getFullPathName();
                return false;
            }
        }

        return true;
    }

    juce::Font Fonts::make (const juce::Typeface::Ptr& face, float height)
    {
        return juce::Font (face).withHeight (height);
    }
}
