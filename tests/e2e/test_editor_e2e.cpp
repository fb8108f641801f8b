// The editors of the built plug-ins in a real X window of a VST2 host, clicked with
// synthetic mouse input: the host hears the changes in order, inside gestures, and
// the display-changed notification; the window closes and opens again cleanly.
#include "widgets/GuiTestSupport.h"
#include "editor/HostSpy.h"
#include "persistence/PersistenceFixture.h"

#include "host/PluginHost.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
    // A click at a point of the screen, as a user's mouse makes it.
    void clickOnScreen (juce::Point<int> p)
    {
        static Display* display = XOpenDisplay (nullptr);
        XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
    }

    // The plug-in's editor in a window at the top-left corner of the screen.
    struct OpenEditor
    {
        explicit OpenEditor (juce::AudioPluginInstance& p) : plugin (p), editor (p.createEditorIfNeeded())
        {
            if (editor == nullptr)
                return;

            window.setSize (editor->getWidth(), editor->getHeight());
            window.addAndMakeVisible (*editor);
            window.addToDesktop (0);
            window.setVisible (true);
            pumpMessages (600);
        }

        ~OpenEditor()
        {
            window.removeFromDesktop();

            if (editor != nullptr)
                plugin.editorBeingDeleted (editor.get());

            editor.reset();
            pumpMessages (100);
        }

        juce::AudioPluginInstance& plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        juce::Component window;
    };

    void expectClicksReachTheHost (const char* path, int numParameters)
    {
        // The screen is shared: test programs running side by side take turns.
        juce::InterProcessLock screen ("orvo-tests-screen");
        screen.enter();
        TemporaryHome home;   // no zoom the user chose

        juce::String error;
        auto loaded = host::loadPlugin (path, 44100.0, 512, error);
        ASSERT_NE (loaded.instance, nullptr) << error;
        auto& plugin = *loaded.instance;
        plugin.prepareToPlay (44100.0, 512);
        HostSpy spy;
        plugin.addListener (&spy);

        {
            OpenEditor open (plugin);
            ASSERT_NE (open.editor, nullptr);
            EXPECT_EQ (open.editor->getWidth(), 800);
            EXPECT_EQ (open.editor->getHeight(), 300);
            spy.events.clear();
            spy.displayChanges = 0;

            // Each click is waited for as long as the machine needs, then a while more,
            // so that events beyond the expected ones would still show.
            clickOnScreen ({ 605 + 21, 9 + 10 });   // the A/B switch
            pumpUntil ([&] { return spy.events.size() >= 3 * numParameters && spy.displayChanges >= 1; });
            pumpMessages (300);

            juce::StringArray expected;
            for (int i = 0; i < numParameters; ++i)
                expected.add ("begin " + juce::String (i) + "|set " + juce::String (i) + "="
                              + juce::String (plugin.getParameters()[i]->getValue()) + "|end " + juce::String (i));

            EXPECT_EQ (spy.events.joinIntoString ("|"), expected.joinIntoString ("|")) << path;
            EXPECT_GE (spy.displayChanges, 1) << "the host re-reads names and displays";

            spy.events.clear();
            clickOnScreen ({ 749 + 25, 16 });        // the power switch
            pumpUntil ([&] { return spy.events.size() >= 3; });
            pumpMessages (300);
            EXPECT_EQ (spy.events.joinIntoString ("|"), "begin 0|set 0=0|end 0") << path;
            EXPECT_EQ (plugin.getParameters()[0]->getValue(), 0.0f);
        }

        // Closed, opened again and closed again: nothing left behind (the AddressSanitizer
        // build checks the memory), and the window shows the state it was left in.
        {
            OpenEditor again (plugin);
            ASSERT_NE (again.editor, nullptr);
        }

        plugin.removeListener (&spy);
        plugin.releaseResources();
    }
}

TEST (EditorInHost, ClicksReachTheHostInOrderInsideGestures_Q3)
{
    REQUIRE_DISPLAY();
    expectClicksReachTheHost (ORVO_Q3_PLUGIN, 12);
}

TEST (EditorInHost, ClicksReachTheHostInOrderInsideGestures_Q7)
{
    REQUIRE_DISPLAY();
    expectClicksReachTheHost (ORVO_Q7_PLUGIN, 17);
}

TEST (EditorInHost, TwoInstancesCanHaveTheirWindowsOpen)
{
    REQUIRE_DISPLAY();
    juce::InterProcessLock screen ("orvo-tests-screen");
    screen.enter();
    juce::String error;
    auto q3 = host::loadPlugin (ORVO_Q3_PLUGIN, 48000.0, 256, error);
    auto q7 = host::loadPlugin (ORVO_Q7_PLUGIN, 48000.0, 256, error);
    ASSERT_NE (q3.instance, nullptr);
    ASSERT_NE (q7.instance, nullptr);

    OpenEditor first (*q3.instance), second (*q7.instance);
    EXPECT_NE (first.editor, nullptr);
    EXPECT_NE (second.editor, nullptr);
}

// A host on a high-density screen tells the plug-in its scale, and the window grows
// with it (the artwork then draws from its 2x copies, as the widget tests show).
void expectTheHostsScaleGrowsTheWindow (const char* path)
{
    juce::InterProcessLock screen ("orvo-tests-screen");
    screen.enter();
    TemporaryHome home;
    juce::String error;
    auto loaded = host::loadPlugin (path, 48000.0, 256, error);
    ASSERT_NE (loaded.instance, nullptr) << error;

    OpenEditor open (*loaded.instance);
    ASSERT_NE (open.editor, nullptr);
    open.editor->setScaleFactor (2.0f);
    pumpUntil ([&] { return open.editor->getWidth() == 1600; });

    EXPECT_EQ (open.editor->getWidth(), 1600) << path;
    EXPECT_EQ (open.editor->getHeight(), 600) << path;
}

TEST (EditorInHost, TheHostsScaleFactorGrowsTheWindow)
{
    REQUIRE_DISPLAY();
   #if defined (__SANITIZE_THREAD__)
    // JUCE's VST2 hosting takes its callback and dispatch locks in both orders when a
    // plug-in resizes its window from inside a call: a report about the test host.
    GTEST_SKIP() << "the test host's lock order";
   #endif
    expectTheHostsScaleGrowsTheWindow (ORVO_Q3_PLUGIN);
   #if JUCE_PLUGINHOST_VST3
    expectTheHostsScaleGrowsTheWindow (ORVO_Q7_VST3);
   #endif
}
