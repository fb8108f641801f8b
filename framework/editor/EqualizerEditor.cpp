/*
 * Builds the editor window from a layout table and keeps its controls in step with the processor's
 * parameters. createChild makes each control and ties it to a parameter through parameterOf_,
 * which the mouse, keyboard, hover and menu handlers look up to find what they act on. User input
 * reaches the processor as change gestures; the way back is a 200 ms timer whose refresh reads
 * flags raised on the processor. synced_ and dragging_ keep that refresh from overwriting a knob
 * the user is still moving. Preset loads, channel switches and copies are bracketed with EditStep,
 * so each is undone as one edit.
 */
#include "editor/EqualizerEditor.h"

#include "editor/ReadoutText.h"

#include "orvo_dialog_artwork.h"
#include "persistence/ConfinedPath.h"
#include "persistence/EditorSettings.h"
#include "persistence/FactoryLibrary.h"
#include "persistence/PatchDocument.h"
#include "persistence/PresetLibrary.h"
#include "widgets/Tirsal2StateButton.h"
#include "widgets/Tirsal2StateKickButton.h"
#include "panels/TirsalAlertComponent.h"
#include "widgets/TirsalKnob.h"
#include "widgets/TirsalOrvoKnob.h"
#include "panels/TirsalOrvoOverwriteComponent.h"
#include "panels/TirsalOrvoPresetBrowser.h"
#include "presets/TirsalOrvoPresetMenu.h"
#include "panels/TirsalSplashScreen.h"

#include <cmath>
#include <utility>

namespace
{
    // Items count from 1 because a popup menu reports 0 when it is dismissed without a choice.
    enum FileMenuItem { savePresetItem = 1, savePresetAsItem, userManualItem, websiteItem, highAccuracyItem };

    // One edit of the editor's own, for undo: everything until the end of the scope.
    struct EditStep
    {
        // Tying the bracket to a scope closes the step on early returns too. An edit that changed
        // nothing leaves no step, since EditHistory::end drops equal snapshots.
        explicit EditStep (EditHistory& h) : history (h)   { history.begin(); }
        ~EditStep()                                         { history.end(); }
        EditHistory& history;
    };

    // A zoom item's id is this plus its percentage.
    constexpr int zoomItemBase = 1000;
}

// The order of the set-up matters. dialogArt has to be constructed before dialogImages, which
// loads from it; the children must exist before overlays are inserted relative to them and before
// the listeners are attached.
EqualizerEditor::EqualizerEditor (EqualizerProcessor& p, const layout::EditorLayout& table,
                                  const ArtworkPack& productArtwork, juce::Colour accent, ExternalOpener& externalOpener)
    : juce::AudioProcessorEditor (p),
      processor (p),
      layout (table),
      productArt (productArtwork),
      dialogArt (orvo_dialog_artwork::dialogartwork_zip, orvo_dialog_artwork::dialogartwork_zipSize),
      dialogImages (DialogImages::load ([this] (const char* role) { return dialogArt.image (role); })),
      opener (externalOpener)
{
    const auto palette = TirsalLookAndFeel::standardPalette().withAccent (accent);
    lookAndFeel_ = std::make_unique<TirsalLookAndFeel> (dialogArt.typeface ("DejaVuSans.ttf"),
                                                        dialogArt.typeface ("DejaVuSans-Bold.ttf"), palette);
    readout_ = std::make_unique<ValueReadout> (palette.panel, palette.text, palette.accent);
    entry_ = std::make_unique<ValueEntry> (palette.panel, palette.text, palette.accent);
    setLookAndFeel (lookAndFeel_.get());

    canvas_.background = productArt.image ("background");
    // The canvas keeps 800 by 300 units at every zoom, because setZoom scales it with a transform.
    // Bounds from the layout table and the overlay bounds below can therefore be used as they are.
    canvas_.setBounds (0, 0, 800, 300);
    canvas_.setOpaque (canvas_.background.isValid());
    addAndMakeVisible (canvas_);
    setResizable (false, false);

    // What a process that died while saving left behind is cleared before the
    // preset folder is listed.
    persistence::removeStaleTemporaryFiles (persistence::presetFolder (processor.product));

    // The factory presets a package keeps for every user reach this user's folder
    // on first use, and new ones with an update; nothing the user deleted returns.
    if (const auto shared = persistence::installSharedFactoryPresets (processor.product); ! shared.failed.isEmpty())
        pendingProblem_ = "Some factory presets could not be copied into your preset folder (" + shared.failed[0]
                        + "). They are copied the next time the window opens.";

    // A later child goes in front of the earlier ones, so the table's order is also the stacking
    // order. The table must contain a preset menu, as presetMenu_ is dereferenced right after the
    // loop.
    for (const auto& c : layout.children)
        createChild (c);

    presetMenu_->onFileProblem = [this] (const juce::String& message) { showProblem (message); };

    // Under the first panel (the about box), over every control.
    constexpr int titleBarHeight = 32;
    // Each overlay is inserted at the about box's current index, directly beneath it, so a later
    // one lands above an earlier one. With the two inserted further down, the stack from the back
    // is: controls, accuracy marker, power-off shade, about shade, focus ring, readout, entry
    // field, about box. The power-off shade starts at 32, which leaves the title bar uncovered.
    powerOffShade_.setBounds (0, titleBarHeight, 800, 300 - titleBarHeight);
    canvas_.addChildComponent (powerOffShade_, canvas_.getIndexOfChildComponent (aboutContainer_));
    aboutShade_.setBounds (0, 0, 800, 300);
    canvas_.addChildComponent (aboutShade_, canvas_.getIndexOfChildComponent (aboutContainer_));
    if (aboutContainer_ != nullptr)
        aboutContainer_->addComponentListener (this);

    // Over the controls and the shade, under the panels.
    canvas_.addChildComponent (*readout_, canvas_.getIndexOfChildComponent (aboutContainer_));
    canvas_.addChildComponent (*entry_, canvas_.getIndexOfChildComponent (aboutContainer_));

    // The keyboard reaches the controls; the title bar's buttons and the panels'
    // own fields keep the mouse.
    for (const auto& child : children_)
        if (parameterOf_.count (child.get()) == 0 && dynamic_cast<juce::Button*> (child.get()) != nullptr)
            child->setWantsKeyboardFocus (false);

    for (const auto& [control, parameter] : parameterOf_)
    {
        // With false, events of nested children are left out, so a handler's event component is
        // the control itself, the key it needs for parameterOf_.
        control->addMouseListener (&hover_, false);
        control->addKeyListener (&keys_);
        control->setWantsKeyboardFocus (true);
    }

    // In the title bar's gap between the file button and the preset arrows, under the shades.
    highAccuracyMarker_.font = juce::Font (dialogArt.typeface ("DejaVuSans-Bold.ttf")).withHeight (10.0f);
    highAccuracyMarker_.colour = palette.accent;
    highAccuracyMarker_.setBounds (133, 8, 49, 16);
    canvas_.addChildComponent (highAccuracyMarker_, canvas_.getIndexOfChildComponent (&powerOffShade_));

    focusRing_.colour = palette.accent;
    canvas_.addChildComponent (focusRing_, canvas_.getIndexOfChildComponent (readout_.get()));
    // Tab then moves among the canvas's children in the explicit order that setFocusOrder gives
    // them.
    canvas_.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setFocusOrder();
    juce::Desktop::getInstance().addFocusChangeListener (this);

    setZoom (persistence::readEditorZoom (processor.product));

    // The first tick shows everything: values, channel and preset name.
    processor.presetChanged = true;
    // presetChanged and channelChanged are read only when refreshNeeded is set too, so all three
    // flags are raised together.
    processor.refreshNeeded = true;
    processor.channelChanged = true;
    startTimer (200);
}

