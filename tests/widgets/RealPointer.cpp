// Kept apart from the tests' headers: Xlib's macros (None, Bool, Status) clash with
// JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Each call opens a display connection of its own and closes it again, so nothing is shared
// between calls; without a display it does nothing.
void moveRealPointer (int x, int y)
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        XWarpPointer (display, 0L, DefaultRootWindow (display), 0, 0, 0, 0, x, y);
        // Xlib only queues the warp; the sync waits until the server has handled it, so the
        // pointer has moved on return.
        XSync (display, False);
        XCloseDisplay (display);
    }
}

void parkRealPointer()
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        const int screen = DefaultScreen (display);
        const int width = DisplayWidth (display, screen), height = DisplayHeight (display, screen);
        XCloseDisplay (display);
        // Coordinates count from 0: on a screen 1280 wide the last column is 1279.
        moveRealPointer (width - 1, height - 1);
    }
}

unsigned int screenPixelAt (int x, int y)
{
    unsigned int rgb = 0;

    if (auto* display = XOpenDisplay (nullptr))
    {
        XSync (display, False);

        // If the read fails, the result stays 0, the same as a black pixel.
        if (auto* image = XGetImage (display, DefaultRootWindow (display), x, y, 1, 1, AllPlanes, ZPixmap))
        {
            rgb = (unsigned int) (XGetPixel (image, 0, 0) & 0xffffff);
            XDestroyImage (image);
        }

        XCloseDisplay (display);
    }

    return rgb;
}
