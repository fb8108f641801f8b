/*
 * Keeps a JUCE file browser within one top folder. JUCE's own path box is hidden behind pathBox_,
 * which lists only the folders from the top down to the current one. A root outside the top is
 * sent back by rootChanged(), and showRoot() rebuilds the box and the up button's state from the
 * current root. pathFolders_ and the box's item IDs are filled together and must stay in step.
 */
#include "panels/ConfinedFileBrowser.h"

ConfinedFileBrowser::ConfinedFileBrowser (int flags, const juce::File& top, const juce::FileFilter* filter)
    : juce::FileBrowserComponent (flags, top, filter, nullptr), top_ (top)
{
    findParts();
    pathBox_.setEditableText (false);
    pathBox_.onChange = [this]
    {
        // IDs start at 1, as JUCE reserves 0 for no selection. In that case the index is -1, for
        // which juce::Array returns an empty File, and the test below ignores it.
        const auto folder = pathFolders_[pathBox_.getSelectedId() - 1];

        if (folder != juce::File() && folder != getRoot())
            setRoot (folder);
    };
    addAndMakeVisible (pathBox_);

    // The base class filled its own box before ours existed.
    resetRecentPaths();
    addListener (&watcher_);
    showRoot();
}

ConfinedFileBrowser::~ConfinedFileBrowser()
{
    // The watcher is a member and is destroyed before the base class that holds a pointer to it.
    removeListener (&watcher_);
}

juce::String ConfinedFileBrowser::relativeName (const juce::File& folder) const
{
    if (folder == top_)
        return top_.getFileName();

    // With the top "Presets", its subfolder "Bass" is shown as "Presets/Bass".
    return top_.getFileName() + "/" + folder.getRelativePathFrom (top_).replaceCharacter ('\\', '/');
}

void ConfinedFileBrowser::resized()
{
    juce::FileBrowserComponent::resized();

    // Ours stands where the look and feel put JUCE's.
    if (juceBox_ != nullptr)
        pathBox_.setBounds (juceBox_->getBounds());
}

// The base class makes a new up button whenever the look and feel changes.
void ConfinedFileBrowser::lookAndFeelChanged()
{
    juce::FileBrowserComponent::lookAndFeelChanged();
    findParts();
    showRoot();
}

void ConfinedFileBrowser::findParts()
{
    // The pointers are cleared first, as the base class may have deleted the parts they named.
    juceBox_ = nullptr;
    upButton_ = nullptr;

    for (auto* child : getChildren())
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box != &pathBox_)
            juceBox_ = box;
        else if (auto* button = dynamic_cast<juce::Button*> (child))
            upButton_ = button;
    }

    if (juceBox_ == nullptr)
        return;

    juceBox_->setVisible (false);
    pathBox_.setBounds (juceBox_->getBounds());

    for (auto id : { juce::ComboBox::backgroundColourId, juce::ComboBox::textColourId, juce::ComboBox::arrowColourId })
        pathBox_.setColour (id, juceBox_->findColour (id));
}

// Only the top folder, so that nothing in JUCE's hidden box names another place.
void ConfinedFileBrowser::getRoots (juce::StringArray& rootNames, juce::StringArray& rootPaths)
{
    rootNames.add (top_.getFileName());
    rootPaths.add (top_.getFullPathName());
}

void ConfinedFileBrowser::rootChanged()
{
    const auto root = getRoot();

    if (top_.isDirectory() && root != top_ && ! root.isAChildOf (top_))
    {
        setRoot (top_);   // tells the listeners again, with the top folder
        return;
    }

    showRoot();
}

void ConfinedFileBrowser::showRoot()
{
    const auto root = getRoot();
    const bool inside = root == top_ || root.isAChildOf (top_);
    pathFolders_.clearQuick();

    // Walks upwards and inserts at the front, so the top folder ends up first. Being inside
    // guarantees that the walk meets top_ and stops.
    for (auto folder = root; inside; folder = folder.getParentDirectory())
    {
        pathFolders_.insert (0, folder);

        if (folder == top_)
            break;
    }

    pathBox_.clear (juce::dontSendNotification);

    for (int i = 0; i < pathFolders_.size(); ++i)
        pathBox_.addItem (relativeName (pathFolders_[i]), i + 1);

    // The current folder was added last, so its ID equals the count.
    if (inside)
        pathBox_.setSelectedId (pathFolders_.size(), juce::dontSendNotification);
    else
        pathBox_.setText (root.getFileName(), juce::dontSendNotification);

    if (upButton_ != nullptr)
        upButton_->setEnabled (inside && root != top_);
}