// What could call back into the editor is cut off first: both timers, the focus listener, and the
// mouse and key listeners on each control. The controls are destroyed only after that, while
// hover_ and keys_ still exist.
EqualizerEditor::~EqualizerEditor()
{
    stopTimer();
    hover_.stopTimer();

    juce::Desktop::getInstance().removeFocusChangeListener (this);

    for (const auto& [control, parameter] : parameterOf_)
    {
        control->removeMouseListener (&hover_);
        control->removeKeyListener (&keys_);
    }

    if (aboutContainer_ != nullptr)
        aboutContainer_->removeComponentListener (this);

    // Panels first: they point at the preset menu.
    while (! children_.empty())
        children_.pop_back();

    // The look-and-feel is owned by this object, so the component lets go of it before the member
    // is destroyed.
    setLookAndFeel (nullptr);
}

// Makes the widget that one table row describes, connects it and hands it to children_. The switch
// sets up what is particular to a widget type; the code after it treats sliders, knobs and
// parameter controls alike, whichever case made them.
void EqualizerEditor::createChild (const layout::Child& c)
{
    using layout::Widget;
    const auto image = c.image != nullptr ? productArt.image (c.image) : juce::Image();
    const auto& product = processor.product;
    const auto presetFolder = persistence::presetFolder (product);
    const juce::String wildcard = juce::String ("*") + product.presetExtension;
    std::unique_ptr<juce::Component> made;

    switch (c.widget)
    {
        case Widget::kickButton:
        {
            auto b = std::make_unique<Tirsal2StateKickButton> (c.name);
            b->setImage (image);
            b->addListener (this);
            made = std::move (b);
            break;
        }

        case Widget::toggleButton:
        {
            auto b = std::make_unique<Tirsal2StateButton> (c.name);
            b->setImage (image);
            b->addListener (this);
            made = std::move (b);
            break;
        }

        case Widget::knob:
        {
            auto k = std::make_unique<TirsalKnob> (c.name);
            k->setImage (image, c.frames);
            made = std::move (k);
            break;
        }

        case Widget::steppedKnob:
        {
            auto k = std::make_unique<TirsalOrvoKnob> (c.name);
            // The range is the parameter's own 0..1, so values pass between knob and processor
            // without conversion; the interval makes the knob snap to its positions.
            k->setRange (0.0, 1.0, c.interval);
            k->setImage (image, c.frames, c.knobArea.x, c.knobArea.y, c.knobArea.w, c.knobArea.h);
            k->setStepScan (layout.stepScan == layout::StepScan::firstMatchWins ? TirsalOrvoKnob::StepScan::firstMatchWins
                                                                                  : TirsalOrvoKnob::StepScan::lastMatchWins);

            // The place of an area in the table is its step number, so the areas must be listed in
            // the order of the switch positions. stepScan above settles which area counts when a
            // point lies in more than one.
            for (size_t step = 0; step < c.stepAreas.size(); ++step)
            {
                const auto& a = c.stepAreas[step];
                k->addStepArea ((int) step, a.x, a.y, a.w, a.h);
            }

            made = std::move (k);
            break;
        }

        case Widget::presetMenu:
        {
            auto m = std::make_unique<TirsalOrvoPresetMenu> (c.name);
            m->setRootFolder (presetFolder.getFullPathName());
            m->setWildcard (wildcard);
            m->setSelectedPath (processor.getActivePresetPath());
            m->setColour (juce::Label::textColourId, juce::Colours::black);
            m->addListener (this);
            // The member is a plain pointer to an object that children_ will own, as are the panel
            // pointers set in the cases below.
            presetMenu_ = m.get();
            made = std::move (m);
            break;
        }

        case Widget::aboutBox:
        {
            auto a = std::make_unique<TirsalSplashScreen> (c.name);
            a->setImage (image);
            aboutContainer_ = a.get();
            made = std::move (a);
            break;
        }

        case Widget::presetBrowser:
        {
            // presetMenu_ is passed as it stands at this moment, so the table has to list the
            // preset menu before this browser and before the overwrite panel; otherwise they would
            // be given null.
            auto b = std::make_unique<TirsalOrvoPresetBrowser> (c.name, dialogImages, wildcard, presetFolder,
                                                                &processor, presetMenu_);
            b->setNestedModal (false);
            savePresetBrowser_ = b.get();
            made = std::move (b);
            break;
        }

        case Widget::overwritePanel:
        {
            auto o = std::make_unique<TirsalOrvoOverwriteComponent> (c.name, dialogImages, &processor, presetMenu_);
            o->setNestedModal (false);
            overwritePresetComponent_ = o.get();
            made = std::move (o);
            break;
        }

        case Widget::alertPanel:
        {
            auto a = std::make_unique<TirsalAlertComponent> (c.name, dialogImages);
            a->setNestedModal (false);
            alert_ = a.get();
            made = std::move (a);
            break;
        }
    }

    if (auto* slider = dynamic_cast<juce::Slider*> (made.get()))
    {
        // NaN in the table means that a double-click has no value to return to. It needs isnan,
        // since NaN compares unequal to everything, itself included.
        if (! std::isnan (c.doubleClickValue))
            slider->setDoubleClickReturnValue (true, c.doubleClickValue);

        slider->addListener (this);
    }

    // A wheel notch: one position of a switch, one step of a gain's -10..+10 scale,
    // half a decibel of the output's 40.
    if (auto* knob = dynamic_cast<TirsalKnob*> (made.get()); knob != nullptr && c.parameter >= 0)
    {
        // The parameter test above guards this index, as rows without a parameter carry a negative
        // number. In the 0..1 range a gain step is 1/20 = 0.05 and half a decibel of output is
        // 0.5/40 = 0.0125; other kinds get 0, which stepOf takes as no wheel step.
        const auto kind = processor.product.parameters[(size_t) c.parameter].kind;
        knob->setWheelStep (kind == ParameterKind::stepped ? c.interval
                            : kind == ParameterKind::gain  ? 1.0 / 20.0
                            : kind == ParameterKind::output ? 0.5 / 40.0
                                                            : 0.0);
    }

    if (c.parameter >= 0)
    {
        // The entry must exist before handlers can recognise the control. Setting the value right
        // away also gives a slider its first synced_ entry.
        parameterOf_[made.get()] = c.parameter;
        setControlFromProcessor (*made, c.parameter);
    }

    const juce::String name (c.name);
    auto* button = dynamic_cast<juce::Button*> (made.get());

    // These buttons are found by the names in the layout table, so a name changed there leaves its
    // pointer null and buttonClicked no longer recognises the button.
    if (name == "fileButton_")            fileButton_ = button;
    else if (name == "presetDecButton_")  presetDecButton_ = button;
    else if (name == "presetIncButton_")  presetIncButton_ = button;
    else if (name == "abButton_")         abButton_ = button;
    else if (name == "abCopyButton_")     abCopyButton_ = button;
    else if (name == "aboutShowButton_")  aboutShowButton_ = button;

    made->setBounds (c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h);

    // Widgets that addedHidden picks out are placed on the canvas without being shown; they appear
    // when something makes them visible.
    if (layout::addedHidden (c.widget))
        canvas_.addChildComponent (*made);
    else
        canvas_.addAndMakeVisible (*made);

    // Moving the unique_ptr does not move the component, so the pointers stored above stay valid.
    children_.push_back (std::move (made));
}

