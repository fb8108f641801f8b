// The artwork generator: pictures match the layout tables, knob strips move, every
// step label is printed where its click lands, and the output is reproducible.
#include "ContactSheet.h"
#include "DialogArt.h"
#include "ProductArt.h"

#include "orvo-q3/Orvo_q3Artwork.h"
#include "orvo-q3/Orvo_q3Parameters.h"
#include "orvo-q3/Orvo_q3Layout.h"
#include "orvo-q7/Orvo_q7Artwork.h"
#include "orvo-q7/Orvo_q7Parameters.h"
#include "orvo-q7/Orvo_q7Layout.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    using artwork::Picture;

    // Built on the first call and kept, so the returned reference stays valid between tests. Index
    // 0 is ORVO-Q3 and 1 is ORVO-Q7, the same order as drawn[]; other values are out of range.
    const artwork::Product& product (int index)
    {
        static const artwork::Product products[] {
            { orvo_q3::editorLayout(), orvo_q3::productInfo(), orvo_q3::artworkRecipe() },
            { orvo_q7::editorLayout(), orvo_q7::productInfo(), orvo_q7::artworkRecipe() },
        };
        return products[index];
    }

    // Draws each product and the dialogs once at scale 1 for the whole suite; the tests read these
    // shared pictures and must not change them.
    class ArtworkTest : public ::testing::Test
    {
    protected:
        // JUCE is started before the fonts load and anything is drawn. A failed load leaves this
        // function at the assertion, so no picture is drawn after it.
        static void SetUpTestSuite()
        {
            juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            fonts = std::make_unique<artwork::Fonts>();
            juce::String error;
            ASSERT_TRUE (fonts->load (artwork::Fonts::defaultFolder(), error)) << error;

            for (int i = 0; i < 2; ++i)
                drawn[i] = artwork::drawProduct (product (i), *fonts, 1);

            dialogs = artwork::drawDialogs (*fonts, 1);
        }

        // Releases in reverse order of creation, so the fonts go while JUCE is still up.
        static void TearDownTestSuite()
        {
            fonts.reset();
            juceInit.reset();
        }

        // Returns the first picture with that role, or null if there is none. The pointer refers
        // into the vector and holds only while the vector is unchanged.
        static const Picture* find (const std::vector<Picture>& pictures, const char* role)
        {
            for (const auto& p : pictures)
                if (p.role == role)
                    return &p;
            return nullptr;
        }

        // Walks the size of a alone, so a true result means equality only when both images have
        // the same size.
        static bool sameFrame (const juce::Image& a, const juce::Image& b)
        {
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;
            return true;
        }

        // Encodes the image so that two pictures can be compared as blocks of bytes.
        static juce::MemoryBlock png (const juce::Image& image)
        {
            juce::MemoryOutputStream out;
            juce::PNGImageFormat().writeImageToStream (image, out);
            return out.getMemoryBlock();
        }

        // The count check catches surplus pictures, the lookup by role catches absent ones. Width
        // and height grow with scale while the frame count does not: at scale 2 a 40 x 60 entry
        // must be 80 x 120. The null assertion ends only this helper, and the calling test goes
        // on.
        static void expectTabledSizes (const std::vector<layout::Image>& table, const std::vector<Picture>& pictures, int scale)
        {
            EXPECT_EQ (pictures.size(), table.size());

            for (const auto& image : table)
            {
                SCOPED_TRACE (image.role);
                const auto* p = find (pictures, image.role);
                ASSERT_NE (p, nullptr);
                EXPECT_EQ (p->image.getWidth(), image.width * scale);
                EXPECT_EQ (p->image.getHeight(), image.height * scale);
                EXPECT_EQ (p->frames, image.frames);
                EXPECT_TRUE (p->image.hasAlphaChannel());
            }
        }

        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
        static inline std::unique_ptr<artwork::Fonts> fonts;
        static inline std::vector<Picture> drawn[2];
        static inline std::vector<Picture> dialogs;
    };

    TEST_F (ArtworkTest, everyPictureHasItsTabledSizeAndFrameCount)
    {
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE (product (i).layout.productName);
            expectTabledSizes (product (i).layout.images, drawn[i], 1);
        }

        expectTabledSizes (layout::dialogImages(), dialogs, 1);
        expectTabledSizes (layout::dialogImages(), artwork::drawDialogs (*fonts, 3), 3);

        // The 2× pictures the build embeds beside them.
        expectTabledSizes (product (1).layout.images, artwork::drawProduct (product (1), *fonts, 2), 2);
    }

    // A strip of 4 frames is compared as 0-1, 1-2 and 2-3. The last frame is not held against the
    // first, and single-frame pictures are skipped by the loop condition.
    TEST_F (ArtworkTest, neighbouringFramesOfEveryStripDiffer)
    {
        for (int i = 0; i < 2; ++i)
            for (const auto& p : drawn[i])
                for (int f = 0; f + 1 < p.frames; ++f)
                    EXPECT_FALSE (sameFrame (p.frame (f), p.frame (f + 1))) << p.role << " frames " << f << " and " << f + 1;

        for (const auto& p : dialogs)
            for (int f = 0; f + 1 < p.frames; ++f)
                EXPECT_FALSE (sameFrame (p.frame (f), p.frame (f + 1))) << p.role;
    }

    TEST_F (ArtworkTest, everyStepAreaHoldsItsPrintedLabel)
    {
        for (int i = 0; i < 2; ++i)
        {
            const auto& background = find (drawn[i], "background")->image;
            const auto& palette = product (i).recipe.palette;
            const auto ink = juce::Colour ((juce::uint32) palette.legend);
            // The panel runs between two shades, so their midpoint stands in as one reference
            // colour for bare metal.
            const auto metal = juce::Colour ((juce::uint32) palette.panelLight)
                                   .interpolatedWith (juce::Colour ((juce::uint32) palette.panelDark), 0.5f);
            // Sum of the three channel differences, from 0 for equal colours to 765 for black
            // against white; alpha is ignored.
            const auto distance = [] (juce::Colour a, juce::Colour b)
            {
                return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
            };

            for (const auto& c : product (i).layout.children)
            {
                if (c.widget != layout::Widget::steppedKnob)
                    continue;

                for (size_t k = 0; k < c.stepAreas.size(); ++k)
                {
                    const auto& a = c.stepAreas[k];
                    int inked = 0;

                    // Step areas are relative to the knob's bounds and the ranges are half open:
                    // bounds.x = 100, a.x = 5 and a.w = 20 cover columns 105 to 124. A pixel
                    // counts when it lies less than half the ink-to-metal distance from the ink,
                    // so with a distance of 300 a pixel at 149 counts and one at 150 does not.
                    for (int y = c.bounds.y + a.y; y < c.bounds.y + a.y + a.h; ++y)
                        for (int x = c.bounds.x + a.x; x < c.bounds.x + a.x + a.w; ++x)
                            inked += 2 * distance (background.getPixelAt (x, y), ink) < distance (metal, ink) ? 1 : 0;

                    // Pixels nearer the ink than the metal; a 2 px index dot may fall into an area, a label inks more.
                    EXPECT_GE (inked, 8) << product (i).layout.productName << " " << c.name << " position " << k;
                }
            }
        }
    }

    TEST_F (ArtworkTest, drawingTwiceGivesTheSameBytes)
    {
        const auto again = artwork::drawProduct (product (1), *fonts, 1);
        // Must hold before the loop, which indexes both vectors with the same k.
        ASSERT_EQ (again.size(), drawn[1].size());

        for (size_t k = 0; k < again.size(); ++k)
            EXPECT_EQ (png (again[k].image), png (drawn[1][k].image)) << again[k].role;

        // Both sheets use the same dialogs, so a difference can come only from the product
        // pictures, the preview or the sheet drawing itself.
        const auto sheet = [&] (const std::vector<Picture>& pictures)
        {
            return png (artwork::drawContactSheet ("ORVO-Q7", artwork::drawPreview (product (1), pictures), pictures, dialogs, *fonts));
        };
        EXPECT_EQ (sheet (again), sheet (drawn[1]));
    }

    // Uses its own Fonts object, so the failed load does not touch the set shared by the suite.
    TEST_F (ArtworkTest, aMissingFontFileIsNamed)
    {
        artwork::Fonts missing;
        juce::String error;
        EXPECT_FALSE (missing.load (juce::File ("/nonexistent-font-folder"), error));
        EXPECT_TRUE (error.contains ("DejaVuSans.ttf")) << error;
    }
}
