#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace juce
{
    // JUCE's own step of the Linux message loop; the modal-loop helpers that would
    // wrap it are compiled out, as they are in the plug-ins.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Delivers the messages posted so far (and any that they post) for a while.
inline void pumpMessages (int milliseconds = 50)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Delivers messages until the condition holds or the time is up, whichever comes
// first: on a loaded machine a window's answer to input can take a while.
template <typename Condition>
inline void pumpUntil (Condition&& done, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! done() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (10);
}

inline bool haveDisplay()
{
    return std::getenv ("DISPLAY") != nullptr;
}

#define REQUIRE_DISPLAY() \
    if (! haveDisplay()) GTEST_SKIP() << "needs an X display (the test script starts Xvfb)"

// A film strip whose frame k is filled with red = k, so a painted pixel tells the frame.
inline juce::Image numberedStrip (int frames, int width, int frameHeight)
{
    juce::Image strip (juce::Image::ARGB, width, frames * frameHeight, true);

    for (int k = 0; k < frames; ++k)
        strip.clear ({ 0, k * frameHeight, width, frameHeight }, juce::Colour ((juce::uint8) k, 0, 200, (juce::uint8) 255));

    return strip;
}

// The frame a component shows at a point, read back from what it paints; -1 where
// it paints nothing.
inline int frameShownAt (juce::Component& c, juce::Point<int> at)
{
    juce::Image out (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (out);
    c.paintEntireComponent (g, true);
    const auto pixel = out.getPixelAt (at.x, at.y);
    return pixel.getAlpha() == 0 ? -1 : (int) pixel.getRed();
}

inline int frameShown (juce::Component& c)
{
    return frameShownAt (c, c.getLocalBounds().getCentre());
}

// A window on the (virtual) display holding one component, with real mouse events
// sent through its peer, so hit-testing and modal blocking work as for a user.
// Moves the display's own pointer to the far corner of the screen, where no test
// window lies: events the tests make up stay the only ones the windows see.
void parkRealPointer();
void moveRealPointer (int screenX, int screenY);

// What the display shows at a point of the screen, as 0xRRGGBB: what a user sees,
// whatever the windows think they have painted.
unsigned int screenPixelAt (int x, int y);

class DesktopHarness
{
public:
    explicit DesktopHarness (juce::Component& content, int width, int height)
    {
        screen.enter();
        parkRealPointer();
        window.setSize (width, height);
        window.addAndMakeVisible (content);
        window.addToDesktop (0);
        window.setVisible (true);
        pumpMessages (30);
    }

    ~DesktopHarness()
    {
        window.removeFromDesktop();
        screen.exit();
    }

    void press (juce::Point<int> p)   { send (p, juce::ModifierKeys::leftButtonModifier); }
    void drag (juce::Point<int> p)    { send (p, juce::ModifierKeys::leftButtonModifier); }
    void release (juce::Point<int> p) { send (p, 0); }

    void click (juce::Point<int> p)
    {
        press (p);
        release (p);
    }

    // Notches of a mouse wheel as X11 reports them (50/256 of a unit each), up for
    // positive counts; each a separate event.
    void wheel (juce::Point<int> p, int notches)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = (notches > 0 ? 50.0f : -50.0f) / 256.0f;

        for (int i = 0; i < std::abs (notches); ++i)
        {
            time += 50;
            window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), time, details);
        }
    }

    void doubleClick (juce::Point<int> p)
    {
        for (int i = 0; i < 2; ++i)
        {
            send (p, juce::ModifierKeys::leftButtonModifier, i == 0 ? 300 : 40);
            send (p, 0, 40);
        }
    }

    // The screen is shared: test programs running side by side take turns.
    juce::InterProcessLock screen { "orvo-tests-screen" };
    juce::Component window;

    // One mouse event: buttons and modifier keys as ModifierKeys flags. By default far
    // enough apart that two clicks are never a double-click.
    void send (juce::Point<int> p, int buttons, int millisecondsLater = 300)
    {
        // Events carry the keys held as JUCE last saw them, not as the event says.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (buttons).withoutMouseButtons();
        time += millisecondsLater;
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(),
                                            juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, time);
    }

private:
    juce::int64 time = juce::Time::currentTimeMillis();
};