// Searches in creation order and returns the first child of that name, or null if there is none.
// The pointer stays owned by children_.
juce::Component* EqualizerEditor::child (const juce::String& name) const
{
    for (const auto& c : children_)
        if (c->getName() == name)
            return c.get();

    return nullptr;
}

void EqualizerEditor::Canvas::paint (juce::Graphics& g)
{
    // Without a usable background image the canvas is filled with plain grey, so the controls
    // remain visible and usable.
    if (background.isValid())
        background.draw (g, getLocalBounds().toFloat());
    else
        g.fillAll (juce::Colours::darkgrey);
}

void EqualizerEditor::HighAccuracyMarker::paint (juce::Graphics& g)
{
    // A lit lamp and its label on a recessed plate, like the title bar's buttons.
    const auto plate = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (juce::Colour (0xff161616));
    g.fillRoundedRectangle (plate, 3.0f);
    g.setColour (colour.withAlpha (0.55f));
    g.drawRoundedRectangle (plate, 3.0f, 1.0f);

    // The lamp spans 9 to 14 across and its halo, 1.5 wider on each side, ends at 15.5. The
    // label's area starts at 17, clear of both.
    const juce::Rectangle<float> lamp (9.0f, plate.getCentreY() - 2.5f, 5.0f, 5.0f);
    g.setColour (colour.withAlpha (0.35f));
    g.fillEllipse (lamp.expanded (1.5f));
    g.setColour (colour.brighter (0.3f));
    g.fillEllipse (lamp);

    g.setColour (colour);
    g.setFont (font);
    g.drawText ("HQ", getLocalBounds().toFloat().withTrimmedLeft (17.0f).withTrimmedRight (4.0f),
                juce::Justification::centred, false);
}

