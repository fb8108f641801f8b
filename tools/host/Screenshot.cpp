#include "host/Screenshot.h"

#include <sys/resource.h>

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
        // Opened on the first call only, so setting DISPLAY later has no effect. Null when it is
        // unset or the server cannot be reached.
        Display* display()
        {
            // Kept open for the life of the process, so that the atoms stay.
            static Display* d = std::getenv ("DISPLAY") != nullptr ? XOpenDisplay (nullptr) : nullptr;
            return d;
        }

        // Handles messages until the time is up; a slow message can overrun it. The short sleep
        // when the queue is empty keeps the loop from spinning, which would otherwise count as
        // load in idleEditorsLoad.
        void pump (int milliseconds)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

            while (juce::Time::getMillisecondCounter() < end)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (5);
        }

        // Windows of a plug-in come and go while the host looks at them; a request on
        // one that has just gone is not worth ending the process over, which is what
        // Xlib does when no handler is installed (neither JUCE in a plug-in nor a
        // JUCE console program installs one).
        int ignoreXErrors (Display*, XErrorEvent*)
        {
            // Xlib ignores this value; the failed request simply yields nothing, such as a null
            // image from XGetImage.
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
                    // Expects red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x336699
                    // gives 51, 102 and 153.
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

        // False makes the server create an atom that does not exist yet, as can happen where no
        // window manager has run.
        for (const char* atom : { "WM_PROTOCOLS", "WM_STATE" })
            XInternAtom (display(), atom, False);

        // The handler applies to the whole process, JUCE's own connection included.
        XSetErrorHandler (ignoreXErrors);

        XSync (display(), False);
        return true;
    }

    juce::Image captureEditor (juce::AudioPluginInstance& plugin, std::optional<juce::Point<int>> hover, juce::String& error)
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

        if (! hover.has_value())
        {
            // Nothing rests on a control by chance: the display's pointer goes to the
            // far corner, where no window of this host lies.
            const int screen = DefaultScreen (display());
            XWarpPointer (display(), 0L, DefaultRootWindow (display()), 0, 0, 0, 0,
                          DisplayWidth (display(), screen) - 1, DisplayHeight (display(), screen) - 1);
            XSync (display(), False);
            pump (200);
        }
        else
        {
            if (! window.getLocalBounds().contains (*hover))
            {
                error = "the hover point lies outside the " + juce::String (window.getWidth()) + " x "
                      + juce::String (window.getHeight()) + " picture";
                window.removeFromDesktop();
                plugin.editorBeingDeleted (editor.get());
                return {};
            }

            // Two steps, so that the window under the pointer hears it arrive and move.
            const auto at = window.localPointToGlobal (*hover);
            XWarpPointer (display(), 0L, DefaultRootWindow (display()), 0, 0, 0, 0, at.x - 1, at.y);
            XSync (display(), False);
            pump (100);
            XWarpPointer (display(), 0L, DefaultRootWindow (display()), 0, 0, 0, 0, at.x, at.y);
            XSync (display(), False);
            pump (1000);
        }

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

namespace host
{
    namespace
    {
        // User plus system time of all threads in the process, in seconds: 2 s and 500000 µs make
        // 2.5.
        double cpuSeconds()
        {
            rusage usage {};
            getrusage (RUSAGE_SELF, &usage);
            return (double) usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6
                 + (double) usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
        }
    }

    // Gives the load as a percentage of one core, or -1 with error set when an editor is missing.
    // Without editors it measures the baseline to compare against.
    double idleEditorsLoad (const juce::Array<juce::AudioPluginInstance*>& plugins, double seconds, bool withEditors,
                            juce::String& error)
    {
        std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;
        juce::OwnedArray<juce::Component> windows;
        int x = 0;

        for (auto* plugin : plugins)
        {
            if (! withEditors)
                break;

            editors.emplace_back (plugin->createEditorIfNeeded());

            if (editors.back() == nullptr)
            {
                error = plugin->getName() + " has no editor";
                return -1.0;
            }

            auto* window = windows.add (new juce::Component());
            window->setBounds (x, 0, editors.back()->getWidth(), editors.back()->getHeight());
            window->addAndMakeVisible (*editors.back());
            window->addToDesktop (0);
            window->setVisible (true);
            // Shifts each window so that the next one does not cover it completely.
            x += 40;
        }

        // Opening and first painting happen here, before the clocks start, so they stay out of the
        // result.
        pump (1000);
        const auto cpuStart = cpuSeconds();
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        pump ((int) (seconds * 1000.0));
        // Half a second of processor time over 10 s gives 5; several busy threads can push it
        // above 100.
        const auto load = 100.0 * (cpuSeconds() - cpuStart) / ((juce::Time::getMillisecondCounterHiRes() - wallStart) * 1e-3);

        // Editors, windows and plug-ins share one index, as each pass above added one of each.
        for (size_t i = 0; i < editors.size(); ++i)
        {
            windows[(int) i]->removeFromDesktop();
            plugins[(int) i]->editorBeingDeleted (editors[i].get());
            editors[i].reset();
        }

        pump (100);
        return load;
    }
}
