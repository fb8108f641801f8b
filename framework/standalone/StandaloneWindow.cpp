/*
 * Puts the plug-in's editor in a window with its own title bar, an Options menu, a status bar and
 * two panels laid over the editor. The window creates the editor, derives the look from it, then
 * hands it to the content, which owns it from there. Sizes flow outwards: the editor decides the
 * content's size and the window follows. Device and mute changes reach updateStatus, which shows
 * or hides the bar and refits the content. An editor has to be dropped before its processor is
 * replaced, and the content has to go before the look it refers to.
 */
#include "standalone/StandaloneWindow.h"

namespace
{
    // The height of the title bar. fitToEditor has a local of the same name that means the status
    // bar instead.
    constexpr int barHeight = 32;

    // Where the file browser opens: the last state file, or the folder it was in,
    // or the documents folder, or home, whichever exists first.
    juce::File browserStart (const juce::File& last)
    {
        if (last.existsAsFile() || last.isDirectory())
            return last;

        // Covers a state file that was deleted or moved while its folder remains. The comparison
        // keeps an empty File from supplying a parent folder.
        if (last.getParentDirectory().isDirectory() && last != juce::File())
            return last.getParentDirectory();

        const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        return documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    juce::String mutedMessage()
    {
        return "The input is muted, so a live microphone cannot howl through the speakers. Unmute it in Audio Settings.";
    }
}

//==============================================================================
StandaloneStatusBar::StandaloneStatusBar (StandaloneLook& look)
    : juce::Component ("statusBar"), look_ (look)
{
    // An opaque component promises to cover its whole area, which the fillAll in paint does as
    // long as the panel colour is not translucent.
    setOpaque (true);
    text_.setFont (look_.font (13.5f));
    text_.setJustificationType (juce::Justification::centredLeft);
    // A scale of 1 stops the label from squeezing a long message; it is cut short instead.
    text_.setMinimumHorizontalScale (1.0f);
    text_.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (text_);
    addAndMakeVisible (settings_);
}

void StandaloneStatusBar::setMessage (const juce::String& text, bool isProblem)
{
    problem_ = isProblem;
    text_.setText (text, juce::dontSendNotification);
    text_.setColour (juce::Label::textColourId, look_.palette().text);
    // The strip and the sign depend on problem_ and lie outside the label, so the label's own
    // refresh would not redraw them.
    repaint();
}

void StandaloneStatusBar::paint (juce::Graphics& g)
{
    const auto& p = look_.palette();
    g.fillAll (p.panel.darker (0.25f));

    // A problem is marked in the accent, a notice in a quieter shade of it.
    g.setColour (problem_ ? p.accent : p.accent.withAlpha (0.45f));
    g.fillRect (0, 0, 4, getHeight());

    // A warning sign (problem) or an information dot (notice) before the text.
    const auto sign = juce::Rectangle<float> (14.0f, (float) getHeight() * 0.5f - 8.0f, 18.0f, 16.0f);
    juce::Path shape;

    if (problem_)
        shape.addTriangle (sign.getCentreX(), sign.getY(), sign.getRight(), sign.getBottom(), sign.getX(), sign.getBottom());
    else
        shape.addEllipse (sign.withSizeKeepingCentre (16.0f, 16.0f));

    g.setColour (problem_ ? p.accent : p.accent.withAlpha (0.8f));
    g.fillPath (shape);
    g.setColour (p.panel.darker (0.4f));
    g.setFont (look_.font (12.0f, true));
    // The exclamation mark sits 2 pixels lower, where the triangle is wide enough for it.
    g.drawText (problem_ ? "!" : "i", sign.translated (0.0f, problem_ ? 2.0f : 0.0f), juce::Justification::centred, false);

    g.setColour (p.panel.darker (0.6f));
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

void StandaloneStatusBar::resized()
{
    // In a bar 800 wide the button takes x 664 to 794 and the text 36 to 654, which clears the
    // sign ending at 32.
    auto r = getLocalBounds().reduced (6, 4).withTrimmedLeft (34);
    settings_.setBounds (r.removeFromRight (130).withSizeKeepingCentre (130, 24));
    r.removeFromRight (10);
    text_.setBounds (r.withTrimmedLeft (-4));
}

//==============================================================================
StandaloneContent::StandaloneContent (StandaloneSession& session, StandaloneLook& look,
                                      std::unique_ptr<juce::AudioProcessorEditor> editor)
    : juce::Component ("standaloneContent"), session_ (session), look_ (look), status_ (look),
      settingsPanel_ (session.devices(), session.inputMuted(), session.inputCanFeedBack(), look), statePanel_ (look)
{
    // These three start hidden: updateStatus decides about the bar, and the panels wait for their
    // menu items.
    addChildComponent (status_);
    addChildComponent (settingsPanel_);
    addChildComponent (statePanel_);
    status_.settingsButton().onClick = [this] { showAudioSettings(); };

    // muted_ shares the session's value, so a change made elsewhere, such as in the settings
    // panel, arrives at valueChanged.
    muted_.referTo (session_.inputMuted());
    muted_.addListener (this);
    session_.devices().addChangeListener (this);

    // Comes last because it runs updateStatus and fitToEditor, which use the bar, the panels and
    // muted_.
    setEditor (std::move (editor));
}

StandaloneContent::~StandaloneContent()
{
    // The device manager belongs to the session, so this listener has to be taken off it before
    // the content is gone.
    session_.devices().removeChangeListener (this);
    muted_.removeListener (this);
    dropEditor();
}

// Has to run while session_.processor() is still the processor that the editor was made for.
// Calling it with no editor does nothing.
void StandaloneContent::dropEditor()
{
    if (editor_ == nullptr)
        return;

    editor_->removeComponentListener (this);
    // Makes the processor forget the editor before it is deleted; createEditorIfNeeded would
    // otherwise hand out the old pointer again.
    session_.processor().editorBeingDeleted (editor_.get());
    editor_ = nullptr;
}

// Takes ownership and replaces any earlier editor. Null is accepted and leaves an empty area of
// the fallback size.
void StandaloneContent::setEditor (std::unique_ptr<juce::AudioProcessorEditor> editor)
{
    dropEditor();
    editor_ = std::move (editor);

    if (editor_ != nullptr)
    {
        // Index 0 puts the editor behind the status bar and the panels, which were added earlier.
        addAndMakeVisible (*editor_, 0);
        editor_->addComponentListener (this);
    }

    updateStatus();
    // updateStatus refits just when the bar appears or disappears, so a new editor needs this call
    // of its own.
    fitToEditor();
}

void StandaloneContent::updateStatus()
{
    // A missing device goes before the mute notice. When neither applies the old text stays, since
    // the bar is then hidden.
    if (session_.devices().getCurrentAudioDevice() == nullptr)
        status_.setMessage (audioStatus::noDeviceMessage(), true);
    else if (session_.inputCanFeedBack() && (bool) muted_.getValue())
        status_.setMessage (mutedMessage(), false);

    const bool show = session_.devices().getCurrentAudioDevice() == nullptr
                   || (session_.inputCanFeedBack() && (bool) muted_.getValue());

    if (show != status_.isVisible())
    {
        status_.setVisible (show);
        fitToEditor();
    }
}

void StandaloneContent::fitToEditor()
{
    const auto barHeight = status_.isVisible() ? (int) StandaloneStatusBar::height : 0;
    // getLocalArea includes a transform set on the editor: 600 by 300 scaled by 1.5 counts as 900
    // by 450.
    const auto area = editor_ != nullptr ? getLocalArea (editor_.get(), editor_->getLocalBounds()) : juce::Rectangle<int> (800, 300);
    setSize (area.getWidth(), area.getHeight() + barHeight);
    // setSize lays nothing out when the size is unchanged, yet a new editor or a toggled bar may
    // still need placing.
    resized();
}

void StandaloneContent::resized()
{
    auto r = getLocalBounds();

    if (status_.isVisible())
        status_.setBounds (r.removeFromTop (StandaloneStatusBar::height));

    // The editor is moved but not resized, because its size is the input to this layout.
    if (editor_ != nullptr)
        editor_->setTopLeftPosition (r.getTopLeft());

    settingsPanel_.setBounds (getLocalBounds());
    statePanel_.setBounds (getLocalBounds());
}

void StandaloneContent::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // Moves are ignored: resized() itself moves the editor, and reacting to that would start
    // another round of layout.
    if (wasResized)
        fitToEditor();
}

void StandaloneContent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateStatus();
}

