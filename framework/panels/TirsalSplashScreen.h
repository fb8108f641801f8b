#pragma once

#include "artwork/ArtworkImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The about box: a picture with the version written on it, shown modally inside
// the editor and closed by a click anywhere on it. While it is shown the rest of
// the window ignores the mouse.
class TirsalSplashScreen : public juce::Component
{
public:
    explicit TirsalSplashScreen (const juce::String& name);
    ~TirsalSplashScreen() override;

    // The picture; the box takes its size.
    void setImage (const ArtworkImage& image);
    void setVersionText (const juce::String& text);
    juce::String getVersionText() const          { return versionLabel_.getText(); }

    virtual void showPanel();
    virtual void hidePanel();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // "1.1.5 (64bit)": the version and the pointer width of this build.
    static juce::String versionText (const juce::String& version);

private:
    ArtworkImage image_;
    juce::Label versionLabel_ { "versionLabel_" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalSplashScreen)
};
