/*
 * Runs the prompt for a new folder's name. OK leads to createFolder, which either makes the folder
 * and closes the prompt or explains the failure in an alert and leaves the prompt open with its
 * text. Prompt and alert can each be nested, so the modal state goes from browser to prompt to
 * alert and back one step at a time.
 */
#include "panels/TirsalNewFolderComponent.h"

#include "panels/ModalPanel.h"

TirsalNewFolderComponent::TirsalNewFolderComponent (const juce::String& name, const DialogImages& images,
                                                    const juce::String& prompt, juce::FileBrowserComponent& browser)
    : juce::Component (name), images_ (images), browser_ (browser), alertComponent_ ("alertComponent_", images)
{
    setSize (486, 200);

    titleText_.setText (prompt, juce::dontSendNotification);
    titleText_.setJustificationType (juce::Justification::centred);
    titleText_.setColour (juce::Label::textColourId, juce::Colours::black.withAlpha ((juce::uint8) 250));
    // Relative to this panel: a label without a parent would be placed relative to
    // the screen, off the panel, and with no display at all (a host asking for the
    // editor's size headless) there is no screen to measure.
    addAndMakeVisible (titleText_);
    titleText_.setBoundsRelative (0.0f, 0.2f, 1.0f, 0.3f);

    textEditor_.setBounds (20, 88, 446, 24);
    textEditor_.addListener (this);
    addAndMakeVisible (textEditor_);

    ok_.setImage (images_.buttonImageFor (1));
    ok_.setBounds (129, 154, 108, 30);
    cancel_.setImage (images_.buttonImageFor (3));
    cancel_.setBounds (248, 154, 108, 30);

    for (auto* b : { &ok_, &cancel_ })
    {
        addAndMakeVisible (*b);
        b->addListener (this);
    }

    alertComponent_.setBounds (0, 0, 486, 200);
    // Nested, so closing the alert makes this prompt modal again. It covers the whole prompt and
    // is added last, in front of the other children.
    alertComponent_.setNestedModal (true);
    addChildComponent (alertComponent_);
}

TirsalNewFolderComponent::~TirsalNewFolderComponent()
{
    ok_.removeListener (this);
    cancel_.removeListener (this);
    textEditor_.removeListener (this);
}

void TirsalNewFolderComponent::showPanel()
{
    // The name from last time is still there; selecting it lets the user type over it.
    textEditor_.selectAll();
    modalPanel::show (*this, nestedModal_);
    // Must follow modalPanel::show, which gives the focus to the panel itself. With the focus in
    // the text field, Return and Escape arrive through the two listener methods below.
    textEditor_.grabKeyboardFocus();
    timerCallback();
    startTimer (200);
}

void TirsalNewFolderComponent::hidePanel()
{
    modalPanel::hide (*this, nestedModal_);
    stopTimer();
}

// Runs on the timer and on each change of the text, so OK follows the typing without delay.
void TirsalNewFolderComponent::timerCallback()
{
    const bool named = textEditor_.getText().isNotEmpty();
    ok_.setEnabled (named);
    ok_.setAlpha (named ? 1.0f : 127.0f / 255.0f);
}

// Judges the text alone, not the disk: "Bass" passes, while "", ".x", ".." and "a/b" do not.
bool TirsalNewFolderComponent::isPlainFolderName (const juce::String& name)
{
    // Separators of either system would reach another folder; a leading dot hides
    // the folder (and "." and ".." name existing ones).
    return name.isNotEmpty() && ! name.startsWithChar ('.') && ! name.containsAnyOf ("/\\");
}

// Shows the warning icon with a single OK button.
void TirsalNewFolderComponent::report (const juce::String& message)
{
    alertComponent_.setMessage (message);
    alertComponent_.showPanel (1, 1);
}

// Each failure returns before hidePanel, so the user can correct the name and try again.
void TirsalNewFolderComponent::createFolder()
{
    const auto name = textEditor_.getText();

    if (name.isEmpty())
        return;

    const auto parent = browser_.getRoot();

    // The folder on show may have been deleted since it was listed, so it is tested as well.
    if (! isPlainFolderName (name) || ! parent.isDirectory())
    {
        report ("Couldn't create the folder! Try different name.");
        return;
    }

    // getChildFile follows ".." and absolute paths, so the name must have been tested before this.
    const auto folder = parent.getChildFile (name);

    // Also true for a plain file of that name.
    if (folder.exists())
    {
        report ("The folder name already exist! Try different name.");
        return;
    }

    // createDirectory returns a juce::Result, for which ! means failure.
    if (! folder.createDirectory())
    {
        report ("Couldn't create the folder! Try different name.");
        return;
    }

    // Rereads the list so that the new folder appears; the browser stays in the parent folder.
    browser_.refresh();
    hidePanel();
}

void TirsalNewFolderComponent::buttonClicked (juce::Button* b)
{
    if (b == &ok_)
        createFolder();
    else if (b == &cancel_)
        hidePanel();
}

void TirsalNewFolderComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    ok_.triggerClick();
}

void TirsalNewFolderComponent::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancel_.triggerClick();
}

void TirsalNewFolderComponent::paint (juce::Graphics& g)
{
    images_.panel.draw (g, getLocalBounds().toFloat());
}
