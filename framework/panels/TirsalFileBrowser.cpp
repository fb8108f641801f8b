/*
 * Builds the panel's contents once, in the constructor, and from then on only shows and hides
 * them. showPanel takes the modal state, brings the browser to a valid folder and starts a 200 ms
 * timer; hidePanel gives the modal state back and stops it. Clicks, Escape and double-clicks all
 * end in buttonClicked, which calls the virtual handlers a subclass can replace.
 */
#include "panels/TirsalFileBrowser.h"

#include "panels/ModalPanel.h"

// An empty wildcard becomes "*", because a filter without patterns would match no file at all.
TirsalFileBrowser::TirsalFileBrowser (const juce::String& name, const DialogImages& images,
                                      const juce::String& wildcard, const juce::File& startingFolder)
    : juce::Component (name), images_ (images), startingFolder_ (startingFolder),
      wildcard_ (wildcard.isEmpty() ? juce::String ("*") : wildcard)
{
    setWantsKeyboardFocus (true);
    buildContents (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                   | juce::FileBrowserComponent::warnAboutOverwriting);
}

TirsalFileBrowser::~TirsalFileBrowser()
{
    browser_->removeListener (this);

    for (auto* b : { &ok_, &cancel_, &newFolder_ })
        b->removeListener (this);
}

// The order matters: the filter must exist before the browser takes its pointer, and the browser
// before the new-folder panel takes its reference. That panel is added last, and hidden, so that
// it lies above everything else when it opens.
void TirsalFileBrowser::buildContents (int flags)
{
    // Every folder is listed, so the user can move through the tree.
    filter_ = std::make_unique<juce::WildcardFileFilter> (wildcard_, "*", "Presets");
    setSize (800, 300);

    titleText_.setJustificationType (juce::Justification::centred);
    titleText_.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (titleText_);

    browser_ = std::make_unique<ConfinedFileBrowser> (flags, startingFolder_, filter_.get());
    browser_->setBounds (13, 7, 560, 283);
    browser_->addListener (this);
    addAndMakeVisible (*browser_);

    // Each button is paired with the index of its caption image. They sit 38 pixels apart, at y
    // 178, 216 and 254, so the last ends at 284 of the panel's 300 pixels.
    const std::pair<Tirsal2StateKickButton*, int> buttons[] = { { &newFolder_, 8 }, { &ok_, 5 }, { &cancel_, 3 } };
    int y = 178;

    for (auto [button, caption] : buttons)
    {
        button->setImage (images_.buttonImageFor (caption));
        button->setBounds (639, y, 108, 30);
        button->addListener (this);
        addAndMakeVisible (*button);
        y += 38;
    }

    newFolderComponent_ = std::make_unique<TirsalNewFolderComponent> ("newFolderComponent_", images_,
                                                                      "Please enter the name of the new folder:",
                                                                      *browser_);
    // This panel is modal itself when the new-folder panel opens, so that one has to take the
    // state over and hand it back.
    newFolderComponent_->setNestedModal (true);
    addChildComponent (*newFolderComponent_);
}

void TirsalFileBrowser::showPanel()
{
    modalPanel::show (*this, nestedModal_);
    titleText_.setBoundsRelative (0.0f, 0.01f, 1.0f, 0.1f);

    // The starting folder may have been created only now (the editor makes sure it
    // exists before it shows the browser); a browser that opened elsewhere goes there.
    const auto root = browser_->getRoot();

    // A folder below the starting one is left alone, so reopening the panel returns to where the
    // user last was.
    if (startingFolder_.isDirectory() && root != startingFolder_ && ! root.isAChildOf (startingFolder_))
        browser_->setRoot (startingFolder_);

    browser_->showRoot();
    browser_->refresh();
    newFolderComponent_->setBounds (158, 51, 486, 200);
    setVisible (true);
    // Run once by hand, so that whatever a subclass updates here is right at once and not 200 ms
    // later.
    timerCallback();
    startTimer (200);
}

void TirsalFileBrowser::hidePanel()
{
    modalPanel::hide (*this, nestedModal_);
    stopTimer();
}

void TirsalFileBrowser::newFolderClicked()
{
    // The folder shown may have gone from the disk, and then there is nowhere to create a new one.
    if (browser_->getRoot().isDirectory())
        newFolderComponent_->showPanel();
}

void TirsalFileBrowser::buttonClicked (juce::Button* b)
{
    if (b == &ok_)
        okClicked();
    else if (b == &cancel_)
        cancelClicked();
    else if (b == &newFolder_)
        newFolderClicked();
}

bool TirsalFileBrowser::keyPressed (const juce::KeyPress& key)
{
    // Other keys are reported as unused, so they pass on to the parent component.
    if (key != juce::KeyPress::escapeKey)
        return false;

    cancel_.triggerClick();
    return true;
}

// Posted, so that it runs after the browser has finished with the double-click.
void TirsalFileBrowser::fileDoubleClicked (const juce::File&)
{
    // Going through the button also means that a double-click does nothing while OK is disabled.
    ok_.triggerClick();
}

void TirsalFileBrowser::paint (juce::Graphics& g)
{
    images_.browserBackground.draw (g, getLocalBounds().toFloat());

    const auto& title = images_.saveAsTitle;
    // The title is centred on x 686: one 100 pixels wide starts at 636.
    title.draw (g, juce::Rectangle<int> (686 - title.getWidth() / 2, 17, title.getWidth(), title.getHeight()).toFloat());
}
