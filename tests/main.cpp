#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // A bare X server without a window manager lacks the atoms JUCE looks up
    // without creating them when its first window opens. The connection stays open
    // so that they outlive this function.
    static Display* display = std::getenv ("DISPLAY") != nullptr ? XOpenDisplay (nullptr) : nullptr;

    if (display != nullptr)
        for (const char* atom : { "WM_PROTOCOLS", "WM_STATE" })
            XInternAtom (display, atom, False);

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
