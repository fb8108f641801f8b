// The film-strip controls, buttons and about box, drawn into images and driven with
// real mouse events on a virtual display.
#include "GuiTestSupport.h"

#include "widgets/PopupMenuButton.h"
#include "widgets/Tirsal2StateButton.h"
#include "widgets/Tirsal2StateKickButton.h"
#include "widgets/TirsalHorizontalSlider.h"
#include "widgets/TirsalKnob.h"
#include "widgets/TirsalOrvoKnob.h"
#include "panels/TirsalSplashScreen.h"
#include "widgets/TirsalVerticalSwitch.h"

namespace
{
    // Counts what a slider tells its listeners.
    struct SliderSpy : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* s) override { ++changes; lastValue = s->getValue(); }
        void sliderDragStarted (juce::Slider*) override    { ++drags; }

        int changes = 0, drags = 0;
        double lastValue = -1.0;
    };

    struct ButtonSpy : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    };

    // A stepped knob as the editors build one: 20 × 10 frames drawn into the knob
    // area at (10, 10), labels around it.
    struct SteppedKnob
    {
        explicit SteppedKnob (TirsalOrvoKnob::StepScan scan, int frames = 5)
        {
            knob.setSize (40, 40);
            knob.setRange (0.0, 1.0, 1.0 / (frames - 1));
            knob.setImage (numberedStrip (frames, 20, 10), frames, 10, 10, 20, 10);
            knob.setStepScan (scan);
            knob.addStepArea (0, 0, 30, 8, 6);      // below left, outside the knob art
            knob.addStepArea (1, 12, 12, 6, 4);     // on the knob art
            knob.addStepArea (2, 30, 0, 8, 8);      // overlaps step 3
            knob.addStepArea (3, 34, 4, 6, 6);
            knob.addListener (&spy);
        }

        TirsalOrvoKnob knob { "knob_" };
        SliderSpy spy;
    };
}

TEST (Widgets, EachControlShowsTheFrameOfItsValue)
{
    TirsalKnob knob ("knob_");
    knob.setSize (20, 10);
    knob.setImage (numberedStrip (101, 20, 10), 101);

    const std::pair<double, int> knobFrames[] = { { 0.0, 0 }, { 0.001, 1 }, { 0.5, 50 }, { 1.0, 100 } };
    for (auto [value, frame] : knobFrames)
    {
        knob.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (frameShown (knob), frame) << "knob at " << value;
    }

    struct SteppedCase { int frames; double interval; double value; int frame; };
    const SteppedCase steppedCases[] = {
        { 5, 0.25, 0.5, 2 }, { 5, 0.25, 1.0, 4 },
        { 7, (double) (1.0f / 6.0f), 1.0 / 6.0, 1 }, { 7, (double) (1.0f / 6.0f), 0.5, 3 },
        { 7, (double) (1.0f / 6.0f), 5.0 / 6.0, 5 }, { 7, (double) (1.0f / 6.0f), 1.0, 6 },
    };

    for (const auto& c : steppedCases)
    {
        TirsalOrvoKnob stepped ("stepped_");
        stepped.setSize (40, 40);
        stepped.setRange (0.0, 1.0, c.interval);
        stepped.setImage (numberedStrip (c.frames, 20, 10), c.frames, 10, 10, 20, 10);
        stepped.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (frameShownAt (stepped, { 20, 15 }), c.frame) << c.frames << " frames at " << c.value;
        EXPECT_EQ (frameShownAt (stepped, { 5, 5 }), -1) << "only the knob area is drawn";
    }

    TirsalVerticalSwitch vertical ("vertical_");
    vertical.setSize (20, 10);
    vertical.setImage (numberedStrip (3, 20, 10), 3);
    vertical.setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (frameShown (vertical), 0);
    vertical.setValue (0.0, juce::dontSendNotification);
    EXPECT_EQ (frameShown (vertical), 2);

    TirsalHorizontalSlider slider ("slider_");
    slider.setSize (50, 10);
    slider.setImage (numberedStrip (1, 10, 10));
    slider.setValue (0.5, juce::dontSendNotification);
    EXPECT_EQ (slider.handleX(), 20);
    EXPECT_EQ (frameShownAt (slider, { 25, 5 }), 0);
    EXPECT_EQ (frameShownAt (slider, { 5, 5 }), -1);
}

