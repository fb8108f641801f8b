// Kept apart from the tests' headers: Xlib's macros (None, Bool, Status) clash with
// JUCE's names.
#include <X11/Xlib.h>

void parkRealPointer()
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        const int screen = DefaultScreen (display);
        XWarpPointer (display, 0L, DefaultRootWindow (display), 0, 0, 0, 0,
                      DisplayWidth (display, screen) - 1, DisplayHeight (display, screen) - 1);
        XSync (display, False);
        XCloseDisplay (display);
    }
}
