// The editor window in-process: controls follow the processor and the processor
// follows the controls, with change gestures; A/B and copy; presets and the file menu.
#include "EditorFixture.h"

#include "widgets/Tirsal2StateButton.h"
#include "panels/TirsalAlertComponent.h"
#include "panels/TirsalOrvoPresetBrowser.h"
#include "panels/TirsalSplashScreen.h"
#include "processor/ProcessorFixture.h"
#include "orvo-q3/Orvo_q3FactoryPresets.h"
#include "persistence/FactoryLibrary.h"

#include <atomic>
#include <thread>

namespace
{
    // Every control that shows a parameter, with that parameter.
    template <typename Fixture>
    std::vector<std::pair<juce::Component*, int>> controlsOf (Fixture& f)
    {
        std::vector<std::pair<juce::Component*, int>> controls;

        for (const auto& c : (std::is_same_v<decltype (f.processor), Orvo_q3AudioProcessor> ? orvo_q3::editorLayout()
                                                                                              : orvo_q7::editorLayout()).children)
            if (c.parameter >= 0)
                controls.push_back ({ f.editor->child (c.name), c.parameter });

        return controls;
    }

    // The window of a menu the editor has open: whatever shows on the desktop
    // besides the harness's own window.
    juce::Component* shownMenuWindow (const DesktopHarness& harness)
    {
        juce::Component* menuWindow = nullptr;

        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &harness.window && c->isShowing())
                menuWindow = c;

        return menuWindow;
    }

    float shownValue (juce::Component* c)
    {
        if (auto* s = dynamic_cast<juce::Slider*> (c))
            return (float) s->getValue();

        return dynamic_cast<juce::Button*> (c)->getToggleState() ? 1.0f : 0.0f;
    }

    template <typename Fixture>
    void expectControlsShowTheProcessor (Fixture& f, const char* when)
    {
        for (auto [control, parameter] : controlsOf (f))
        {
            const float v = f.processor.getParameter (parameter);
            const float expected = dynamic_cast<juce::Button*> (control) != nullptr ? (v != 0.0f ? 1.0f : 0.0f) : v;
            EXPECT_NEAR (shownValue (control), expected, 1e-6f) << control->getName() << " " << when;
        }
    }
}

TEST_F (Q3Editor, OpensAtTheProcessorsValuesAndFollowsEveryHostChange)
{
    processor.setParameter (orvo_q3::midFreq, 0.5f);
    processor.setParameter (orvo_q3::lowGain, 0.8f);
    processor.setParameter (orvo_q3::phaseOn, 1.0f);
    open();
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 300);
    EXPECT_FALSE (editor->isResizable());
    expectControlsShowTheProcessor (*this, "after opening");

    processor.setParameter (orvo_q3::outputVol, 0.9f);   // automation
    editor->refresh();
    expectControlsShowTheProcessor (*this, "after automation");

    processor.program (3).setValue (0, orvo_q3::highGain, 0.1f);
    processor.setCurrentProgram (3);                         // a program change
    editor->refresh();
    expectControlsShowTheProcessor (*this, "after a program change");

    Orvo_q3AudioProcessor other;
    other.setParameter (orvo_q3::midGain, 0.2f);
    other.program (0).activeChannel = 1;
    const auto state = stateOf (other);
    processor.setStateInformation (state.getData(), (int) state.getSize());   // a state load
    editor->refresh();
    expectControlsShowTheProcessor (*this, "after a state load");
    EXPECT_TRUE (child<juce::Button> ("abButton_").getToggleState());
}

TEST_F (Q7Editor, OpensAtTheProcessorsValues)
{
    processor.setParameter (orvo_q7::lowMidFreq, 0.3f);
    processor.setParameter (orvo_q7::highShelfPeak, 1.0f);
    open();
    expectControlsShowTheProcessor (*this, "after opening");
}

TEST_F (Q3Editor, ControlsSendTheirValuesInsideChangeGestures)
{
    open();
    HostSpy host;
    processor.addListener (&host);

    auto& gain = child<TirsalKnob> ("midLowGainKnob_");
    gain.setValue (0.75, juce::sendNotificationSync);   // a click or the wheel: one short gesture
    child<juce::Button> ("midBroadButton_").triggerClick();
    pumpMessages();

    EXPECT_EQ (host.events.joinIntoString ("|"), "begin 6|set 6=0.75|end 6|begin 5|set 5=1|end 5");
    EXPECT_EQ (processor.getParameter (orvo_q3::midGain), 0.75f);
    EXPECT_EQ (processor.getParameter (orvo_q3::midQ), 1.0f);
    processor.removeListener (&host);
}

// A double-click on each knob, away from its reset value, brings it back: the gains
// and the output to 0, the frequency switches to Off.
TEST_F (Q3Editor, DoubleClickResetsEveryKnob)
{
    REQUIRE_DISPLAY();
    open();
    DesktopHarness harness (*editor, 800, 300);
    const std::pair<const char*, float> expected[] = {
        { "lowKnob_", 0.5f }, { "midLowGainKnob_", 0.5f }, { "highGainKnob_", 0.5f }, { "outputKnob_", 0.5f },
        { "lowCut_", 0.0f }, { "low_", 0.0f }, { "mid_", 0.0f }, { "high_", 0.0f }, { "highCut_", 1.0f } };

    for (auto [name, value] : expected)
    {
        const auto& c = *orvo_q3::editorLayout().child (name);
        const auto art = c.frames > 0 && c.knobArea.w > 0 ? c.knobArea : layout::Rect { 0, 0, c.bounds.w, c.bounds.h };
        processor.setParameter (c.parameter, value == 0.0f ? 0.5f : 0.25f);   // away from the reset value
        pumpMessages (300);   // switches walk one position per tick

        harness.doubleClick ({ c.bounds.x + art.x + art.w / 2, c.bounds.y + art.y + art.h / 2 });
        pumpMessages (400);
        EXPECT_EQ (processor.getParameter (c.parameter), value) << name;
    }
}