TEST (Widgets, NoImageOrNoFramesDrawsNothing)
{
    TirsalKnob knob ("knob_");
    knob.setSize (20, 10);
    EXPECT_EQ (frameShown (knob), -1);

    knob.setImage (numberedStrip (4, 20, 10), 0);   // would divide by zero
    EXPECT_EQ (frameShown (knob), -1);

    Tirsal2StateKickButton hotSpot ("hotSpot_");
    hotSpot.setSize (21, 21);
    EXPECT_EQ (frameShown (hotSpot), -1);
}

// A switch drawn with a single frame has no step to go to: a click on its one label
// changes nothing (the step would divide by the frame count less one).
TEST (Widgets, AOneFrameSwitchIgnoresAClickOnItsLabel)
{
    REQUIRE_DISPLAY();
    SteppedKnob oneFrame (TirsalOrvoKnob::StepScan::lastMatchWins, 2);
    oneFrame.knob.setImage (numberedStrip (1, 20, 10), 1, 10, 10, 20, 10);
    oneFrame.knob.setValue (1.0, juce::dontSendNotification);
    ASSERT_EQ (oneFrame.knob.stepAt ({ 2, 32 }), 0);

    DesktopHarness harness (oneFrame.knob, 40, 40);
    harness.click ({ 2, 32 });
    pumpMessages();
    EXPECT_EQ (oneFrame.knob.getValue(), 1.0);
    EXPECT_EQ (oneFrame.spy.changes, 0);
    EXPECT_EQ (frameShownAt (oneFrame.knob, { 20, 15 }), 0);
}

TEST (Widgets, StepAreasAreHitOnTheirEdgesAndOverlapsFollowTheScanRule)
{
    SteppedKnob last (TirsalOrvoKnob::StepScan::lastMatchWins), first (TirsalOrvoKnob::StepScan::firstMatchWins);

    const std::pair<juce::Point<int>, int> hits[] = {
        { { 0, 30 }, 0 }, { { 8, 36 }, 0 }, { { 8, 37 }, -1 }, { { 12, 12 }, 1 }, { { 18, 16 }, 1 },
        { { 30, 0 }, 2 }, { { 30, 8 }, 2 }, { { 39, 9 }, 3 }, { { 40, 10 }, 3 }, { { 20, 30 }, -1 },
    };

    for (auto [point, step] : hits)
    {
        EXPECT_EQ (last.knob.stepAt (point), step) << point.toString();
        EXPECT_EQ (first.knob.stepAt (point), step) << point.toString();
    }

    EXPECT_EQ (last.knob.stepAt ({ 35, 5 }), 3) << "the last matching area wins";
    EXPECT_EQ (first.knob.stepAt ({ 35, 5 }), 2) << "the first matching area wins";

    // Steps past the frame count are refused; missing steps are not clickable.
    last.knob.addStepArea (6, 0, 0, 40, 40);
    EXPECT_EQ (last.knob.stepAt ({ 20, 30 }), -1);
}

TEST (Widgets, ALabelPressSelectsItsStepLaterAndOnlyTheKnobArtStartsADrag)
{
    REQUIRE_DISPLAY();
    SteppedKnob s (TirsalOrvoKnob::StepScan::lastMatchWins);
    DesktopHarness harness (s.knob, 40, 40);

    harness.click ({ 2, 32 });   // the label of step 0 below the knob: value only
    EXPECT_EQ (s.spy.changes, 0) << "listeners hear of the click from the message loop";
    pumpMessages();
    EXPECT_EQ (s.spy.changes, 0) << "already at step 0";

    harness.click ({ 35, 2 });   // step 2
    pumpMessages();
    EXPECT_EQ (s.spy.changes, 1);
    EXPECT_EQ (s.spy.lastValue, 0.5);
    EXPECT_EQ (s.spy.drags, 0);

    harness.press ({ 14, 14 });  // the label of step 1, on the knob art: both
    harness.drag ({ 14, 13 });
    harness.release ({ 14, 13 });
    pumpMessages();
    EXPECT_EQ (s.knob.getValue(), 0.25);
    EXPECT_EQ (s.spy.drags, 1);

    // A press on a label and a drag from there never turn the knob.
    harness.press ({ 2, 32 });
    harness.drag ({ 2, 0 });
    harness.release ({ 2, 0 });
    pumpMessages();
    EXPECT_EQ (s.knob.getValue(), 0.0);
    EXPECT_EQ (s.spy.drags, 1);
}