void EqualizerEditor::setZoom (int percent)
{
    // A percentage that is not one of the offered steps is ignored, and size, transform and zoom_
    // stay as they were.
    if (! persistence::isEditorZoomStep (percent))
        return;

    zoom_ = percent;
    const float scale = (float) percent / 100.0f;
    // The canvas is scaled and the window is sized to match: 150 percent gives a scale of 1.5 and
    // a window of 1200 by 450. At 100 percent the identity transform is set.
    canvas_.setTransform (percent == 100 ? juce::AffineTransform() : juce::AffineTransform::scale (scale));
    setSize (juce::roundToInt (800.0f * scale), juce::roundToInt (300.0f * scale));
}

//==============================================================================
void EqualizerEditor::setControlFromProcessor (juce::Component& control, int parameter)
{
    // Shows the processor's value without notifying listeners, which would otherwise send it back
    // to the processor as a user edit.
    const float v = processor.getParameter (parameter);

    if (auto* slider = dynamic_cast<juce::Slider*> (&control))
    {
        // A knob held by the mouse follows the hand, not the processor; so does a
        // switch whose click on a label has not reached its listeners yet.
        const auto synced = synced_.find (slider);
        // synced_ holds the last slider value that both sides agreed on. If the slider now reads
        // differently, it has been moved and sliderValueChanged has not run yet, so writing the
        // processor's old value here would lose the click.
        const bool clickInFlight = synced != synced_.end() && synced->second != slider->getValue();

        if (dragging_.find (slider) == dragging_.end() && ! clickInFlight)
        {
            slider->setValue (v, juce::dontSendNotification);
            // The slider's own reading is stored rather than v, because the slider may round v to
            // its interval. Comparing with v later would then look like a click in flight and the
            // control would stop following the processor.
            synced_[slider] = slider->getValue();
        }
    }
    else if (auto* button = dynamic_cast<juce::Button*> (&control))
    {
        button->setToggleState (v != 0.0f, juce::dontSendNotification);
    }
}

// A drag is one gesture from press to release. It begins with the first change, so a
// press that moves nothing (a click on a label printed over the knob) leaves no
// empty gesture behind.
void EqualizerEditor::sliderDragStarted (juce::Slider* slider)
{
    // An entry in dragging_ means that the knob is held; false means that no gesture has begun
    // yet. sliderValueChanged turns it to true with the first change.
    if (parameterOf_.count (slider) != 0)
        dragging_[slider] = false;
}

void EqualizerEditor::sliderDragEnded (juce::Slider* slider)
{
    const auto held = dragging_.find (slider);

    if (held == dragging_.end())
        return;

    // Only a drag that began a gesture may end one. The same pair of calls opens and closes the
    // step in the edit history.
    if (held->second)
        processor.getParameters()[parameterOf_[slider]]->endChangeGesture();

    dragging_.erase (held);
}

// Sends a slider's new value to the processor. A held knob shares one gesture for the whole drag;
// any other change gets a gesture of its own, and EditHistory joins such gestures when they follow
// each other quickly on one control.
void EqualizerEditor::sliderValueChanged (juce::Slider* slider)
{
    const auto it = parameterOf_.find (slider);

    if (it == parameterOf_.end())
        return;

    auto* param = processor.getParameters()[it->second];
    const auto held = dragging_.find (slider);
    // Noted before the processor is told, so a refresh from here on no longer takes this change
    // for a click in flight.
    synced_[slider] = slider->getValue();

    if (held != dragging_.end())
    {
        // The exchange returns false once per drag, at the first change, and that is where the
        // gesture begins.
        if (! std::exchange (held->second, true))
            param->beginChangeGesture();

        param->setValueNotifyingHost ((float) slider->getValue());
        showReadout (*slider, it->second);
        return;
    }

    // A click on a label, a double-click or the wheel: a short gesture of its own.
    param->beginChangeGesture();
    param->setValueNotifyingHost ((float) slider->getValue());
    param->endChangeGesture();
    showReadout (*slider, it->second);
}

// A hold time of 0 marks a readout that belongs to hovering: it stays until the mouse leaves the
// control. Other calls show the value for a limited time and clear hover_.shown, so a later mouse
// movement can bring the hover readout back.
void EqualizerEditor::showReadout (juce::Component& control, int parameter, int holdMilliseconds)
{
    hover_.shown = holdMilliseconds == 0;
    readout_->show (control, readoutText (processor, parameter), holdMilliseconds);
}

// Handles undo with command+Z, and redo with command+shift+Z or command+Y. False is returned for
// other keys, and also when there is nothing to undo or redo or an edit is still open, so the key
// can travel on to other handlers.
bool EqualizerEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());

    if (! mods.isCommandDown() || mods.isAltDown())
        return false;

    if (letter == 'Z' && ! mods.isShiftDown())
        return history_.undo();

    if ((letter == 'Z' && mods.isShiftDown()) || (letter == 'Y' && ! mods.isShiftDown()))
        return history_.redo();

    return false;
}

// Arrow keys move a knob as far as one wheel notch. Without a wheel step, a stepped parameter
// moves by one position, 1/4 for a switch with steps = 4, and anything else by the full range,
// which turns a toggle on or off with one press.
double EqualizerEditor::stepOf (const juce::Component& control, int parameter) const
{
    if (auto* knob = dynamic_cast<const TirsalKnob*> (&control); knob != nullptr && knob->wheelStep() > 0.0)
        return knob->wheelStep();

    const auto& row = processor.product.parameters[(size_t) parameter];
    return row.kind == ParameterKind::stepped ? 1.0 / row.steps : 1.0;
}