TEST_F (Q3Editor, AClickOnAPrintedLabelSelectsThatPositionOnce)
{
    REQUIRE_DISPLAY();
    open();
    DesktopHarness harness (*editor, 800, 300);
    HostSpy host;
    processor.addListener (&host);

    // "3.2 kHz" of the mid switch: step area 4 at (89, 20, 22, 9) inside mid_ at (337, 57).
    harness.click ({ 337 + 89 + 11, 57 + 20 + 4 });
    pumpMessages();

    EXPECT_EQ (host.events.joinIntoString ("|"), "begin 4|set 4=0.666667|end 4");
    EXPECT_EQ (processor.getParameterText (orvo_q3::midFreq), "3.2 kHz");
    processor.removeListener (&host);
}

// The switch tells its listeners of a click from the message loop; a refresh that
// comes first (the timer, after any change in the processor) must not undo it.
TEST_F (Q3Editor, AClickOnALabelSurvivesARefreshBeforeItsListenersHearOfIt)
{
    REQUIRE_DISPLAY();
    open();
    DesktopHarness harness (*editor, 800, 300);

    harness.click ({ 337 + 89 + 11, 57 + 20 + 4 });   // "3.2 kHz", as above
    processor.setParameter (orvo_q3::lowGain, 0.25f);
    editor->refresh();
    pumpMessages();

    EXPECT_EQ (processor.getParameterText (orvo_q3::midFreq), "3.2 kHz");
    editor->refresh();
    EXPECT_FLOAT_EQ ((float) child<juce::Slider> ("lowKnob_").getValue(), 0.25f);
}

TEST_F (Q7Editor, ChannelSwitchResendsEveryParameterInOrderAndFlipsTheCopyCaption)
{
    open();
    processor.program (0).setValue (1, orvo_q7::lowGain, 0.9f);
    HostSpy host;
    processor.addListener (&host);

    auto& ab = child<Tirsal2StateButton> ("abButton_");
    ab.triggerClick();
    pumpMessages();

    juce::StringArray sets;
    for (const auto& e : host.events)
        if (e.startsWith ("set "))
            sets.add (e.upToFirstOccurrenceOf ("=", false, false));

    juce::StringArray inOrder;
    for (int i = 0; i < 17; ++i)
        inOrder.add ("set " + juce::String (i));

    EXPECT_EQ (sets, inOrder);
    EXPECT_EQ (processor.program (0).active(), 1);
    EXPECT_EQ (processor.getParameter (orvo_q7::lowGain), 0.9f);

    // The copy button now reads B to A: it shows that picture's released frame.
    auto& copy = child<juce::Button> ("abCopyButton_");
    juce::Image shown (juce::Image::ARGB, copy.getWidth(), copy.getHeight(), true);
    {
        juce::Graphics g (shown);
        copy.paintEntireComponent (g, true);
    }
    juce::Image before (juce::Image::ARGB, copy.getWidth(), copy.getHeight(), true);
    ab.triggerClick();
    pumpMessages();
    {
        juce::Graphics g (before);
        copy.paintEntireComponent (g, true);
    }
    int differing = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            differing += shown.getPixelAt (x, y) != before.getPixelAt (x, y);
    EXPECT_GT (differing, 20) << "the caption flips between A to B and B to A";
    EXPECT_EQ (processor.program (0).active(), 0);
    processor.removeListener (&host);
}

TEST_F (Q3Editor, CopyGoesOntoTheInactiveChannelWhicheverIsActive)
{
    preset ("Warm.to3p");
    processor.setActivePresetPath ("Warm.to3p");
    open();
    processor.setParameter (orvo_q3::midGain, 0.3f);       // channel A, edited since "Warm"
    child<juce::Button> ("abCopyButton_").triggerClick();
    pumpMessages();
    EXPECT_EQ (processor.program (0).value (1, orvo_q3::midGain), 0.3f);
    EXPECT_EQ (processor.getPresetPath (1), "Warm.to3p");   // the copy carries its preset's name

    child<juce::Button> ("abButton_").triggerClick();      // to B
    pumpMessages();
    for (int tick = 0; tick < 3; ++tick)
        editor->refresh();
    EXPECT_EQ (editor->presetMenu().getText(), "Warm*");
    processor.setParameter (orvo_q3::midGain, 0.6f);
    child<juce::Button> ("abCopyButton_").triggerClick();
    pumpMessages();
    EXPECT_EQ (processor.program (0).value (0, orvo_q3::midGain), 0.6f);
}

TEST_F (Q3Editor, TheNameShowsTheStarOnceSettingsLeaveTheLoadedPreset)
{
    processor.setParameter (orvo_q3::lowGain, 0.7f);
    preset ("Warm.to3p");
    processor.setParameter (orvo_q3::lowGain, 0.5f);
    open();

    editor->presetMenu().setSelectedPath ("Warm.to3p");
    child<juce::Button> ("presetIncButton_").triggerClick();   // the only preset: steps onto itself
    pumpMessages();
    for (int tick = 0; tick < 3; ++tick)
        editor->refresh();

    EXPECT_EQ (processor.getParameter (orvo_q3::lowGain), 0.7f);
    EXPECT_EQ (editor->presetMenu().getText(), "Warm");

    child<TirsalKnob> ("lowKnob_").setValue (0.2, juce::sendNotificationSync);
    editor->refresh();
    EXPECT_EQ (editor->presetMenu().getText(), "Warm*");
}

