/*
 * Composes one tall image from a preview and two groups of captioned film strips. Each picture
 * becomes a tile that holds some of its frames and their positions, measured before any canvas
 * exists. The tile layout then runs twice per group: once without a graphics context to learn the
 * height, and once more to paint on a sheet of exactly that height. Both runs must get the same
 * tiles, top and fonts, or the drawing would no longer match the space reserved for it.
 */
#include "ContactSheet.h"
#include "TextArt.h"

namespace artwork
{
    namespace
    {
        constexpr int margin = 20, gap = 6, captionHeight = 16, sheetWidth = 1280;

        // Frames worth showing: all of a short strip, five across the travel of a long one.
        std::vector<int> shownFrames (const Picture& p)
        {
            if (p.frames <= 12)
            {
                std::vector<int> all;
                for (int f = 0; f < p.frames; ++f)
                    all.push_back (f);
                return all;
            }

            // Integer division rounds down: 101 frames give 0, 25, 50, 75 and 100, while 14 frames
            // give 0, 3, 6, 9 and 13. With at least 13 frames here, the five indices are distinct
            // and within the strip.
            const int last = p.frames - 1;
            return { 0, last / 4, last / 2, last * 3 / 4, last };
        }

        constexpr int tileMaxWidth = sheetWidth - 2 * margin;

        // A captioned group of frames, wrapped into rows no wider than the sheet.
        struct Tile
        {
            juce::String caption;
            std::vector<juce::Image> frames;
            std::vector<juce::Point<int>> positions;   // of each frame, below the caption
            int width = 0, height = 0;

            // Call this once, after frames is filled: positions is appended to without being
            // cleared, and layoutTiles reads it by the same index as frames.
            void arrange (int captionWidth)
            {
                int x = 0, y = 0, rowHeight = 0;
                width = captionWidth;

                for (const auto& f : frames)
                {
                    // The x > 0 test keeps a frame wider than the 1240 pixel limit at the start of
                    // its row; without it, such a frame would first leave an empty row behind.
                    if (x > 0 && x + f.getWidth() > tileMaxWidth)
                    {
                        x = 0;
                        y += rowHeight + gap;
                        rowHeight = 0;
                    }

                    positions.push_back ({ x, y });
                    x += f.getWidth() + gap;
                    // x already includes the gap after this frame, so it is taken off again: two
                    // frames 100 wide leave x at 212 and the width at 206. A longer caption keeps
                    // the width it set at the start.
                    width = juce::jmax (width, x - gap);
                    rowHeight = juce::jmax (rowHeight, f.getHeight());
                }

                height = y + rowHeight + captionHeight;
            }
        };

        Tile tileFor (const Picture& p, const juce::String& prefix, const Fonts& fonts)
        {
            Tile t { prefix + p.role, {} };
            const auto frames = shownFrames (p);

            if (p.frames > 1)
                t.caption << "  (" << p.frames << " frames" << (frames.size() < (size_t) p.frames ? ", some shown)" : ")");

            for (int f : frames)
                t.frames.push_back (p.frame (f));

            // Measured with the same 11 point condensed font that layoutTiles draws with, and
            // rounded up so that a fraction of a pixel cannot push the caption past the tile.
            t.arrange ((int) std::ceil (fonts.condensed (11.0f).getStringWidthFloat (t.caption)));
            return t;
        }

        // Places tiles left to right, wrapping rows; returns the height used (draws only when g is given).
        int layoutTiles (juce::Graphics* g, const std::vector<Tile>& tiles, int top, const Fonts& fonts)
        {
            int x = margin, y = top, rowHeight = 0;

            for (const auto& t : tiles)
            {
                // The right limit is 1260. As in Tile::arrange, a tile already at the left margin
                // stays there even if it is too wide.
                if (x + t.width > sheetWidth - margin && x > margin)
                {
                    x = margin;
                    y += rowHeight + gap * 3;
                    rowHeight = 0;
                }

                if (g != nullptr)
                {
                    g->setColour (juce::Colour (0xffe6e6e6));
                    g->setFont (fonts.condensed (11.0f));
                    g->drawSingleLineText (t.caption, x, y + 11);

                    for (size_t i = 0; i < t.frames.size(); ++i)
                    {
                        const auto& f = t.frames[i];
                        // Stored positions start below the caption, so both the tile's corner and
                        // the caption height are added.
                        const auto at = t.positions[i] + juce::Point<int> (x, y + captionHeight);
                        g->setColour (juce::Colour (0x22000000));
                        // The outline lies one pixel outside the frame and covers none of the
                        // artwork.
                        g->drawRect (at.x - 1, at.y - 1, f.getWidth() + 2, f.getHeight() + 2);
                        // Images are drawn with the current opacity, which the faint outline
                        // colour has just lowered; without this reset the frame would almost
                        // vanish.
                        g->setOpacity (1.0f);
                        g->drawImageAt (f, at.x, at.y);
                    }
                }

                x += t.width + gap * 4;
                rowHeight = juce::jmax (rowHeight, t.height);
            }

            // y is a sheet coordinate, so top is subtracted to leave a height. An empty list gives
            // 0.
            return y + rowHeight - top;
        }
    }

    juce::Image drawContactSheet (const juce::String& title, const juce::Image& preview,
                                  const std::vector<Picture>& pictures, const std::vector<Picture>& dialogs,
                                  const Fonts& fonts)
    {
        std::vector<Tile> productTiles, dialogTiles;

        // The background gets no tile because the preview already shows it.
        for (const auto& p : pictures)
            if (p.role != "background")
                productTiles.push_back (tileFor (p, {}, fonts));

        for (const auto& p : dialogs)
            dialogTiles.push_back (tileFor (p, "dialogs/", fonts));

        const int previewTop = margin + 30;
        // For a preview 400 high, previewTop is 50 and the strips start at 50 + 16 + 400 + 20 =
        // 486.
        const int stripsTop = previewTop + captionHeight + preview.getHeight() + margin;
        const int stripsHeight = layoutTiles (nullptr, productTiles, stripsTop, fonts);
        const int dialogsTop = stripsTop + stripsHeight + margin * 2;
        const int dialogsHeight = layoutTiles (nullptr, dialogTiles, dialogsTop, fonts);

        // A preview wider than 1240 widens the sheet, but the tiles still wrap at sheetWidth.
        juce::Image sheet (juce::Image::ARGB, juce::jmax (sheetWidth, preview.getWidth() + margin * 2),
                           dialogsTop + dialogsHeight + margin, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff55575a));

        g.setColour (juce::Colours::white);
        g.setFont (fonts.bold (18.0f));
        g.drawSingleLineText (title, margin, margin + 16);

        g.setColour (juce::Colour (0xffe6e6e6));
        g.setFont (fonts.condensed (11.0f));
        g.drawSingleLineText ("preview: background with every control at its default frame", margin, previewTop + 11);
        // The offset shadow goes down first, so the preview covers all but its right and bottom
        // edges.
        g.setColour (juce::Colour (0x66000000));
        g.fillRect (margin + 3, previewTop + captionHeight + 4, preview.getWidth(), preview.getHeight());
        g.setOpacity (1.0f);
        g.drawImageAt (preview, margin, previewTop + captionHeight);

        layoutTiles (&g, productTiles, stripsTop, fonts);
        layoutTiles (&g, dialogTiles, dialogsTop, fonts);
        return sheet;
    }
}