// Turns arrow, page and home keys into a new parameter value with a gesture of its own. It works
// from the processor's current value, not from what the control shows, and then brings the control
// into line.
bool EqualizerEditor::KeyControl::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    const auto found = editor.parameterOf_.find (origin);

    // Command and alt combinations are left alone so that they reach the editor's own keyPressed,
    // where undo and redo are handled.
    if (found == editor.parameterOf_.end() || key.getModifiers().isCommandDown() || key.getModifiers().isAltDown())
        return false;

    const int parameter = found->second;
    const auto& row = editor.processor.product.parameters[(size_t) parameter];
    auto* param = editor.processor.getParameters()[parameter];
    const double step = editor.stepOf (*origin, parameter), now = param->getValue();
    const int code = key.getKeyCode();
    double target;

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)           target = now + step;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)     target = now - step;
    else if (code == juce::KeyPress::pageUpKey)                                      target = now + 5.0 * step;
    else if (code == juce::KeyPress::pageDownKey)                                    target = now - 5.0 * step;
    else if (code == juce::KeyPress::homeKey)                                        target = row.defaultValue;
    else return false;

    target = juce::jlimit (0.0, 1.0, target);

    // Rounding puts the value on an exact position even if the host had set one in between. With
    // steps = 4, a value of 0.3 and one step up give 0.55; times 4 is 2.2, rounded 2, so the
    // target becomes 0.5.
    if (row.kind == ParameterKind::stepped)
        target = std::round (target * row.steps) / row.steps;

    // Compared in single precision, the type the parameter stores. At the end of the range the
    // clamped target equals the current value, so no empty gesture is sent, yet the readout still
    // appears and the key counts as handled.
    if ((float) target != (float) now)
    {
        param->beginChangeGesture();
        param->setValueNotifyingHost ((float) target);
        param->endChangeGesture();

        if (auto* slider = dynamic_cast<juce::Slider*> (origin))
        {
            // The control is set silently, because a notification would run sliderValueChanged and
            // send a second gesture. synced_ has to follow, or the next refresh would see a click
            // in flight and leave the knob alone.
            slider->setValue (param->getValue(), juce::dontSendNotification);
            editor.synced_[slider] = slider->getValue();
        }
        else if (auto* button = dynamic_cast<juce::Button*> (origin))
        {
            button->setToggleState (param->getValue() > 0.0f, juce::dontSendNotification);
        }
    }

    editor.showReadout (*origin, parameter);
    return true;
}

void EqualizerEditor::FocusRing::paint (juce::Graphics& g)
{
    g.setColour (colour);
    const auto area = getLocalBounds().toFloat().reduced (1.0f);

    if (round)
        g.drawEllipse (area, 2.0f);
    else
        g.drawRoundedRectangle (area, 5.0f, 2.0f);
}

// A knob gets a circle around its disc (a stepped one inside its printed labels);
// a switch a frame around it.
void EqualizerEditor::globalFocusChanged (juce::Component* focused)
{
    // The desktop reports focus changes for components outside this editor as well, and null when
    // nothing has the focus. Neither is in parameterOf_, so the ring is hidden for both.
    const bool ours = parameterOf_.count (focused) != 0;
    focusRing_.setVisible (ours);

    if (! ours)
        return;

    const auto bounds = focused->getBounds();
    focusRing_.round = dynamic_cast<TirsalKnob*> (focused) != nullptr;

    if (auto* stepped = dynamic_cast<TirsalOrvoKnob*> (focused))
    {
        // knobArea is relative to the knob, while the ring is a child of the canvas, so the knob's
        // position is added.
        const auto area = stepped->knobArea() + bounds.getPosition();
        // The share of 0.22 keeps the circle within the labels: an area 100 units wide gives a
        // radius of 22 and a ring 44 across.
        const int radius = juce::roundToInt (0.22 * juce::jmin (area.getWidth(), area.getHeight()));
        focusRing_.setBounds (juce::Rectangle<int> (2 * radius, 2 * radius).withCentre (area.getCentre()));
    }
    else if (focusRing_.round)
    {
        // One unit less than half the shorter side, so that the ring stays inside the knob's
        // bounds: 60 by 60 gives a radius of 29.
        const int radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2 - 1;
        focusRing_.setBounds (juce::Rectangle<int> (2 * radius, 2 * radius).withCentre (bounds.getCentre()));
    }
    else
    {
        focusRing_.setBounds (bounds.expanded (3));
    }

    focusRing_.repaint();
}

// Gives the controls a reading order, row by row from the top and left to right within a row.
// parameterOf_ is keyed by pointer, so its own order says nothing about where the controls stand.
void EqualizerEditor::setFocusOrder()
{
    std::vector<juce::Component*> controls;

    for (const auto& [control, parameter] : parameterOf_)
        controls.push_back (control);

    std::sort (controls.begin(), controls.end(), [] (auto* a, auto* b) { return a->getBounds().getCentreY() < b->getBounds().getCentreY(); });

    // Controls whose centres lie within a row's height of the row's first make one row.
    constexpr int rowHeight = 40;

    for (size_t first = 0; first < controls.size();)
    {
        auto last = first;
        // The distance is measured from the first control of the row, not from the previous one.
        // With centres at 100, 120, 139 and 140, the first three make a row and the last begins
        // the next. The control at first always qualifies, so each pass moves on by at least one.
        while (last < controls.size() && controls[last]->getBounds().getCentreY() - controls[first]->getBounds().getCentreY() < rowHeight)
            ++last;

        // Only this row's part of the vector is sorted by x; the rows keep their order from top to
        // bottom.
        std::sort (controls.begin() + (long) first, controls.begin() + (long) last,
                   [] (auto* a, auto* b) { return a->getBounds().getCentreX() < b->getBounds().getCentreX(); });
        first = last;
    }

    // The numbers start at 1 because JUCE takes 0 to mean that no explicit order is set.
    for (size_t k = 0; k < controls.size(); ++k)
        controls[k]->setExplicitFocusOrder ((int) k + 1);
}