TEST_F (Q3Editor, SavePresetOverwritesTheActivePresetInPlace)
{
    open();
    const auto warm = preset ("Moods/Warm.to3p");
    processor.setActivePresetPath ("Moods/Warm.to3p");
    processor.setParameter (orvo_q3::highGain, 0.9f);

    editor->handleFileMenuResult (1);
    auto& overwrite = child<TirsalAlertComponent> ("overwritePresetComponent_");
    ASSERT_TRUE (overwrite.isVisible());
    EXPECT_EQ (overwrite.getMessage(), "Are you sure you want to overwrite \"Warm.to3p\"?");

    overwrite.okButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE (overwrite.isVisible());
    EXPECT_TRUE (warm.loadFileAsString().contains ("0.9"));
    EXPECT_EQ (processor.getActivePresetPath(), "Moods/Warm.to3p");
    editor->refresh();
    EXPECT_EQ (editor->presetMenu().getText(), "Warm");
}

// A save that fails says why in the alert panel and leaves the name as it was; the
// save browser stays open to try again. A file that is no preset loads nothing, is
// reported the same way, and the name goes back to where the settings came from.
TEST_F (Q3Editor, FailedSavesAndLoadsAreReportedAndChangeNothing)
{
    const auto warm = preset ("Warm.to3p");
    processor.setActivePresetPath ("Warm.to3p");
    folder.getChildFile ("Drums").replaceWithText ("a file where a folder should be");
    folder.getChildFile ("Empty.to3p").create();
    open();
    editor->refresh();
    auto& alert = child<TirsalAlertComponent> ("alert_");
    auto& browser = child<TirsalOrvoPresetBrowser> ("savePresetBrowser_");

    editor->handleFileMenuResult (2);   // Save Preset As...
    browser.browser().setFileName ("Drums/Kick");
    pumpMessages (250);   // the browser's timer enables SAVE
    browser.okButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "The preset \"Drums/Kick.to3p\" could not be saved: a file stands where a folder should be.");
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (processor.getActivePresetPath(), "Warm.to3p");
    EXPECT_EQ (editor->presetMenu().getText(), "Warm");
    alert.dismiss();
    browser.hidePanel();

    const auto before = processor.getParameter (orvo_q3::lowGain);
    const auto warmText = warm.loadFileAsString();
    editor->presetMenu().buildMenu();
    editor->presetMenu().menuItemChosen (1);   // "Empty", listed before "Warm"
    for (int tick = 0; tick < 3; ++tick)
        editor->refresh();

    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "\"Empty.to3p\" could not be loaded: it is not a preset of ORVO-Q3, or it is damaged.");
    EXPECT_EQ (processor.getParameter (orvo_q3::lowGain), before);
    EXPECT_EQ (processor.getActivePresetPath(), "Warm.to3p");
    EXPECT_EQ (editor->presetMenu().getText(), "Warm");
    EXPECT_EQ (warm.loadFileAsString(), warmText);
}

TEST_F (Q3Editor, SavePresetWithoutAFileOrWithAForeignPathOpensTheBrowser)
{
    open();
    const auto outside = home.folder.getChildFile ("Secret.to3p");
    outside.replaceWithText ("keep");

    for (auto* path : { "Deleted.to3p", "../../../../Secret.to3p", "/etc/hostname" })
    {
        processor.setActivePresetPath (path);
        editor->handleFileMenuResult (1);
        auto& browser = child<juce::Component> ("savePresetBrowser_");
        EXPECT_TRUE (browser.isVisible()) << path;
        EXPECT_FALSE (child<juce::Component> ("overwritePresetComponent_").isVisible()) << path;
        dynamic_cast<TirsalFileBrowser&> (browser).hidePanel();
    }

    EXPECT_EQ (outside.loadFileAsString(), "keep");
}

// A double-click resets a switch wherever a click would select: on the knob and
// on every printed label, also where a label reaches beyond the knob's art.
TEST_F (Q3Editor, ADoubleClickOnAPrintedLabelResetsTheSwitch)
{
    REQUIRE_DISPLAY();
    open();
    DesktopHarness harness (*editor, 800, 300);
    processor.setParameter (orvo_q3::lowCutFreq, 0.5f);
    pumpMessages (200);

    // "360 Hz" of the low cut: step area 4 at (109, 37, 30, 11) inside lowCut_ at
    // (0, 170), whose knob art ends at x = 123.
    harness.doubleClick ({ 0 + 109 + 25, 170 + 37 + 5 });
    pumpMessages (200);
    EXPECT_EQ (processor.getParameter (orvo_q3::lowCutFreq), 0.0f);

    // "160 Hz", inside the art.
    processor.setParameter (orvo_q3::lowCutFreq, 0.5f);
    pumpMessages (200);
    harness.doubleClick ({ 91 + 13, 170 + 6 });
    pumpMessages (200);
    EXPECT_EQ (processor.getParameter (orvo_q3::lowCutFreq), 0.0f);
}

// Both menus open in windows of their own, in the editor's look, not JUCE's stock one.
// Each product's menus and selections are in its own accent: amber and ice-teal.
TEST (EditorLook, MenusHighlightInEachProductsOwnAccent)
{
    TemporaryHome home;
    Orvo_q3AudioProcessor q3;
    Orvo_q7AudioProcessor q7;
    RecordingOpener opener;
    const Orvo_q3AudioProcessorEditor q3Editor (q3, opener);
    const Orvo_q7AudioProcessorEditor q7Editor (q7, opener);

    for (const auto& [editor, accent] : { std::pair<const juce::Component*, juce::uint32> { &q3Editor, 0xffffa631 },
                                          { &q7Editor, 0xff5fe0ea } })
        for (int id : { juce::PopupMenu::highlightedBackgroundColourId, juce::PopupMenu::headerTextColourId })
            EXPECT_EQ (editor->getLookAndFeel().findColour (id), juce::Colour (accent)) << editor->getName() << " " << id;
}

