#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdlib>

// Xlib ends the process on any error when no handler is installed, and JUCE's
// hosting of a plug-in window asks about windows that may have gone already.
static int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // A bare X server without a window manager lacks the atoms JUCE looks up
    // without creating them when its first window opens. The connection stays open
    // so that they outlive this function.
    static Display* display = std::getenv ("DISPLAY") != nullptr ? XOpenDisplay (nullptr) : nullptr;

    if (display != nullptr)
    {
        for (const char* atom : { "WM_PROTOCOLS", "WM_STATE" })
            XInternAtom (display, atom, False);

        XSetErrorHandler (ignoreXErrors);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