void StandaloneContent::valueChanged (juce::Value&)
{
    updateStatus();
}

void StandaloneContent::showAudioSettings()
{
    // One panel at a time: each of the show methods hides the other panel first.
    statePanel_.setVisible (false);
    settingsPanel_.showPanel();
}

void StandaloneContent::showSaveState()
{
    settingsPanel_.setVisible (false);
    // The callback returns an empty string for success and otherwise the message to show. The
    // state is read when the callback runs, not when the panel opens, and the file is remembered
    // after a successful write.
    statePanel_.showToSave (browserStart (session_.lastStateFile()), [this] (const juce::File& file) -> juce::String
    {
        juce::MemoryBlock data;
        session_.processor().getStateInformation (data);

        if (! file.replaceWithData (data.getData(), data.getSize()))
            return "The state could not be written to \"" + file.getFullPathName() + "\".";

        session_.setLastStateFile (file);
        return {};
    });
}

void StandaloneContent::showLoadState()
{
    settingsPanel_.setVisible (false);
    statePanel_.showToLoad (browserStart (session_.lastStateFile()), [this] (const juce::File& file) -> juce::String
    {
        juce::MemoryBlock data;

        // An empty file is reported like an unreadable one, so the processor is not given zero
        // bytes and the last file stays as it was.
        if (! file.loadFileAsData (data) || data.isEmpty())
            return "\"" + file.getFileName() + "\" could not be read.";

        session_.processor().setStateInformation (data.getData(), (int) data.getSize());
        session_.setLastStateFile (file);
        return {};
    });
}