// One notch of the mouse wheel is one step of what the control shows: a switch's
// position, a gain's step, half a decibel of output; each notch reaches the host
// inside a change gesture.
TEST_F (Q3Editor, AWheelNotchMovesOneStep)
{
    REQUIRE_DISPLAY();
    open();
    DesktopHarness harness (*editor, 800, 300);
    HostSpy spy;
    processor.addListener (&spy);

    const struct { const char* knob; int parameter, notches; float expected; } cases[] {
        { "midLowGainKnob_", orvo_q3::midGain, 1, 0.55f },
        { "midLowGainKnob_", orvo_q3::midGain, -3, 0.4f },
        { "outputKnob_", orvo_q3::outputVol, 2, 0.525f },
        { "mid_", orvo_q3::midFreq, 2, 2.0f / 6.0f },
        { "mid_", orvo_q3::midFreq, -1, 1.0f / 6.0f },
    };

    for (const auto& c : cases)
    {
        spy.events.clear();
        harness.wheel (child<juce::Component> (c.knob).getBounds().getCentre(), c.notches);
        EXPECT_NEAR (processor.getParameter (c.parameter), c.expected, 1e-5f) << c.knob << " " << c.notches;
        EXPECT_EQ (spy.events.size(), 3 * std::abs (c.notches)) << spy.events.joinIntoString ("|");
    }

    processor.removeListener (&spy);
}

// Turning a control shows its name and value beside it, never over it, until a
// second after the last change; resting the pointer on a control shows it too,
// until the pointer leaves.
TEST_F (Q3Editor, AReadoutTellsTheValueWhileTurningAndOnRest)
{
    REQUIRE_DISPLAY();
    open();
    DesktopHarness harness (*editor, 800, 300);
    const auto& readout = editor->readout();
    auto& gainKnob = child<juce::Component> ("midLowGainKnob_");
    const auto minus = juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

    harness.wheel (gainKnob.getBounds().getCentre(), 3);
    EXPECT_TRUE (readout.isVisible());
    EXPECT_EQ (readout.text(), "Mid Gain +3.0 (band off)");
    EXPECT_FALSE (readout.getBounds().intersects (gainKnob.getBounds()));
    EXPECT_TRUE (editor->getLocalBounds().contains (readout.getBounds()));

    auto& output = child<juce::Component> ("outputKnob_");
    harness.wheel (output.getBounds().getCentre(), -4);
    EXPECT_EQ (readout.text(), "Output " + minus + "2.0 dB");
    EXPECT_FALSE (readout.getBounds().intersects (output.getBounds()));

    // The pointer leaves at once: the readout of the turn stays its second, and
    // goes after it (a busy machine may fire the timer late).
    harness.send ({ 400, 20 }, 0, 50);
    EXPECT_TRUE (readout.isVisible());
    const auto waitFor = [&] (bool visible)
    {
        for (int t = 0; t < 3000 && readout.isVisible() != visible; t += 50)
            pumpMessages (50);
        return readout.isVisible() == visible;
    };
    pumpMessages (900);
    EXPECT_TRUE (waitFor (false));

    // Resting on the frequency switch, then leaving it.
    auto& mid = child<juce::Component> ("mid_");
    harness.send (mid.getBounds().getCentre(), 0, 50);
    pumpMessages (EqualizerEditor::hoverMilliseconds - 200);
    EXPECT_FALSE (readout.isVisible());   // not yet
    EXPECT_TRUE (waitFor (true));
    EXPECT_EQ (readout.text(), "Mid Off");
    EXPECT_FALSE (readout.getBounds().intersects (mid.getBounds()));

    pumpMessages (1200);
    EXPECT_TRUE (readout.isVisible());   // still resting
    harness.send ({ 400, 20 }, 0, 50);
    EXPECT_FALSE (readout.isVisible());
}

// A click gives a control the keyboard focus, shown by a ring; the arrow keys move
// it one position or step, Page Up/Down five, Home back to its default, each press
// one change gesture; Tab goes through the controls as the panel reads.
TEST_F (Q3Editor, TheKeyboardMovesTheFocusedControl)
{
    REQUIRE_DISPLAY();
    open();
    DesktopHarness harness (*editor, 800, 300);
    HostSpy spy;
    processor.addListener (&spy);
    const auto press = [&] (int key) { harness.window.getPeer()->handleKeyPress (juce::KeyPress (key)); };

    auto& gain = child<juce::Component> ("midLowGainKnob_");
    harness.click (gain.getBounds().getCentre());
    pumpMessages (50);
    ASSERT_TRUE (gain.hasKeyboardFocus (false));
    EXPECT_TRUE (editor->focusRing().isVisible());
    EXPECT_TRUE (editor->focusRing().getBounds().contains (gain.getBounds().getCentre()));
    EXPECT_GE (editor->focusRing().getWidth(), gain.getWidth() - 4);

    const struct { const char* control; int parameter, key; float expected; } cases[] {
        { "midLowGainKnob_", orvo_q3::midGain, juce::KeyPress::upKey, 0.55f },
        { "midLowGainKnob_", orvo_q3::midGain, juce::KeyPress::pageUpKey, 0.8f },
        { "midLowGainKnob_", orvo_q3::midGain, juce::KeyPress::leftKey, 0.75f },
        { "midLowGainKnob_", orvo_q3::midGain, juce::KeyPress::homeKey, 0.5f },
        { "mid_", orvo_q3::midFreq, juce::KeyPress::rightKey, 1.0f / 6.0f },
        { "mid_", orvo_q3::midFreq, juce::KeyPress::pageUpKey, 1.0f },
        { "mid_", orvo_q3::midFreq, juce::KeyPress::downKey, 5.0f / 6.0f },
        { "midBroadButton_", orvo_q3::midQ, juce::KeyPress::upKey, 1.0f },
        { "outputKnob_", orvo_q3::outputVol, juce::KeyPress::pageDownKey, 0.5f - 2.5f / 40.0f },
    };

    for (const auto& c : cases)
    {
        child<juce::Component> (c.control).grabKeyboardFocus();
        spy.events.clear();
        press (c.key);
        EXPECT_NEAR (processor.getParameter (c.parameter), c.expected, 1e-5f) << c.control << " " << c.key;
        EXPECT_EQ (spy.events.size(), 3) << spy.events.joinIntoString ("|");
        EXPECT_TRUE (editor->readout().isVisible());
    }

    // At the end of its range a key changes nothing and tells the host nothing.
    child<juce::Component> ("mid_").grabKeyboardFocus();
    press (juce::KeyPress::pageUpKey);
    spy.events.clear();
    press (juce::KeyPress::upKey);
    EXPECT_TRUE (spy.events.isEmpty());
    processor.removeListener (&spy);

    // Tab from the power switch: row by row, left to right.
    child<juce::Component> ("bypassButton_").grabKeyboardFocus();
    juce::StringArray order;

    for (int i = 0; i < 12; ++i)
    {
        press (juce::KeyPress::tabKey);
        for (const char* name : { "bypassButton_", "phaseButton_", "low_", "mid_", "high_", "outputKnob_", "midBroadButton_",
                                  "lowCut_", "lowKnob_", "midLowGainKnob_", "highGainKnob_", "highCut_" })
            if (child<juce::Component> (name).hasKeyboardFocus (false))
                order.add (name);
    }

    EXPECT_EQ (order.joinIntoString (" "), "phaseButton_ low_ mid_ high_ outputKnob_ midBroadButton_ lowCut_ lowKnob_ "
                                           "midLowGainKnob_ highGainKnob_ highCut_ bypassButton_");
}