// A drag of the slider's sensitivity (250 pixels) covers a knob's range; with Shift
// or Ctrl held it turns ten times finer, and pressing or letting go of the key in
// the middle of a drag goes on from where the knob stands, without a jump.
TEST (Widgets, ShiftOrCtrlTurnsAKnobTenTimesFiner)
{
    REQUIRE_DISPLAY();
    const auto left = juce::ModifierKeys::leftButtonModifier;
    const struct { int modifier; double expected; } cases[] {
        { 0, 0.5 + 50.0 / 250.0 },
        { juce::ModifierKeys::shiftModifier, 0.5 + 50.0 / 2500.0 },
        { juce::ModifierKeys::ctrlModifier, 0.5 + 50.0 / 2500.0 },
    };

    for (const auto& c : cases)
    {
        TirsalKnob knob ("knob_");
        knob.setImage (numberedStrip (101, 40, 40), 101);
        knob.setSize (40, 40);
        knob.setValue (0.5, juce::dontSendNotification);
        DesktopHarness harness (knob, 40, 40);

        harness.send ({ 20, 30 }, left | c.modifier);
        harness.send ({ 20, 5 }, left | c.modifier, 40);
        harness.send ({ 20, -20 }, left | c.modifier, 40);
        harness.send ({ 20, -20 }, c.modifier, 40);
        EXPECT_NEAR (knob.getValue(), c.expected, 1e-9) << c.modifier;
    }

    // Fine for 50 pixels, then normal for 25: no jump where the key was let go.
    TirsalKnob knob ("knob_");
    knob.setImage (numberedStrip (101, 40, 40), 101);
    knob.setSize (40, 40);
    knob.setValue (0.5, juce::dontSendNotification);
    DesktopHarness harness (knob, 40, 40);
    const int shift = juce::ModifierKeys::shiftModifier;
    harness.send ({ 20, 30 }, left | shift);
    harness.send ({ 20, -20 }, left | shift, 40);
    harness.send ({ 20, -20 }, left, 40);
    EXPECT_NEAR (knob.getValue(), 0.52, 1e-9);
    harness.send ({ 20, -45 }, left, 40);
    harness.send ({ 20, -45 }, 0, 40);
    EXPECT_NEAR (knob.getValue(), 0.52 + 25.0 / 250.0, 1e-9);
}

TEST (Widgets, TogglesAndKickButtonsShowTheirState)
{
    REQUIRE_DISPLAY();
    Tirsal2StateButton toggle ("toggle_");
    toggle.setImage (numberedStrip (2, 20, 10));
    toggle.setSize (20, 10);
    ButtonSpy toggleSpy;
    toggle.addListener (&toggleSpy);

    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (frameShown (toggle), 1);
    EXPECT_EQ (toggleSpy.clicks, 0);

    Tirsal2StateKickButton kick ("kick_");
    kick.setImage (numberedStrip (2, 20, 10));
    kick.setSize (20, 10);
    ButtonSpy kickSpy;
    kick.addListener (&kickSpy);

    juce::Component both;
    both.setSize (60, 20);
    both.addAndMakeVisible (toggle);
    both.addAndMakeVisible (kick);
    kick.setTopLeftPosition (30, 0);
    DesktopHarness harness (both, 60, 20);

    harness.press ({ 35, 5 });
    EXPECT_EQ (frameShown (kick), 1) << "held";
    harness.drag ({ 55, 15 });
    harness.release ({ 55, 15 });
    EXPECT_EQ (frameShown (kick), 0) << "released outside";
    EXPECT_EQ (kickSpy.clicks, 0);

    harness.click ({ 35, 5 });
    EXPECT_EQ (kickSpy.clicks, 1);
    EXPECT_EQ (frameShown (kick), 0);

    harness.click ({ 5, 5 });
    EXPECT_EQ (toggleSpy.clicks, 1);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (frameShown (toggle), 0);
}

