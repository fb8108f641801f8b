#pragma once

#include "artwork/ArtworkImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The about box: a picture with the version written on it, shown modally inside
// the editor and closed by a click anywhere, on it or beside it, or by Escape.
// While it is shown the rest of the window takes no other input.
class TirsalSplashScreen : public juce::Component,
                           private juce::Timer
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
    bool keyPressed (const juce::KeyPress&) override;
    void inputAttemptWhenModal() override;
    void paint (juce::Graphics&) override;

    // "1.1.5 (64bit)": the version and the pointer width of this build.
    static juce::String versionText (const juce::String& version);

private:
    void timerCallback() override;

    ArtworkImage image_;
    juce::Label versionLabel_ { "versionLabel_" };
    bool closing_ = false;   // closed by a click beside it: drawn no more, modal until the button is up

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalSplashScreen)
};