// A right-click opens the control's own menu and changes nothing; its items reset
// the control or open a field for its value. The field reads what the host's text
// entry reads, sets the value in one gesture on Return, keeps itself open with a
// hint for text it cannot read, and leaves everything as it was on Escape.
TEST_F (Q3Editor, AControlsMenuResetsItOrTakesATypedValue)
{
    REQUIRE_DISPLAY();
    open();
    DesktopHarness harness (*editor, 800, 300);
    HostSpy spy;
    processor.addListener (&spy);

    auto& mid = child<juce::Component> ("mid_");
    const auto label = juce::Point<int> (337 + 20, 57 + 62);   // a printed position label beside the switch
    harness.send (label, juce::ModifierKeys::rightButtonModifier);
    harness.send (label, 0);
    pumpMessages (100);
    EXPECT_EQ (processor.getParameter (orvo_q3::midFreq), 0.0f);
    EXPECT_TRUE (spy.events.isEmpty()) << spy.events.joinIntoString ("|");
    EXPECT_NE (juce::PopupMenu::dismissAllActiveMenus(), false);
    pumpMessages (50);

    juce::StringArray items;
    const auto menu = editor->buildControlMenu (orvo_q3::midFreq);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (it.getItem().text);
    EXPECT_EQ (items.joinIntoString ("|"), juce::String (juce::CharPointer_UTF8 ("Mid Frequency|Enter value\xe2\x80\xa6|Reset to default")));

    auto& entry = editor->valueEntry();
    // The keys go to the field, as they do while the user types in it: the virtual
    // display may take the window's focus away meanwhile (the menu's own window
    // came and went). The field answers Return and Escape from the message loop, so
    // the loop runs until the field closes or a second has passed.
    const auto type = [&] (const juce::String& text, int key)
    {
        entry.field().setText (text, juce::dontSendNotification);
        entry.field().grabKeyboardFocus();
        harness.window.getPeer()->handleKeyPress (juce::KeyPress (key));

        for (int t = 0; t < 1000 && entry.isVisible(); t += 20)
            pumpMessages (20);
    };

    const struct { const char* control; int parameter; const char* text; float expected; } entries[] {
        { "mid_", orvo_q3::midFreq, "1.6k", 0.5f },
        { "mid_", orvo_q3::midFreq, "0.35 kHz", 1.0f / 6.0f },
        { "midLowGainKnob_", orvo_q3::midGain, "+3", 0.65f },
        { "outputKnob_", orvo_q3::outputVol, "-6 dB", 0.35f },
        { "midBroadButton_", orvo_q3::midQ, "narrow", 1.0f },
        { "phaseButton_", orvo_q3::phaseOn, "On", 1.0f },
    };

    for (const auto& e : entries)
    {
        auto& control = child<juce::Component> (e.control);
        editor->handleControlMenuResult (control, EqualizerEditor::enterValueItem);
        ASSERT_TRUE (entry.isVisible()) << e.control;
        EXPECT_TRUE (entry.getBounds().intersects (control.getBounds()));
        spy.events.clear();
        type (e.text, juce::KeyPress::returnKey);
        EXPECT_FALSE (entry.isVisible()) << e.text;
        EXPECT_NEAR (processor.getParameter (e.parameter), e.expected, 1e-6f) << e.text;
        EXPECT_EQ (spy.events.size(), 3) << spy.events.joinIntoString ("|");
    }

    // Text it cannot read: the field stays and says what it takes; Escape leaves it.
    editor->handleControlMenuResult (mid, EqualizerEditor::enterValueItem);
    EXPECT_EQ (entry.field().getText(), "0.35 kHz");
    spy.events.clear();
    type ("1.7 kHz", juce::KeyPress::returnKey);
    EXPECT_TRUE (entry.isVisible());
    EXPECT_TRUE (entry.problem().startsWith ("Type a position, such as ")) << entry.problem();
    type ("3.2 kHz", juce::KeyPress::escapeKey);
    EXPECT_FALSE (entry.isVisible());
    EXPECT_EQ (processor.getParameter (orvo_q3::midFreq), 1.0f / 6.0f);
    EXPECT_TRUE (spy.events.isEmpty()) << spy.events.joinIntoString ("|");

    editor->handleControlMenuResult (mid, EqualizerEditor::resetItem);
    EXPECT_EQ (processor.getParameter (orvo_q3::midFreq), 0.0f);
    EXPECT_EQ (spy.events.size(), 3);
    processor.removeListener (&spy);
}

