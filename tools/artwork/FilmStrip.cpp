/*
 * Renders, slices and saves vertical film strips; drawing and slicing both rely on frame f
 * starting f frame heights from the top.
 */
#include "FilmStrip.h"

namespace artwork
{
    juce::Image Picture::frame (int index) const
    {
        // The result refers to the strip's own pixels instead of copying them, so drawing into it
        // would change the strip.
        return image.getClippedImage ({ 0, index * frameHeight(), image.getWidth(), frameHeight() });
    }

    Picture makeStrip (const std::string& role, int width, int height, int frames, int scale, const FrameRecipe& draw)
    {
        juce::Image image (juce::Image::ARGB, width * scale, height * scale * frames, true);
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

        for (int f = 0; f < frames; ++f)
        {
            juce::Graphics::ScopedSaveState state (g);
            // The shift comes before the scaling and so is in 1x units: frame 3 of height 40 at
            // scale 2 starts at pixel 240.
            g.addTransform (juce::AffineTransform::translation (0.0f, (float) (f * height)).scaled ((float) scale));
            // Keeps shadows and glows from spilling into the neighbouring frames.
            g.reduceClipRegion (0, 0, width, height);
            draw (g, f);
        }

        return { role, image, frames };
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        // FileOutputStream adds to the end of an existing file, so the old picture has to go
        // first.
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        juce::PNGImageFormat png;
        return png.writeImageToStream (image, out);
    }
}