void EqualizerEditor::HoverWatch::mouseDown (const juce::MouseEvent& e)
{
    // Any press cancels a pending hover readout, so it cannot appear during a drag or over the
    // menu.
    stopTimer();

    if (! e.mods.isPopupMenu() || editor.parameterOf_.count (e.eventComponent) == 0)
        return;

    const int parameter = editor.parameterOf_[e.eventComponent];
    // The menu answers through a callback, and the control may have been deleted by then. The safe
    // pointer becomes null in that case and the choice is dropped.
    juce::Component::SafePointer<juce::Component> control (e.eventComponent);
    showMenuInLookOf (editor.buildControlMenu (parameter), *e.eventComponent, [this, control] (int item)
    {
        if (control != nullptr)
            editor.handleControlMenuResult (*control, item);
    });
}

// Puts the editor's two items under the parameter's name and appends what the host offers for that
// parameter. A host without a context, or without a menu for it, leaves just the two.
juce::PopupMenu EqualizerEditor::buildControlMenu (int parameter)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (processor.readableName (parameter));
    menu.addItem (enterValueItem, juce::String (juce::CharPointer_UTF8 ("Enter value\xe2\x80\xa6")));
    menu.addItem (resetItem, "Reset to default");

    // The host's own items (automation, MIDI learn ...) act by themselves when chosen.
    if (auto* host = getHostContext())
        if (auto hostMenu = host->getContextMenuForParameter (processor.getParameters()[parameter]))
        {
            menu.addSeparator();
            const auto hostItems = hostMenu->getEquivalentPopupMenu();

            for (juce::PopupMenu::MenuItemIterator it (hostItems); it.next();)
                menu.addItem (it.getItem());
        }

    return menu;
}

// Carries out the two items of the editor's own. Other results, such as a dismissed menu, fall
// through without effect.
void EqualizerEditor::handleControlMenuResult (juce::Component& control, int item)
{
    const auto found = parameterOf_.find (&control);

    if (found == parameterOf_.end())
        return;

    const int parameter = found->second;
    auto* param = processor.getParameters()[parameter];

    // Reset and typed values share this path. The gesture makes the change one undo step; the
    // control is then set from the processor, because a parameter change does not move it until
    // the next refresh.
    const auto set = [this, &control, param, parameter] (float value)
    {
        param->beginChangeGesture();
        param->setValueNotifyingHost (value);
        param->endChangeGesture();
        setControlFromProcessor (control, parameter);
        showReadout (control, parameter);
    };

    if (item == resetItem)
    {
        set (param->getDefaultValue());
    }
    else if (item == enterValueItem)
    {
        juce::Component::SafePointer<juce::Component> target (&control);
        // The entry field calls this when text is confirmed. Returning a text reports what to type
        // instead, and nullopt means that the input was accepted.
        entry_->onEnter = [this, target, parameter, set] (const juce::String& text) -> std::optional<juce::String>
        {
            const auto value = processor.readValueText (parameter, text);

            if (! value)
                return entryHint (parameter);

            // set holds a plain reference to the control, so it may run only while the safe
            // pointer shows that the control still exists.
            if (target != nullptr)
                set (*value);

            return std::nullopt;
        };
        entry_->open (control, processor.readableName (parameter),
                      processor.readableText (parameter, processor.currentValue (parameter)));
    }
}

// The example fits the kind of parameter: the middle label of a switch, the two texts of a toggle,
// or the scale with a sample value. A stepped parameter needs at least one label, since the middle
// one is read without a check.
juce::String EqualizerEditor::entryHint (int parameter) const
{
    const auto& row = processor.product.parameters[(size_t) parameter];

    switch (row.kind)
    {
        case ParameterKind::stepped:
            return "Type a position, such as " + juce::String (row.labels[row.labels.size() / 2].label);
        case ParameterKind::toggle:
            return "Type " + processor.readableText (parameter, 1.0f) + " or " + processor.readableText (parameter, 0.0f);
        case ParameterKind::gain:
            return "Type steps from -10 to +10, such as +3";
        case ParameterKind::output:
            return "Type decibels from -20 to +20, such as -6 dB";
    }

    return {};
}

// Starts the wait over for the control under the mouse; the readout comes when the timer runs out.
void EqualizerEditor::HoverWatch::mouseEnter (const juce::MouseEvent& e)
{
    resting = e.eventComponent;
    startTimer (hoverMilliseconds);
}

void EqualizerEditor::HoverWatch::mouseMove (const juce::MouseEvent& e)
{
    // Each movement restarts the wait until the readout is up, so it appears only once the mouse
    // rests. After that, movement within the control leaves it alone.
    if (! shown)
        mouseEnter (e);
}

void EqualizerEditor::HoverWatch::mouseExit (const juce::MouseEvent& e)
{
    stopTimer();

    // The readout may meanwhile show another control's value, for instance after a key press on
    // the focused one, and is then left in place.
    if (shown && editor.readout_->control() == e.eventComponent)
        editor.readout_->hide();

    shown = false;
    resting = nullptr;
}