// Ctrl+Z undoes whole edits made in the window, newest first, and Ctrl+Shift+Z or
// Ctrl+Y redo them: a drag, a burst of wheel notches, a key, a preset load, an A/B
// switch and a copy are one step each, and each value goes back to the host inside
// a gesture. What the host changes itself is no step.
TEST_F (Q3Editor, UndoAndRedoTakeWholeEditsBackAndForth)
{
    REQUIRE_DISPLAY();
    processor.setParameter (orvo_q3::lowGain, 0.7f);
    preset ("Warm.to3p");
    processor.setParameter (orvo_q3::lowGain, 0.5f);
    open();
    DesktopHarness harness (*editor, 800, 300);
    HostSpy spy;
    processor.addListener (&spy);
    const auto command = [&] (char letter, bool shift)
    {
        harness.window.getPeer()->handleKeyPress (juce::KeyPress (letter, juce::ModifierKeys (juce::ModifierKeys::commandModifier
                                                                  | (shift ? juce::ModifierKeys::shiftModifier : 0)), 0));
    };
    const auto values = [&]
    {
        juce::StringArray v;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < processor.getNumParameters(); ++i)
                v.add (juce::String (processor.program (0).value (c, i)));
        return v.joinIntoString (" ") + " " + juce::String (processor.program (0).active()) + " " + processor.getPresetPath (0);
    };

    std::vector<juce::String> states { values() };
    auto& gain = child<juce::Component> ("midLowGainKnob_");
    const auto centre = gain.getBounds().getCentre();
    harness.press (centre);
    for (int y = 1; y <= 5; ++y)
        harness.drag (centre.translated (0, -10 * y));
    harness.release (centre.translated (0, -50));
    states.push_back (values());

    harness.wheel (child<juce::Component> ("outputKnob_").getBounds().getCentre(), 3);
    states.push_back (values());

    child<juce::Component> ("mid_").grabKeyboardFocus();
    harness.window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::pageUpKey));
    states.push_back (values());

    editor->presetMenu().setSelectedPath ("Warm.to3p");
    child<juce::Button> ("presetIncButton_").triggerClick();   // loads the only preset
    pumpMessages();
    states.push_back (values());

    child<juce::Button> ("abCopyButton_").triggerClick();      // A onto B
    pumpMessages();
    states.push_back (values());
    child<juce::Button> ("abButton_").triggerClick();          // to B
    pumpMessages();
    states.push_back (values());

    for (size_t k = 1; k < states.size(); ++k)
        EXPECT_NE (states[k], states[k - 1]) << k;

    processor.setParameter (orvo_q3::highGain, 0.9f);          // the host's: no step, and undo leaves it
    EXPECT_EQ (editor->history().size(), (int) states.size() - 1);
    processor.setParameter (orvo_q3::highGain, 0.5f);

    child<juce::Component> ("mid_").grabKeyboardFocus();
    spy.events.clear();

    for (size_t k = states.size() - 1; k > 0; --k)
    {
        command ('z', false);
        EXPECT_EQ (values(), states[k - 1]) << "undo to " << k - 1;
    }

    EXPECT_FALSE (editor->history().canUndo());
    EXPECT_EQ (spy.events.size() % 3, 0);   // every value inside its own gesture
    EXPECT_TRUE (spy.events.size() > 0 && spy.events[0].startsWith ("begin"));

    for (size_t k = 1; k < states.size(); ++k)
    {
        command (k % 2 == 0 ? 'y' : 'z', k % 2 != 0);
        EXPECT_EQ (values(), states[k]) << "redo to " << k;
    }

    // An edit after an undo drops what could be redone.
    command ('z', false);
    child<juce::Component> ("mid_").grabKeyboardFocus();
    harness.window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::pageUpKey));
    EXPECT_FALSE (editor->history().canRedo());
    processor.removeListener (&spy);
}

TEST_F (Q3Editor, MenusOpenInTheEditorsLook)
{
    REQUIRE_DISPLAY();
    persistence::savePreset (processor, persistence::presetFolder (processor.product).getChildFile ("Init.to3p"));
    open();
    DesktopHarness harness (*editor, 800, 300);

    for (const auto& [name, at] : { std::pair<const char*, juce::Point<int>> { "fileButton_", { 48 + 38, 16 } },
                                    { "presetMenu_", { 228 + 127, 6 + 9 } } })
    {
        harness.click (at);
        pumpMessages (100);

        auto* menuWindow = shownMenuWindow (harness);
        ASSERT_NE (menuWindow, nullptr) << name;
        EXPECT_EQ (&menuWindow->getLookAndFeel(), &editor->getLookAndFeel()) << name;
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (100);
    }
}

