#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of everything in an editor that is not a picture: popup menus, the save
// browser's list and path box, text fields and labels, in the colours of the
// artwork and its typeface (loaded from the same font file).
class TirsalLookAndFeel : public juce::LookAndFeel_V4
{
public:
    struct Palette
    {
        juce::Colour panel, text, accent, field, fieldText, highlight;

        // The same colours with a product's own accent, which also marks the
        // highlighted menu item and selection.
        Palette withAccent (juce::Colour productAccent) const
        {
            auto p = *this;
            p.accent = p.highlight = productAccent;
            return p;
        }
    };

    TirsalLookAndFeel (juce::Typeface::Ptr typeface, juce::Typeface::Ptr boldTypeface, const Palette&);
    ~TirsalLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getLabelFont (juce::Label&) override;

    // The colours of the Tirsal panels; both products share them but for the accent.
    static Palette standardPalette();

private:
    juce::Typeface::Ptr typeface_, boldTypeface_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalLookAndFeel)
};

// Opens a menu at the mouse in the look and at the scale of the component that owns
// it: a menu opens in a window of its own, which takes neither from its owner unless
// given them. The result reaches onResult only while the owner still exists.
void showMenuInLookOf (juce::PopupMenu menu, juce::Component& owner, std::function<void (int)> onResult);