TEST (Widgets, AnOddStripHeightLeavesTheLastRowUnused)
{
    juce::Image strip (juce::Image::ARGB, 10, 43, true);
    strip.clear ({ 0, 0, 10, 21 }, juce::Colours::red);
    strip.clear ({ 0, 21, 10, 21 }, juce::Colours::blue);
    strip.clear ({ 0, 42, 10, 1 }, juce::Colours::lime);

    Tirsal2StateButton toggle ("toggle_");
    toggle.setSize (10, 21);
    toggle.setImage (strip);
    toggle.setToggleState (true, juce::dontSendNotification);

    juce::Image out (juce::Image::ARGB, 10, 21, true);
    juce::Graphics g (out);
    toggle.paintEntireComponent (g, true);

    for (int y = 0; y < 21; ++y)
        EXPECT_EQ (out.getPixelAt (5, y), juce::Colours::blue) << y;
}

TEST (Widgets, TheAboutBoxIsModalAndOneClickClosesIt)
{
    REQUIRE_DISPLAY();
    juce::Component window;
    window.setSize (300, 200);

    Tirsal2StateButton behind ("behind_");
    behind.setBounds (0, 0, 40, 40);
    window.addAndMakeVisible (behind);
    ButtonSpy spy;
    behind.addListener (&spy);

    TirsalSplashScreen about ("aboutContainer_");
    about.setImage (numberedStrip (1, 200, 100));
    about.setTopLeftPosition (60, 60);
    window.addChildComponent (about);
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (60, 60, 200, 100));

    DesktopHarness harness (window, 300, 200);
    about.setVersionText (TirsalSplashScreen::versionText ("1.1.5"));
    EXPECT_EQ (about.getVersionText(), sizeof (void*) == 8 ? "1.1.5 (64bit)" : "1.1.5 (32bit)");

    about.showPanel();
    EXPECT_TRUE (about.isVisible());
    EXPECT_TRUE (about.isCurrentlyModal());

    harness.window.getPeer()->handleFocusGain();
    harness.click ({ 10, 10 });   // beside the box: it closes, and the button behind it hears nothing
    pumpMessages (100);
    EXPECT_EQ (spy.clicks, 0);
    EXPECT_FALSE (about.isVisible());
    EXPECT_FALSE (about.isCurrentlyModal());

    about.showPanel();
    harness.click ({ 150, 85 });  // on the version text, which is part of the box
    EXPECT_FALSE (about.isVisible());
    EXPECT_FALSE (about.isCurrentlyModal());

    harness.click ({ 10, 10 });
    EXPECT_EQ (spy.clicks, 1);
}

TEST (Widgets, PopupMenuButtonCoversItsComponent)
{
    PopupMenuButton button ("menuButton_");
    button.setSize (30, 12);
    EXPECT_EQ (button.getButton().getBounds(), juce::Rectangle<int> (0, 0, 30, 12));
}

// A strip with a 2× copy: drawn above 100 % from the copy (marked green), each frame
// in its place; at 100 %, or with a copy of the wrong size, from the 1× picture. The
// copy is decoded once, on first use, for every control that shares the picture.
TEST (Widgets, StripsDrawFromTheirDoubleCopyAboveOneHundredPercent)
{
    const auto doubled = [] (int width, int height)
    {
        juce::Image strip (juce::Image::ARGB, width, height, true);

        for (int k = 0; k < 5; ++k)
            strip.clear ({ 0, k * height / 5, width, height / 5 }, juce::Colour ((juce::uint8) k, 1, 200, (juce::uint8) 255));

        return strip;
    };

    int loads = 0;
    const ArtworkImage picture (numberedStrip (5, 20, 10), [&] { ++loads; return doubled (40, 100); });
    TirsalKnob first ("first_"), second ("second_");

    for (auto* knob : { &first, &second })
    {
        knob->setSize (20, 10);
        knob->setImage (picture, 5);
        knob->setValue (0.75);
    }

    const auto shown = [] (juce::Component& c, float scale)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, scale);
        const auto pixel = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
        return std::pair<int, int> { pixel.getRed(), pixel.getGreen() };
    };

    EXPECT_EQ (shown (first, 1.0f), std::make_pair (3, 0));
    EXPECT_EQ (loads, 0);
    EXPECT_EQ (shown (first, 2.0f), std::make_pair (3, 1));
    EXPECT_EQ (shown (second, 1.5f), std::make_pair (3, 1));
    EXPECT_EQ (loads, 1);

    TirsalKnob odd ("odd_");
    odd.setSize (20, 10);
    odd.setImage (ArtworkImage (numberedStrip (5, 20, 10), [&] { return doubled (40, 90); }), 5);
    odd.setValue (0.75);
    EXPECT_EQ (shown (odd, 2.0f), std::make_pair (3, 0));
}