// Where a closed menu stood, the screen shows the editor again before the chosen
// item runs: an item that keeps the message thread (the opener asking the desktop
// for a browser) leaves no picture of the menu behind meanwhile.
TEST_F (Q3Editor, AClosedMenuLeavesNothingOfItselfOnTheScreen)
{
    REQUIRE_DISPLAY();
    open();
    DesktopHarness harness (*editor, 800, 300);
    const juce::Point<int> fileButton { 48 + 38, 16 };
    const auto onScreen = harness.window.localPointToGlobal (fileButton);
    moveRealPointer (onScreen.x, onScreen.y);   // the menu opens where the pointer is
    harness.click (fileButton);
    pumpMessages (100);

    auto* menuWindow = shownMenuWindow (harness);
    ASSERT_NE (menuWindow, nullptr);
    const auto window = harness.window.getScreenBounds();
    const auto menuArea = menuWindow->getScreenBounds().getIntersection (window).reduced (8);
    ASSERT_GT (menuArea.getHeight(), 40) << menuArea.toString();

    // What the editor paints there, against what the screen shows as the item runs.
    const auto painted = harness.window.createComponentSnapshot (harness.window.getLocalBounds());
    int differing = -1;

    opener.onOpen = [&]
    {
        differing = 0;

        for (int y = menuArea.getCentreY(); y < menuArea.getBottom(); y += 10)
            for (int x = menuArea.getX(); x < menuArea.getRight(); x += 10)
                if (screenPixelAt (x, y) != (painted.getPixelAt (x - window.getX(), y - window.getY()).getARGB() & 0xffffffu))
                    ++differing;
    };

    // The pointer goes, so that only the keys choose: Save Preset, Save Preset As...,
    // User Manual, Tirsal Website.
    parkRealPointer();
    pumpMessages (100);

    for (int key : { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey,
                     juce::KeyPress::returnKey })
        menuWindow->keyPressed (juce::KeyPress (key));

    pumpUntil ([&] { return ! opener.pages.isEmpty(); });
    EXPECT_EQ (opener.pages, juce::StringArray ("https://www.tirsal.com/downloads"));
    EXPECT_EQ (differing, 0);
}

// The first window a user opens brings a package's factory presets into that
// user's preset folder, where the preset menu lists them.
TEST_F (Q3Editor, TheFirstWindowBringsThePackagesPresetsIntoTheUsersFolder)
{
    juce::String error;
    const auto shared = home.systemShare().getChildFile ("tirsal/presets/ORVO-Q3");
    ASSERT_TRUE (persistence::writeFactoryPresets (processor, orvo_q3::factoryPresets(), shared, error)) << error;
    ASSERT_FALSE (folder.getChildFile ("Init.to3p").exists());

    open();
    EXPECT_TRUE (folder.getChildFile ("Init.to3p").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("Mix Bus/Bus Glue Tilt.to3p").existsAsFile());
}

TEST_F (Q3Editor, UserManualAndWebSite)
{
    open();
    editor->handleFileMenuResult (3);
    auto& alert = child<TirsalAlertComponent> ("alert_");
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "User manual on: \"" + persistence::userManualPath (processor.product).getFullPathName()
                                       + "\" is not available.");
    EXPECT_EQ (alert.getIconIndex(), 4);
    alert.dismiss();

    const auto manual = persistence::userManualPath (processor.product);
    manual.create();
    editor->handleFileMenuResult (3);
    EXPECT_EQ (opener.files, juce::StringArray (manual.getFullPathName()));
    EXPECT_FALSE (alert.isVisible());

    // Without the user's own copy, the one a package installed for everybody.
    ASSERT_TRUE (manual.deleteFile());
    const auto shared = home.systemShare().getChildFile ("doc/orvo-q").getChildFile (manual.getFileName());
    ASSERT_TRUE (shared.create());
    editor->handleFileMenuResult (3);
    EXPECT_EQ (opener.files, juce::StringArray (manual.getFullPathName(), shared.getFullPathName()));
    EXPECT_FALSE (alert.isVisible());

    editor->handleFileMenuResult (4);
    EXPECT_EQ (opener.pages, juce::StringArray ("https://www.tirsal.com/downloads"));
    EXPECT_FALSE (alert.isVisible());

    // Without the desktop's opener the user hears why nothing opens.
    opener.canOpen = false;
    editor->handleFileMenuResult (4);
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "Could not open the Tirsal web site (https://www.tirsal.com/downloads): no program to open "
                                   "it is installed. Install xdg-utils and a web browser.");
    alert.dismiss();
    editor->handleFileMenuResult (3);
    EXPECT_EQ (alert.getMessage(), "Could not open the user manual: no program to open it is installed. "
                                   "Install xdg-utils and a PDF viewer.");
    alert.dismiss();

    juce::StringArray items;
    const auto fileMenu = EqualizerEditor::buildFileMenu();
    for (juce::PopupMenu::MenuItemIterator it (fileMenu); it.next();)
        items.add (it.getItem().isSeparator ? "-" : it.getItem().text + "=" + juce::String (it.getItem().itemID));
    EXPECT_EQ (items.joinIntoString ("|"), "Save Preset=1|Save Preset As...=2|-|User Manual=3|-|Tirsal Website=4|-|High Accuracy=5|Zoom=0");
}

TEST_F (Q3Editor, APresetFromANewerVersionWarnsOncePerLoad)
{
    preset ("Future.to3p");
    const auto file = folder.getChildFile ("Future.to3p");
    file.replaceWithText (file.loadFileAsString().replace ("presetVersion=\"2.0\"", "presetVersion=\"9.0\""));
    open();

    auto& alert = child<TirsalAlertComponent> ("alert_");
    editor->presetMenu().buildMenu();
    editor->presetMenu().menuItemChosen (1);
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), persistence::newerVersionMessage (processor.product, "Future.to3p"));
    alert.dismiss();

    for (int tick = 0; tick < 4; ++tick)
        editor->refresh();
    EXPECT_FALSE (alert.isVisible());
}

// With the power off the panel is shaded, not only the switch's icon; the title
// bar, with the switch itself, stays as it is.
TEST_F (Q7Editor, PowerOffShadesThePanel)
{
    open();
    EXPECT_FALSE (editor->isPanelShaded());

    for (float power : { 0.0f, 1.0f, 0.0f })
    {
        processor.setParameter (orvo_q7::bypass, power);
        editor->refresh();
        EXPECT_EQ (editor->isPanelShaded(), power == 0.0f) << power;
    }
}

