/*
 * Turns the images of a product's layout into strips of frames, and composes a preview of the
 * editor from the results. recipeFor matches an image by its role, first against fixed names and
 * then through the child that shows it, and returns a function that paints one frame; makeStrip is
 * handed that function with the frame size and count. drawPreview works on finished pictures, so
 * it comes after drawProduct, and it reads its pixel scale from the background's width.
 */
#include "ProductArt.h"
#include "ButtonArt.h"
#include "KnobArt.h"
#include "Materials.h"
#include "PanelArt.h"
#include "StepLabels.h"

#include <cstring>

namespace artwork
{
    namespace
    {
        struct TitleKey
        {
            const char* role;
            const char* caption;
            Glyph glyph;
        };

        // The title bar keys are the same in every product.
        const TitleKey titleKeys[] {
            { "fileButton", "FILE", Glyph::menu },
            { "presetLeft", "", Glyph::arrowLeft },
            { "presetRight", "", Glyph::arrowRight },
            { "copyAtoB", "A \xe2\x86\x92 B", Glyph::none },
            { "copyBtoA", "B \xe2\x86\x92 A", Glyph::none },
        };

        KeyStyle titleKeyStyle (const Product& product)
        {
            const auto& p = product.recipe.palette;
            return { colour (p.titleBar).brighter (0.35f), juce::Colour (0xffd4d4d4), colour (p.accent).brighter (0.3f) };
        }

        // Some of the returned functions hold product or fonts by reference, so they have to run
        // while both are alive; drawProduct passes each one to makeStrip at once. An empty
        // function means that no drawing is known for the role.
        FrameRecipe recipeFor (const Product& product, const Fonts& fonts, const layout::Image& image, int scale)
        {
            const auto& p = product.recipe.palette;
            const std::string role = image.role;
            // The layout gives the height of the whole strip: 640 with 10 frames makes each frame
            // 64 high.
            const float w = (float) image.width, h = (float) (image.height / image.frames);
            const juce::Rectangle<float> frame (w, h);
            const auto keyStyle = titleKeyStyle (product);

            if (role == "background")
                return [&product, &fonts, scale] (juce::Graphics& g, int) { drawPanel (g, product, fonts, scale); };

            if (role == "about")
                return [&product, &fonts, scale] (juce::Graphics& g, int) { drawAbout (g, product, fonts, scale); };

            for (const auto& key : titleKeys)
                if (role == key.role)
                    return [&fonts, frame, key, keyStyle] (juce::Graphics& g, int f)
                    {
                        drawTitleKey (g, fonts, frame, juce::CharPointer_UTF8 (key.caption), key.glyph, f == 1, keyStyle);
                    };

            if (role == "abToggle")
                return [&fonts, frame, keyStyle] (juce::Graphics& g, int f) { drawChannelKey (g, fonts, frame, f == 1, keyStyle); };

            if (role == "bypassToggle")
                return [frame, keyStyle] (juce::Graphics& g, int f) { drawPowerKey (g, frame, f == 1, keyStyle); };

            const auto* c = childShowing (product, role);

            if (c == nullptr)
                return {};

            if (c->widget == layout::Widget::knob)
            {
                const KnobColours colours { colour (p.knobBody), colour (p.knobFace), colour (p.accent) };
                const float radius = gainKnobRadius (w, h);
                // Frame 0 is one end of the travel and the last frame the other: with 101 frames,
                // frame 50 sits at 50 / 100 = 0.5. A knob needs at least two frames, or the
                // divisor is zero.
                const int last = image.frames - 1;
                return [frame, colours, radius, last] (juce::Graphics& g, int f)
                {
                    drawGainKnob (g, frame.getCentre(), radius, knobAngle ((float) f / (float) last), colours);
                };
            }

            if (c->widget == layout::Widget::steppedKnob)
            {
                const SelectorColours colours { colour (p.selectorSkirt), colour (p.selectorBar), colour (p.accent) };
                // This is the radius the panel's rings are drawn for, cut down where the frame is
                // too small: in a 50 by 50 frame it is at most 25 - 3.5 = 21.5.
                const float radius = juce::jmin (selectorRadius (product, fonts), juce::jmin (w, h) * 0.5f - 3.5f);
                return [frame, colours, radius, c] (juce::Graphics& g, int f)
                {
                    drawSelectorKnob (g, frame.getCentre(), radius, selectorAngle (*c, f), colours);
                };
            }

            // This test has to come before the general toggle case below, which would otherwise
            // give the phase button a slide switch.
            if (c->widget == layout::Widget::toggleButton && c->parameter == product.info.phaseIndex)
            {
                const auto cap = colour (p.knobFace), ink = juce::Colour (0xffd0d0d0), led = colour (p.accent);
                return [&fonts, frame, cap, ink, led] (juce::Graphics& g, int f)
                {
                    drawLatchButton (g, fonts, frame, juce::CharPointer_UTF8 ("\xc3\x98"), f == 1, cap, ink, led);
                };
            }

            if (c->widget == layout::Widget::toggleButton)
            {
                const auto lever = juce::Colour (0xffb9bcc0), led = colour (p.accent);
                return [frame, lever, led] (juce::Graphics& g, int f) { drawSlideSwitch (g, frame, f == 1, lever, led); };
            }

            return {};
        }
    }

    std::vector<Picture> drawProduct (const Product& product, const Fonts& fonts, int scale)
    {
        std::vector<Picture> pictures;

        for (const auto& image : product.layout.images)
        {
            auto recipe = recipeFor (product, fonts, image, scale);
            jassert (recipe != nullptr);

            if (recipe == nullptr)
                continue;

            pictures.push_back (makeStrip (image.role, image.width, image.height / image.frames, image.frames, scale, recipe));
        }

        return pictures;
    }

    juce::Image drawPreview (const Product& product, const std::vector<Picture>& pictures)
    {
        const auto find = [&] (const char* role) -> const Picture*
        {
            for (const auto& p : pictures)
                if (p.role == role)
                    return &p;
            return nullptr;
        };

        // The pictures must include the background, because its size sets the size of the preview.
        const auto* background = find ("background");
        juce::Image preview (juce::Image::ARGB, background->image.getWidth(), background->image.getHeight(), true);
        juce::Graphics g (preview);
        // The panel is 800 layout units wide, so a background of 1600 pixels gives a scale of 2.
        const float scale = (float) background->image.getWidth() / 800.0f;
        g.drawImageAt (background->image, 0, 0);

        for (const auto& c : product.layout.children)
        {
            if (c.image == nullptr || layout::addedHidden (c.widget))
                continue;

            const auto* picture = find (c.image);

            if (picture == nullptr)
                continue;

            auto place = toRect (c.bounds);
            // The knob area is measured from the child's own corner, so the child's position is
            // added: bounds at 100, 50 and a knob area at 10, 5 place the picture at 110, 55.
            if (c.widget == layout::Widget::steppedKnob)
                place = toRect (c.knobArea) + place.getPosition();

            // The clamp keeps a default that falls outside the strip from asking for a frame that
            // is not there.
            const auto frame = picture->frame (juce::jlimit (0, picture->frames - 1, defaultFrame (product, c)));
            g.drawImageAt (frame, juce::roundToInt (place.getX() * scale), juce::roundToInt (place.getY() * scale));
        }

        return preview;
    }
}