//==============================================================================
StandaloneWindow::StandaloneWindow (const juce::String& title, StandaloneSession& session)
    : juce::DocumentWindow (title, juce::Colours::black, 0, false), session_ (session)
{
    auto& processor = session_.processor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.hasEditor() ? processor.createEditorIfNeeded()
                                                                               : new juce::GenericAudioProcessorEditor (processor));
    // Has to happen while the editor is still held here, as it is moved into the content below.
    look_ = StandaloneLook::matching (editor != nullptr ? editor->getLookAndFeel() : getLookAndFeel());
    setLookAndFeel (look_.get());
    setBackgroundColour (look_->palette().panel);

    setUsingNativeTitleBar (false);
    setTitleBarHeight (barHeight);
    setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    // The user cannot resize the window; its size comes from the content.
    setResizable (false, false);

    options_.setTriggeredOnMouseDown (true);
    options_.setWantsKeyboardFocus (false);
    options_.onClick = [this]
    {
        auto menu = buildOptionsMenu();
        menu.setLookAndFeel (look_.get());
        // The menu returns at once and answers later, by which time the window may be gone; the
        // SafePointer is then null and the choice is dropped.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&options_).withMinimumWidth (200),
                            [safe = juce::Component::SafePointer<StandaloneWindow> (this)] (int item)
                            {
                                if (safe != nullptr)
                                    safe->handleOptionsResult (item);
                            });
    };
    // The button sits in the title bar, so it is added to the window itself and not to the
    // content. The qualified name picks Component's own version.
    juce::Component::addAndMakeVisible (options_);

    content_ = std::make_unique<StandaloneContent> (session_, *look_, std::move (editor));
    // The window does not own the content, content_ does; true makes the window follow the
    // content's size.
    setContentNonOwned (content_.get(), true);
}

StandaloneWindow::~StandaloneWindow()
{
    // The window lets go of the content before it is deleted, and the look is detached last, while
    // look_ still exists.
    clearContentComponent();
    content_ = nullptr;
    setLookAndFeel (nullptr);
}

juce::PopupMenu StandaloneWindow::buildOptionsMenu()
{
    juce::PopupMenu menu;
    menu.addItem (audioSettingsItem, "Audio Settings...");
    menu.addSeparator();
    menu.addItem (saveStateItem, "Save current state...");
    menu.addItem (loadStateItem, "Load a saved state...");
    menu.addSeparator();
    menu.addItem (resetItem, "Reset to default state");
    return menu;
}

void StandaloneWindow::handleOptionsResult (int item)
{
    switch (item)
    {
        case audioSettingsItem:  content_->showAudioSettings(); break;
        case saveStateItem:      content_->showSaveState(); break;
        case loadStateItem:      content_->showLoadState(); break;
        case resetItem:          resetToDefaultState(); break;
        // A menu dismissed without a choice gives 0 and ends here.
        default:                 break;
    }
}

void StandaloneWindow::resetToDefaultState()
{
    // The old editor refers to the processor that resetProcessor deletes, so it goes first. The
    // new processor is fetched after the reset, since a reference taken earlier would dangle. The
    // look is kept from the first editor.
    content_->dropEditor();
    session_.resetProcessor();

    auto& processor = session_.processor();
    content_->setEditor (std::unique_ptr<juce::AudioProcessorEditor> (processor.hasEditor() ? processor.createEditorIfNeeded()
                                                                                             : new juce::GenericAudioProcessorEditor (processor)));
}

void StandaloneWindow::closeButtonPressed()
{
    if (onClose != nullptr)
        onClose();
    else
        juce::JUCEApplicationBase::quit();
}

void StandaloneWindow::resized()
{
    juce::DocumentWindow::resized();
    const auto border = getBorderThickness();
    // With a title bar of 32 the button is 22 high, 4 below the bar's top and 6 above its bottom.
    options_.setBounds (border.getLeft() + 6, border.getTop() + 4, 86, getTitleBarHeight() - 10);
}