TEST_F (Q3Editor, TheAboutBoxShowsTheVersionOfThisBuild)
{
    open();
    child<juce::Button> ("aboutShowButton_").triggerClick();
    pumpMessages();
    auto& about = child<TirsalSplashScreen> ("aboutContainer_");
    EXPECT_TRUE (about.isVisible());
    EXPECT_EQ (about.getVersionText(), "1.1.5 (64bit)");
    EXPECT_TRUE (editor->isWindowShaded());   // the box stands alone, nothing half-visible around it
    about.hidePanel();
    EXPECT_FALSE (editor->isWindowShaded());

    // Escape and a click beside the box close it, as a click on it does.
    const std::function<void()> closers[] {
        [&] { EXPECT_TRUE (about.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); },
        [&] { about.inputAttemptWhenModal(); },
    };

    for (const auto& close : closers)
    {
        about.showPanel();
        EXPECT_TRUE (about.isCurrentlyModal());
        close();
        pumpMessages (100);
        EXPECT_FALSE (about.isVisible());
        EXPECT_FALSE (about.isCurrentlyModal());
    }

    about.showPanel();
    EXPECT_FALSE (about.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (about.isVisible());
    about.hidePanel();
}

TEST_F (Q7Editor, ClosingWithAPanelOpenWhileAudioAndAutomationRunLosesNothing)
{
    ProcessorDriver driver { processor };
    driver.prepare (48000.0, 2, 2, 128);
    std::atomic<bool> stop { false };

    // The host's audio thread, and automation of the low gain from another thread.
    std::thread audio ([&]
    {
        std::vector<std::vector<float>> block { noise (128, 1, 0.3f), noise (128, 2, 0.3f) };

        while (! stop)
            driver.process (block);
    });

    std::thread automation ([&]
    {
        for (int i = 0; ! stop; ++i)
            processor.setParameter (orvo_q7::lowGain, (float) (i % 100) / 100.0f);
    });

    for (int round = 0; round < 3; ++round)
    {
        open();
        editor->handleFileMenuResult (2);   // the save browser, modal
        child<juce::Component> ("savePresetBrowser_");
        child<TirsalAlertComponent> ("alert_").showPanel (1, 1);
        pumpMessages (100);
        editor->refresh();
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    stop = true;
    audio.join();
    automation.join();

    processor.setParameter (orvo_q7::highGain, 0.8f);
    EXPECT_EQ (processor.getParameter (orvo_q7::highGain), 0.8f);
    EXPECT_TRUE (processor.refreshNeeded.load()) << "the flags wait for the next editor";
    open();
    EXPECT_EQ (child<juce::Slider> ("highGainKnob_").getValue(), (double) 0.8f);
}

// The system opener hands a document to the desktop's opener and never runs it,
// even when the file has its execute bit; odd characters in the path stay in it.
TEST (ExternalOpener, OpensDocumentsWithTheDesktopOpenerAndNeverRunsThem)
{
    TemporaryHome home;
    const auto bin = home.folder.getChildFile ("bin");
    const auto log = home.folder.getChildFile ("opened.txt");
    const auto ran = home.folder.getChildFile ("ran.txt");
    bin.createDirectory();
    const auto opener = bin.getChildFile ("xdg-open");
    opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.getFullPathName() + "'\n", false, false, "\n");
    opener.setExecutePermission (true);

    const auto manual = home.folder.getChildFile ("User Manuals/it's $(odd) `name`; x.pdf");
    manual.create();
    manual.replaceWithText ("#!/bin/sh\ntouch '" + ran.getFullPathName() + "'\n", false, false, "\n");
    manual.setExecutePermission (true);

    const juce::String path (std::getenv ("PATH"));
    setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);
    EXPECT_TRUE (ExternalOpener::system().openFile (manual));
    EXPECT_TRUE (ExternalOpener::system().openWebPage (juce::URL ("https://www.tirsal.com/downloads")));

    // A system without the desktop's opener: nothing starts, and the caller hears so.
    setenv ("PATH", home.folder.getChildFile ("empty").getFullPathName().toRawUTF8(), 1);
    EXPECT_FALSE (ExternalOpener::system().openWebPage (juce::URL ("https://www.tirsal.com/elsewhere")));

    // The desktop's opener without a program for the document or any browser: the
    // same. With a PDF viewer the manual opens, and a page still cannot.
    const auto mime = bin.getChildFile ("xdg-mime");
    const juce::String browser (std::getenv ("BROWSER") != nullptr ? std::getenv ("BROWSER") : "");
    unsetenv ("BROWSER");
    setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);

    for (const auto* viewer : { "", "viewer.desktop" })
    {
        mime.replaceWithText ("#!/bin/sh\n[ \"$3\" = application/pdf ] && echo '" + juce::String (viewer) + "'\nexit 0\n", false, false, "\n");
        mime.setExecutePermission (true);
        EXPECT_EQ (ExternalOpener::system().openFile (home.folder.getChildFile ("elsewhere.pdf")), *viewer != 0) << viewer;
        EXPECT_FALSE (ExternalOpener::system().openWebPage (juce::URL ("https://www.tirsal.com/nowhere")));
    }

    mime.deleteFile();
    setenv ("PATH", path.toRawUTF8(), 1);

    if (browser.isNotEmpty())
        setenv ("BROWSER", browser.toRawUTF8(), 1);

    juce::StringArray opened;

    for (int i = 0; i < 150 && opened.size() < 3; ++i)
    {
        juce::Thread::sleep (20);
        opened = juce::StringArray::fromLines (log.loadFileAsString().trim());
    }

    juce::StringArray expected { manual.getFullPathName(), "https://www.tirsal.com/downloads",
                                 home.folder.getChildFile ("elsewhere.pdf").getFullPathName() };
    opened.sort (false);
    expected.sort (false);
    EXPECT_EQ (opened, expected);
    EXPECT_FALSE (ran.exists());
}
