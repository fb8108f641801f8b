#include "panels/TirsalSplashScreen.h"

TirsalSplashScreen::TirsalSplashScreen (const juce::String& name) : juce::Component (name)
{
    versionLabel_.setBounds (75, 18, 360, 16);
    versionLabel_.setJustificationType (juce::Justification::bottomLeft);
    versionLabel_.setColour (juce::Label::textColourId, juce::Colour::fromRGB (50, 50, 50));
    versionLabel_.setInterceptsMouseClicks (false, false);   // a click on the text closes the box too
    addAndMakeVisible (versionLabel_);
    setWantsKeyboardFocus (true);
    setVisible (false);
}

TirsalSplashScreen::~TirsalSplashScreen() = default;

void TirsalSplashScreen::setImage (const ArtworkImage& image)
{
    image_ = image;

    if (image_.isValid())
        setSize (image_.getWidth(), image_.getHeight());

    repaint();
}

void TirsalSplashScreen::setVersionText (const juce::String& text)
{
    versionLabel_.setText (text, juce::dontSendNotification);
}

juce::String TirsalSplashScreen::versionText (const juce::String& version)
{
    return version + " (" + juce::String ((int) sizeof (void*) * 8) + "bit)";
}

void TirsalSplashScreen::showPanel()
{
    if (! isCurrentlyModal())
    {
        enterModalState (true);
        setVisible (true);
        grabKeyboardFocus();
    }

    setVisible (true);
}

void TirsalSplashScreen::hidePanel()
{
    stopTimer();
    closing_ = false;
    versionLabel_.setVisible (true);
    exitModalState (0);
    setVisible (false);
}

void TirsalSplashScreen::mouseDown (const juce::MouseEvent&)
{
    hidePanel();
}

bool TirsalSplashScreen::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    hidePanel();
    return true;
}

// A click elsewhere in the window closes the box, as a click on it does. The box
// disappears at once, but stays modal (a hidden component would not) until the
// button is up, so that the click that closed it does nothing else.
void TirsalSplashScreen::inputAttemptWhenModal()
{
    closing_ = true;
    versionLabel_.setVisible (false);
    repaint();
    startTimer (20);
}

void TirsalSplashScreen::timerCallback()
{
    if (! juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        hidePanel();
}

void TirsalSplashScreen::paint (juce::Graphics& g)
{
    if (! closing_)
        image_.draw (g, getLocalBounds().toFloat());
}
