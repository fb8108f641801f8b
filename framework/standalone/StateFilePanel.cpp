/*
 * Lets the user pick a file to save to or load from and hands it to a callback. Each opening
 * passes through show, which builds a new browser, stores the callback and forgets any earlier
 * confirmation. The button, Return and a double-click on a file all end in act, which checks the
 * browser's selection, asks before overwriting and runs the callback; an empty result closes the
 * panel, other text becomes the message. confirmedTarget_ links act and selectionChanged: it is
 * the file the overwrite question was about.
 */
#include "standalone/StateFilePanel.h"

#include "panels/ModalPanel.h"
#include "standalone/StandaloneLook.h"

namespace
{
    // Searches direct children only and passes over read-only boxes. With none found the result is
    // null and show skips the focus step.
    juce::TextEditor* findNameBox (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child); editor != nullptr && ! editor->isReadOnly())
                return editor;

        return nullptr;
    }
}

StateFilePanel::StateFilePanel (StandaloneLook& look)
    : WindowPanel ("stateFilePanel", look)
{
    setWantsKeyboardFocus (true);

    title_.setFont (look_.font (17.0f, true));
    title_.setColour (juce::Label::textColourId, look_.palette().text);
    addAndMakeVisible (title_);

    message_.setFont (look_.font (13.0f));
    message_.setColour (juce::Label::textColourId, look_.palette().accent);
    message_.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (message_);

    action_.onClick = [this] { act(); };
    cancel_.onClick = [this] { hidePanel(); };
    addAndMakeVisible (action_);
    addAndMakeVisible (cancel_);
}

StateFilePanel::~StateFilePanel()
{
    // browser_ is destroyed after the labels and buttons, which are declared later, so a late
    // callback would reach controls already gone.
    if (browser_ != nullptr)
        browser_->removeListener (this);
}

void StateFilePanel::showToSave (const juce::File& start, Action save)
{
    show (true, start, std::move (save));
}

void StateFilePanel::showToLoad (const juce::File& start, Action load)
{
    show (false, start, std::move (load));
}

void StateFilePanel::show (bool saving, const juce::File& start, Action a)
{
    saving_ = saving;
    action = std::move (a);
    confirmedTarget_ = juce::File();

    if (browser_ != nullptr)
        browser_->removeListener (this);

    // Overwriting is asked here, not by the browser, which would ask in a window of its own.
    const auto flags = juce::FileBrowserComponent::canSelectFiles
                     | (saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode);
    // The mode is fixed when a browser is built, so each opening needs a new one; this assignment
    // destroys the old.
    browser_ = std::make_unique<juce::FileBrowserComponent> (flags, start, nullptr, nullptr);
    browser_->addListener (this);
    addAndMakeVisible (*browser_);

    title_.setText (saving ? "Save the current state" : "Load a saved state", juce::dontSendNotification);
    action_.setButtonText (saving ? "Save" : "Load");
    message_.setText ({}, juce::dontSendNotification);

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    // setBounds lays out only when the size changes, so at a second opening of the same size the
    // new browser would have no bounds.
    resized();
    toFront (false);
    modalPanel::show (*this, false);

    // Saving starts with the name: typing goes to the file name box, where Return
    // reaches fileDoubleClicked through the browser.
    if (auto* nameBox = saving ? findNameBox (*browser_) : nullptr)
    {
        nameBox->grabKeyboardFocus();
    }
}

void StateFilePanel::hidePanel()
{
    modalPanel::hide (*this, false);
}

void StateFilePanel::chooseFile (const juce::File& file)
{
    if (browser_ == nullptr)
        return;

    // Folder first: the name is resolved against the browser's root.
    browser_->setRoot (file.getParentDirectory());
    browser_->setFileName (file.getFileName());
    act();
}

void StateFilePanel::act()
{
    if (browser_ == nullptr || action == nullptr || ! isVisible())
        return;

    const auto file = browser_->getSelectedFile (0);

    // When saving, an empty name box yields the folder itself, which isDirectory turns away. A
    // file that does not exist yet passes when saving but not when loading.
    if (file == juce::File() || file.isDirectory() || (! saving_ && ! file.existsAsFile()))
    {
        message_.setText (saving_ ? "Type a name for the file." : "Choose a file to load.", juce::dontSendNotification);
        return;
    }

    // For an existing a.xml the first press stores it and returns; the second finds it equal to
    // confirmedTarget_ and goes on to the action.
    if (saving_ && file.existsAsFile() && file != confirmedTarget_)
    {
        confirmedTarget_ = file;
        message_.setText ("\"" + file.getFileName() + "\" exists already. Click Replace to write over it.",
                          juce::dontSendNotification);
        action_.setButtonText ("Replace");
        return;
    }

    // After a failure confirmedTarget_ is kept, so another press for the same file retries without
    // asking again.
    if (const auto problem = action (file); problem.isNotEmpty())
    {
        message_.setText (problem, juce::dontSendNotification);
        return;
    }

    hidePanel();
}

void StateFilePanel::selectionChanged()
{
    // A repeated notice for the file in question must not withdraw the question; another selection
    // does.
    if (browser_ != nullptr && browser_->getSelectedFile (0) != confirmedTarget_)
    {
        confirmedTarget_ = juce::File();
        action_.setButtonText (saving_ ? "Save" : "Load");
        message_.setText ({}, juce::dontSendNotification);
    }
}

void StateFilePanel::fileDoubleClicked (const juce::File& file)
{
    if (! file.isDirectory())
        act();
}

juce::Rectangle<int> StateFilePanel::cardBounds() const
{
    // The side margin is a twelfth of the width, at most 60: a width of 600 gives 50, 720 or more
    // gives 60.
    return getLocalBounds().reduced (juce::jmin (60, getWidth() / 12), 6);
}

void StateFilePanel::resized()
{
    auto card = cardBounds().reduced (16, 8);
    title_.setBounds (card.removeFromTop (26).withTrimmedLeft (-4));

    auto bottom = card.removeFromBottom (30);
    cancel_.setBounds (bottom.removeFromRight (90).withSizeKeepingCentre (90, 26));
    bottom.removeFromRight (8);
    action_.setBounds (bottom.removeFromRight (90).withSizeKeepingCentre (90, 26));
    bottom.removeFromRight (12);
    message_.setBounds (bottom.withTrimmedLeft (-4));

    card.removeFromBottom (4);

    // The browser gets what is left: in a panel 400 high, 400 - 12 - 16 - 26 - 30 - 4 = 312.
    if (browser_ != nullptr)
        browser_->setBounds (card);
}

bool StateFilePanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        hidePanel();
        return true;
    }

    if (key == juce::KeyPress::returnKey)
    {
        act();
        return true;
    }

    return false;
}
