#include "host/Screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace juce
{
    // One step of JUCE's Linux message loop (the modal-loop helpers are compiled out).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace host
{
    namespace
    {
        Display* display()
        {
            // Kept open for the life of the process, so that the atoms stay.
            static Display* d = std::getenv ("DISPLAY") != nullptr ? XOpenDisplay (nullptr) : nullptr;
            return d;
        }

        void pump (int milliseconds)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

            while (juce::Time::getMillisecondCounter() < end)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (2);
        }

        // Windows of a plug-in come and go while the host looks at them; a request on
        // one that has just gone is not worth ending the process over, which is what
        // Xlib does when no handler is installed (neither JUCE in a plug-in nor a
        // JUCE console program installs one).
        int ignoreXErrors (Display*, XErrorEvent*)
        {
            return 0;
        }

        juce::Image readWindow (::Window window, int width, int height)
        {
            XSync (display(), False);
            auto* pixels = XGetImage (display(), window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);

            if (pixels == nullptr)
                return {};

            juce::Image image (juce::Image::RGB, width, height, false);

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const auto p = XGetPixel (pixels, x, y);
                    image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                                          (juce::uint8) (p & 0xff)));
                }

            XDestroyImage (pixels);
            return image;
        }
    }

    bool prepareDisplay (juce::String& error)
    {
        if (display() == nullptr)
        {
            error = "no X display: set DISPLAY (for example run under xvfb-run)";
            return false;
        }

        for (const char* atom : { "WM_PROTOCOLS", "WM_STATE" })
            XInternAtom (display(), atom, False);

        XSetErrorHandler (ignoreXErrors);

        XSync (display(), False);
        return true;
    }

    juce::Image captureEditor (juce::AudioPluginInstance& plugin, juce::String& error)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());

        if (editor == nullptr)
        {
            error = "the plug-in has no editor";
            return {};
        }

        juce::Component window;
        window.setOpaque (true);
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);

        // Long enough for the plug-in's window to open, its first timer tick to show
        // every value, and the picture to be drawn.
        pump (1200);
        const auto image = readWindow ((::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle(),
                                       window.getWidth(), window.getHeight());

        window.removeFromDesktop();
        plugin.editorBeingDeleted (editor.get());
        editor.reset();
        pump (100);

        if (! image.isValid())
            error = "cannot read the window back from the display";

        return image;
    }
}
