/*
 * Builds the dialog strips by walking layout::dialogImages(), choosing a recipe by role and
 * passing it to makeStrip with the entry's size and frame count. Recipes draw in 1x units from a
 * corner at 0, 0, and makeStrip does the scaling. Only the keys look at the frame number. The
 * recipes hold fonts by reference, which works because makeStrip runs them before it returns.
 */
#include "DialogArt.h"
#include "ButtonArt.h"
#include "Materials.h"
#include "TextArt.h"
#include "layout/EditorLayout.h"

namespace artwork
{
    namespace
    {
        // Alert panel: light satin metal with a raised frame, calm at the top for the icon,
        // a floor for the buttons; the message sits between them in black.
        void drawAlertPanel (juce::Graphics& g, juce::Rectangle<float> area, int scale)
        {
            // The scale is passed on only so that the grain gets one dot per output pixel; the
            // area itself stays in 1x units.
            fillBrushedMetal (g, area, juce::Colour (0xffeeece8), juce::Colour (0xffcfccc6), 0.03f, scale, 0xd1a1u);
            drawBevel (g, area, 0.0f, 2.0f, false, 1.0f);
            g.setColour (juce::Colours::black.withAlpha (0.7f));
            g.drawRect (area, 1.0f);


            // Button floor: a slightly darker band with an engraved edge.
            const auto floor = area.withTop (146.0f).reduced (2.0f, 0.0f).withTrimmedBottom (2.0f);
            g.setColour (juce::Colours::black.withAlpha (0.06f));
            g.fillRect (floor);
            g.setColour (juce::Colours::black.withAlpha (0.25f));
            // A dark line with a light one just below it reads as a groove under light from above.
            g.drawHorizontalLine ((int) floor.getY(), floor.getX(), floor.getRight());
            g.setColour (juce::Colours::white.withAlpha (0.7f));
            g.drawHorizontalLine ((int) floor.getY() + 1, floor.getX(), floor.getRight());
        }

        void drawBrowserBackground (juce::Graphics& g, juce::Rectangle<float> area)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5f636a), 0.0f, 0.0f,
                                                     juce::Colour (0xff3a3d42), 0.0f, area.getBottom(), false));
            g.fillRect (area);
        }

        void drawWarningIcon (juce::Graphics& g, juce::Rectangle<float> area)
        {
            // The inset leaves room for the shadow, which is shifted by up to 1.5, and for the
            // outer half of the outline.
            const auto box = area.reduced (3.0f);
            juce::Path triangle;
            triangle.addTriangle (box.getCentreX(), box.getY() + 2.0f, box.getRight(), box.getBottom() - 3.0f,
                                  box.getX(), box.getBottom() - 3.0f);
            const auto rounded = triangle.createPathWithRoundedCorners (4.0f);

            g.setColour (juce::Colours::black.withAlpha (0.3f));
            g.fillPath (rounded, juce::AffineTransform::translation (1.0f, 1.5f));
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffd36b), box.getX(), box.getY(),
                                                     juce::Colour (0xffe08a12), box.getX(), box.getBottom(), false));
            g.fillPath (rounded);
            g.setColour (juce::Colour (0xff7a4a05));
            g.strokePath (rounded, juce::PathStrokeType (1.2f));

            g.setColour (juce::Colour (0xff2a1a05));
            // The exclamation mark has fixed sizes: its bar runs from 15 to 31 below the top of
            // the box, and its dot from 34 to 39. It follows the box's position but not its size,
            // so an icon of another size needs new numbers here.
            g.fillRoundedRectangle (box.getCentreX() - 2.2f, box.getY() + 15.0f, 4.4f, 16.0f, 2.0f);
            g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre ({ box.getCentreX(), box.getY() + 36.5f }));
        }

        void drawSadIcon (juce::Graphics& g, juce::Rectangle<float> area)
        {
            const auto face = area.reduced (4.0f);
            g.setColour (juce::Colours::black.withAlpha (0.3f));
            g.fillEllipse (face.translated (1.0f, 1.5f));
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffa9c4de), face.getX(), face.getY(),
                                                     juce::Colour (0xff4f7194), face.getRight(), face.getBottom(), false));
            g.fillEllipse (face);
            g.setColour (juce::Colour (0xff233850));
            g.drawEllipse (face, 1.2f);

            const auto c = face.getCentre();
            // The eyes and mouth reuse the dark blue set for the outline, so a colour change in
            // between would alter them as well.
            g.fillEllipse (juce::Rectangle<float> (4.5f, 6.0f).withCentre (c.translated (-7.5f, -5.0f)));
            g.fillEllipse (juce::Rectangle<float> (4.5f, 6.0f).withCentre (c.translated (7.5f, -5.0f)));
            juce::Path mouth;
            // Arc angles run clockwise from the top, so -1 to 1 radian is the upper part of an
            // ellipse centred 14 below the face's centre. Its middle is 7 below the centre and its
            // ends about 10.2 below, so the corners of the mouth turn down.
            mouth.addCentredArc (c.x, c.y + 14.0f, 10.0f, 7.0f, 0.0f, -1.0f, 1.0f, true);
            g.strokePath (mouth, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    std::vector<Picture> drawDialogs (const Fonts& fonts, int scale)
    {
        std::vector<Picture> pictures;

        for (const auto& image : layout::dialogImages())
        {
            const std::string role = image.role;
            // The listed height covers the whole strip: 48 with two frames gives 24 for each. It
            // should divide evenly, since a remainder is dropped and the finished strip would be
            // shorter than listed.
            const int w = image.width, h = image.height / image.frames;
            const juce::Rectangle<float> frame ((float) w, (float) h);
            // Starts out empty; the final else makes sure that some recipe is set before makeStrip
            // calls it.
            FrameRecipe draw;

            if (role == "panel")
                draw = [frame, scale] (juce::Graphics& g, int) { drawAlertPanel (g, frame, scale); };
            else if (role == "browserBackground")
                draw = [frame] (juce::Graphics& g, int) { drawBrowserBackground (g, frame); };
            else if (role == "saveAsTitle")
                draw = [frame, &fonts] (juce::Graphics& g, int)
                {
                    drawLegend (g, "SAVE AS", fonts.condensedBold (13.0f).withExtraKerningFactor (0.12f), frame,
                                juce::Colour (0xffeef0f2), juce::Colours::black.withAlpha (0.6f));
                };
            else if (role == "warningIcon")
                draw = [frame] (juce::Graphics& g, int) { drawWarningIcon (g, frame); };
            else if (role == "sadIcon")
                draw = [frame] (juce::Graphics& g, int) { drawSadIcon (g, frame); };
            else
            {
                // Any role not matched above is drawn as a key, and one that is none of these
                // three is captioned NEW FOLDER. A new picture that is not a key therefore needs
                // its own branch.
                const juce::String caption = role == "okButton" ? "OK" : role == "cancelButton" ? "CANCEL"
                                           : role == "saveButton" ? "SAVE" : "NEW FOLDER";
                draw = [frame, caption, &fonts] (juce::Graphics& g, int f) { drawDialogKey (g, fonts, frame, caption, f == 1); };
            }

            // One picture is added per entry, which keeps the result in the order of the list.
            pictures.push_back (makeStrip (role, w, h, image.frames, scale, draw));
        }

        return pictures;
    }
}