void EqualizerEditor::HoverWatch::timerCallback()
{
    // The timer repeats by nature; stopping it here makes it fire once per rest.
    stopTimer();
    const auto found = editor.parameterOf_.find (resting);

    // With a button held the user is dragging, and sliderValueChanged shows the readout itself.
    // The hold time of 0 keeps this one up until mouseExit.
    if (found != editor.parameterOf_.end() && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        editor.showReadout (*resting, found->second, 0);
}

// Buttons tied to a parameter are dealt with first and return; the title bar's buttons are told
// apart by the pointers that createChild stored.
void EqualizerEditor::buttonClicked (juce::Button* b)
{
    if (auto it = parameterOf_.find (b); it != parameterOf_.end())
    {
        auto* param = processor.getParameters()[it->second];
        param->beginChangeGesture();
        // The button has already toggled when its listeners are called, so its state is the new
        // value.
        param->setValueNotifyingHost (b->getToggleState() ? 1.0f : 0.0f);
        param->endChangeGesture();
        showReadout (*b, it->second);
        return;
    }

    if (b == fileButton_)
    {
        showMenuInLookOf (buildFileMenu (zoom_, processor.isHighAccuracy()), *fileButton_,
                          [this] (int item) { handleFileMenuResult (item); });
    }
    else if (b == presetDecButton_ || b == presetIncButton_)
    {
        // The menu only moves its selection here; the preset itself is loaded by the shared call
        // below, as it is after a choice made in the menu.
        if (b == presetDecButton_)
            presetMenu_->selectPrevious();
        else
            presetMenu_->selectNext();

        loadSelectedPreset();
    }
    else if (b == abButton_)
    {
        // The toggle state after the click names the channel to go to: off is 0, on is 1.
        switchChannel (abButton_->getToggleState() ? 1 : 0);
    }
    else if (b == abCopyButton_)
    {
        // The copy writes to the inactive channel, which no parameter gesture reports, so it needs
        // a bracket to be undoable. The step lasts to the end of this branch and so takes in the
        // copied name as well.
        const EditStep step (history_);
        // The copy is named after the preset it came from; switching to it shows
        // that name, with "*" when the settings differ from that preset's file.
        const int active = abButton_->getToggleState() ? 1 : 0;
        processor.copyChannel (active, 1 - active);
        processor.program (processor.getCurrentProgram()).setPresetPath (1 - active, processor.getPresetPath (active));
    }
    else if (b == aboutShowButton_)
    {
        aboutContainer_->setVersionText (TirsalSplashScreen::versionText (processor.product.files.version));
        aboutContainer_->showPanel();
    }
}

void EqualizerEditor::labelTextChanged (juce::Label* label)
{
    if (label == presetMenu_)
        loadSelectedPreset();
}

// Loads the preset that the menu has selected, as one undo step whatever number of parameters it
// moves. The menu's selection runs ahead of the processor's active path until the load has
// succeeded.
void EqualizerEditor::loadSelectedPreset()
{
    const EditStep step (history_);
    const auto path = presetMenu_->getSelectedPath();
    const int status = presetMenu_->loadPresetFile (&processor, path);

    // Nothing was loaded: the name goes back to the preset the settings came from,
    // marked as its file says, now and once more when a menu that chose the file
    // has finished showing its choice.
    if (status == persistence::noPreset)
    {
        presetMenu_->setSelectedPath (processor.getActivePresetPath());
        presetMenu_->checkEdited (&processor);
        processor.presetChanged = true;
        processor.refreshNeeded = true;
        showProblem ("\"" + path + "\" could not be loaded: it is not a preset of " + processor.product.productName
                     + ", or it is damaged.");
        return;
    }

    // Set only after a successful load, so that after a failure the active path still names the
    // preset the settings came from.
    processor.setActivePresetPath (path);

    if (status == persistence::newerPresetLoaded)
    {
        alert_->setMessage (persistence::newerVersionMessage (processor.product, path));
        alert_->showPanel (1, 1);
    }

    // With presetChanged raised, refresh treats the new values as a fresh preset and compares them
    // with its file. refreshNeeded alone would mark the name as edited.
    processor.presetChanged = true;
    processor.refreshNeeded = true;
    processor.notifyHostDisplayChanged();
}

// The caption shows the direction of the next copy, from the active channel to the other. Nothing
// happens if the button is missing or of another type.
void EqualizerEditor::showCopyCaption (bool bToA)
{
    if (auto* copy = dynamic_cast<Tirsal2StateKickButton*> (abCopyButton_))
        copy->setImage (productArt.image (bToA ? "copyBtoA" : "copyAtoB"));
}

// The caption and the name change at once instead of waiting for the next tick. The bracket makes
// the switch a step that undo can take back.
void EqualizerEditor::switchChannel (int channel)
{
    const EditStep step (history_);
    showCopyCaption (channel == 1);
    presetMenu_->setSelectedPath (processor.getPresetPath (channel));
    processor.switchChannel (channel);
}

//==============================================================================
void EqualizerEditor::timerCallback()
{
    refresh();

    // The constructor may find a problem before the alert panel exists, so the text waits for the
    // first tick. The exchange empties it, and it is shown once.
    if (pendingProblem_.isNotEmpty())
        showProblem (std::exchange (pendingProblem_, {}));
}

void EqualizerEditor::refresh()
{
    // A host's restore or another window may change it at any time.
    highAccuracyMarker_.setVisible (processor.isHighAccuracy());

    // The flag is cleared before the values are read. A change that arrives during the loop raises
    // it again and is picked up at the next tick. The channel and preset flags are looked at only
    // in here, so whoever raises one of them must raise refreshNeeded too.
    if (processor.refreshNeeded.exchange (false))
    {
        for (const auto& [control, parameter] : parameterOf_)
            setControlFromProcessor (*control, parameter);

        // The shade covers the controls while the parameter at bypassIndex is 0; a value above 0
        // means that the equalizer is on.
        powerOffShade_.setVisible (! (processor.getParameter (processor.product.bypassIndex) > 0.0f));

        if (processor.channelChanged.exchange (false))
        {
            // The A/B button follows the processor here, which covers switches that did not come
            // from the button, such as an undo. Setting it silently keeps it from triggering
            // another switch.
            const auto& program = processor.program (processor.getCurrentProgram());
            abButton_->setToggleState (program.active() != 0, juce::dontSendNotification);
            showCopyCaption (abButton_->getToggleState());
        }

        if (processor.presetChanged.exchange (false))
        {
            menuRefreshPending_ = true;
            menuRefreshCount_ = 0;
        }
        else
        {
            // Values moved without a preset being loaded, so the shown name is marked as edited
            // without comparing it with the file.
            presetMenu_->markEdited();
        }
    }

    // After a preset change the name is set and compared with its file on three ticks in a row,
    // the first of them this one, so it also holds if a menu still writes its own text meanwhile.
    // A new preset change sets the count back to 0.
    if (menuRefreshPending_ && menuRefreshCount_ < 3)
    {
        presetMenu_->setSelectedPath (processor.getActivePresetPath());
        presetMenu_->checkEdited (&processor);
        ++menuRefreshCount_;
    }
}

//==============================================================================
juce::PopupMenu EqualizerEditor::buildFileMenu (int zoomPercent, bool highAccuracy)
{
    juce::PopupMenu zoomMenu;

    // The id carries the percentage, so 150 percent becomes 1150, well clear of the small ids of
    // the other items. The current zoom gets the tick.
    for (const int percent : persistence::editorZoomSteps)
        zoomMenu.addItem (zoomItemBase + percent, juce::String (percent) + "%", true, percent == zoomPercent);

    juce::PopupMenu menu;
    menu.addItem (savePresetItem, "Save Preset");
    menu.addItem (savePresetAsItem, "Save Preset As...");
    menu.addSeparator();
    menu.addItem (userManualItem, "User Manual");
    menu.addSeparator();
    menu.addItem (websiteItem, "Tirsal Website");
    menu.addSeparator();
    menu.addItem (highAccuracyItem, "High Accuracy", true, highAccuracy);
    menu.addSubMenu ("Zoom", zoomMenu);
    return menu;
}

// Runs the chosen item of the file menu. A dismissed menu gives 0, which matches no case and is
// not above zoomItemBase, so it does nothing.
void EqualizerEditor::handleFileMenuResult (int item)
{
    switch (item)
    {
        case savePresetItem:   savePreset(); break;
        case savePresetAsItem: showSaveBrowser(); break;
        case userManualItem:   openUserManual(); break;
        case highAccuracyItem:
            processor.setHighAccuracy (! processor.isHighAccuracy());
            // Updated at once, so the marker does not lag behind the menu by up to one tick.
            highAccuracyMarker_.setVisible (processor.isHighAccuracy());
            // No parameter changed, yet the project has: hosts that can, mark it for saving.
            processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
            break;
        case websiteItem:
            if (! opener.openWebPage (juce::URL (processor.product.files.downloadAddress)))
                showProblem ("Could not open the Tirsal web site (" + juce::String (processor.product.files.downloadAddress)
                             + "): no program to open it is installed. Install xdg-utils and a web browser.");
            break;
        default:
            if (item > zoomItemBase)
            {
                // Takes the percentage back out of the id: 1150 gives 150. What is saved is zoom_,
                // the value that setZoom accepted. If saving fails, this window keeps its new size
                // and only the setting for later windows is lost.
                setZoom (item - zoomItemBase);

                if (const auto saved = persistence::writeEditorZoom (processor.product, zoom_); ! saved)
                    showProblem ("The zoom could not be kept for new windows: " + saved.reason + ".");
            }
            break;
    }
}

// The stored path comes from a host project as much as from this editor: it names
// a file only inside the preset folder.
juce::File EqualizerEditor::activePresetFile() const
{
    const auto file = persistence::resolvePresetPath (processor.product, processor.getActivePresetPath());
    // An empty File stands for a path outside the folder. It never exists as a file, so savePreset
    // falls back to asking for a name.
    return persistence::liesInside (persistence::presetFolder (processor.product), file) ? file : juce::File();
}

// Overwriting needs a file that exists and lies in the preset folder, and it is confirmed first:
// the panel is given its target here and asks before it writes. In all other cases the user picks
// a name in the browser.
void EqualizerEditor::savePreset()
{
    const auto file = activePresetFile();

    if (! file.existsAsFile())
    {
        showSaveBrowser();
        return;
    }

    overwritePresetComponent_->setTargetPath (file.getFullPathName());
    overwritePresetComponent_->setMessage ("Are you sure you want to overwrite \"" + file.getFileName() + "\"?");
    overwritePresetComponent_->showPanel (2, 1);
}

void EqualizerEditor::showSaveBrowser()
{
    // The folder is made sure of first, since the browser opens on it and may be used before
    // anything was ever saved.
    persistence::ensurePresetFolder (processor.product);
    savePresetBrowser_->showPanel();
}

void EqualizerEditor::componentVisibilityChanged (juce::Component& component)
{
    // The about box can hide itself, so its shade follows the visibility event and not the button
    // that opened the box.
    if (&component == aboutContainer_)
        aboutShade_.setVisible (aboutContainer_->isVisible());
}

void EqualizerEditor::showProblem (const juce::String& message)
{
    alert_->setMessage (message);
    alert_->showPanel (1, 4);
}

void EqualizerEditor::openUserManual()
{
    // The user's own copy, else the one a package installed for everybody.
    auto manual = persistence::userManualPath (processor.product);

    // The shared copy is chosen only if it exists. Otherwise manual keeps the user's own path, and
    // that is the path the message at the end names.
    if (! manual.existsAsFile() && persistence::sharedUserManual (processor.product).existsAsFile())
        manual = persistence::sharedUserManual (processor.product);

    if (manual.existsAsFile())
    {
        if (! opener.openFile (manual))
            showProblem ("Could not open the user manual: no program to open it is installed. "
                         "Install xdg-utils and a PDF viewer.");

        return;
    }

    alert_->setMessage ("User manual on: \"" + manual.getFullPathName() + "\" is not available.");
    alert_->showPanel (1, 4);
}
