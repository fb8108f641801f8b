#pragma once

#include "widgets/TirsalLookAndFeel.h"

// The look of the application's own parts around the editor: the title bar with
// its Options button, the Options menu, the status bar and the panels. It takes
// the colours, the accent and the typeface from the product's editor, so the
// window reads as one product.
class StandaloneLook : public TirsalLookAndFeel
{
public:
    StandaloneLook (juce::Typeface::Ptr typeface, juce::Typeface::Ptr boldTypeface, const Palette&);

    // The editor's own colours and typeface, read back from its look.
    static std::unique_ptr<StandaloneLook> matching (juce::LookAndFeel& editorLook);

    const Palette& palette() const noexcept      { return palette_; }

    // A font of the look's typeface, for components that paint text themselves.
    juce::Font font (float height, bool bold = false) const;

    // An in-window panel's card over the darkened window: the panel's colour, a line
    // of the accent along its top, a darker edge.
    void paintPanelCard (juce::Graphics&, juce::Rectangle<int> window, juce::Rectangle<float> card) const;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

private:
    Palette palette_;
    juce::Typeface::Ptr regular_, bold_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneLook)
};
