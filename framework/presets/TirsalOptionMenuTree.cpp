/*
 * Scans a folder into tree_ and offers it as a popup menu, keeping the label text, the relative
 * selectedPath_ and the item number selectedIndex_ together. A click rebuilds the tree, addFolder
 * turns it into nested menus, and the chosen id comes back through menuItemChosen, which tells the
 * listeners; selecting from code does not notify them. Item numbers hold only until the next scan.
 * The root, wildcard and subfolder setters just store their value, which takes effect at the next
 * rebuild.
 */
#include "presets/TirsalOptionMenuTree.h"

#include "widgets/TirsalLookAndFeel.h"

namespace
{
    // The tree's item numbers serve as menu ids; they start at 1 because PopupMenu reports 0 for a
    // dismissed menu.
    void addFolder (juce::PopupMenu& menu, const PresetTree& tree, const PresetTree::Folder& folder)
    {
        for (const auto& sub : folder.subfolders)
        {
            juce::PopupMenu subMenu;
            addFolder (subMenu, tree, sub);
            menu.addSubMenu (sub.name, subMenu);
        }

        for (int number : folder.items)
            menu.addItem (number, tree.itemName (number), true, number == tree.selectedItem);
    }
}

TirsalOptionMenuTree::TirsalOptionMenuTree (const juce::String& name)
    : juce::Label (name, {}),
      rootFolder_ (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory))
{
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, juce::Colours::white);
    // Keeps clicks from opening the label's text editor.
    setEditable (false, false);
}

TirsalOptionMenuTree::~TirsalOptionMenuTree() = default;

void TirsalOptionMenuTree::setRootFolder (const juce::String& path)
{
    rootFolder_ = juce::File (path.replaceCharacter ('\\', '/'));
}

void TirsalOptionMenuTree::setWildcard (const juce::String& pattern)
{
    wildcard_ = pattern.isEmpty() ? juce::String ("*") : pattern;
}

void TirsalOptionMenuTree::setIncludeSubfolders (bool include)
{
    includeSubfolders_ = include;
}

juce::File TirsalOptionMenuTree::selectedFile() const
{
    return selectedPath_.isEmpty() ? juce::File() : juce::File (rootFolder_.getFullPathName() + "/" + selectedPath_);
}

juce::String TirsalOptionMenuTree::relativePathOf (const juce::File& file) const
{
    return file.getRelativePathFrom (rootFolder_);
}

bool TirsalOptionMenuTree::rebuild()
{
    tree_ = PresetTree::scan (rootFolder_, wildcard_, includeSubfolders_, selectedFile());

    // A selection that is no longer listed keeps its old number, so selectNext still steps on from
    // there.
    if (tree_.selectedItem > 0)
        selectedIndex_ = tree_.selectedItem;

    return tree_.selectedItem > 0;
}

void TirsalOptionMenuTree::setSelectedPath (const juce::String& path)
{
    selectedPath_ = path.replaceCharacter ('\\', '/');

    while (selectedPath_.startsWithChar ('/'))
        selectedPath_ = selectedPath_.substring (1);

    // selectedPath_ must be set by now, since rebuild looks for that file.
    const bool found = rebuild();
    const auto shown = found ? tree_.itemName (selectedIndex_)
                             : juce::File ("/" + selectedPath_).getFileNameWithoutExtension();
    setText (shown, juce::dontSendNotification);
}

void TirsalOptionMenuTree::selectItem (int n)
{
    if (n < 1 || n > tree_.numItems())
        return;

    selectedIndex_ = n;
    selectedPath_ = relativePathOf (tree_.itemFile (n));
    setText (tree_.itemName (n), juce::dontSendNotification);
}

void TirsalOptionMenuTree::selectNext()
{
    // Wraps round: with 5 items, 5 goes to 1. In an empty list selectItem ignores the 1.
    selectItem (selectedIndex_ < tree_.numItems() ? selectedIndex_ + 1 : 1);
}

void TirsalOptionMenuTree::selectPrevious()
{
    selectItem (selectedIndex_ > 1 ? selectedIndex_ - 1 : tree_.numItems());
}

juce::String TirsalOptionMenuTree::getItemPath (int position) const
{
    // position counts from 0 while item numbers start at 1.
    return juce::isPositiveAndBelow (position, tree_.numItems()) ? tree_.itemFile (position + 1).getFullPathName()
                                                                  : juce::String();
}

juce::String TirsalOptionMenuTree::getItemName (int position) const
{
    return juce::isPositiveAndBelow (position, tree_.numItems()) ? tree_.itemName (position + 1) : juce::String();
}

juce::PopupMenu TirsalOptionMenuTree::buildMenu()
{
    rebuild();
    juce::PopupMenu menu;
    addFolder (menu, tree_, tree_.root);
    return menu;
}

void TirsalOptionMenuTree::menuItemChosen (int result)
{
    if (result < 1 || result > tree_.numItems())
        return;

    selectedIndex_ = result;
    selectedPath_ = relativePathOf (tree_.itemFile (result));
    // Copied before the listeners run, because one that calls setSelectedPath replaces tree_.
    const auto name = tree_.itemName (result);

    // A new choice reaches the listeners while the old name still shows; choosing
    // the same preset again does only when the shown text changes.
    if (selectedPath_ != lastNotifiedPath_)
    {
        callChangeListeners();
        lastNotifiedPath_ = selectedPath_;
        setText (name, juce::dontSendNotification);
    }
    else
    {
        // After A was reported and selectItem moved on to B, choosing A comes here and still
        // notifies, since the text changes from B to A.
        setText (name, juce::sendNotification);
    }
}

void TirsalOptionMenuTree::mouseDown (const juce::MouseEvent&)
{
    showMenuInLookOf (buildMenu(), *this, [this] (int result) { menuItemChosen (result); });
}
