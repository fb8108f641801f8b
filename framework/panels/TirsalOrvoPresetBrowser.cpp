/*
 * Makes the save browser write presets inside one folder. chosenPresetFile turns the selection
 * into a target, or an empty File if there is none; saving and the timer both use it, so OK is
 * enabled by the same rules that saving applies. A new name is saved at once, while an existing
 * file goes to the overwrite panel, whose OK does the saving.
 */
#include "panels/TirsalOrvoPresetBrowser.h"

#include "persistence/ConfinedPath.h"
#include "processor/EqualizerProcessor.h"
#include "presets/TirsalOrvoPresetMenu.h"

TirsalOrvoPresetBrowser::TirsalOrvoPresetBrowser (const juce::String& name, const DialogImages& images,
                                                  const juce::String& wildcard, const juce::File& presetFolder,
                                                  EqualizerProcessor* processor, TirsalOrvoPresetMenu* menu)
    : TirsalFileBrowser (name, images, wildcard, presetFolder),
      processor_ (processor), presetMenu_ (menu),
      extension_ (wildcard.fromLastOccurrenceOf ("*", false, false)),
      overwriteComponent_ ("overwriteComponent_", images, processor, menu)
{
    overwriteComponent_.setNestedModal (true);
    addChildComponent (overwriteComponent_);
}

TirsalOrvoPresetBrowser::~TirsalOrvoPresetBrowser() = default;

juce::File TirsalOrvoPresetBrowser::chosenPresetFile()
{
    // In save mode this comes from the name field, so an empty field gives the root itself and
    // typed text may lead out of the folder.
    auto chosen = browser().getSelectedFile (0);

    if (chosen == juce::File() || chosen == browser().getRoot() || chosen.isDirectory()
        || ! persistence::liesInside (startingFolder_, chosen))
        return {};

    // The comparison is exact: "Bright.TO3P" becomes "Bright.TO3P.to3p".
    if (! chosen.getFullPathName().endsWith (extension_))
        chosen = juce::File (chosen.getFullPathName() + extension_);

    // Tested again because the extension made a new path, which may be a folder.
    return persistence::liesInside (startingFolder_, chosen) && ! chosen.isDirectory() ? chosen : juce::File();
}

void TirsalOrvoPresetBrowser::saveSelected()
{
    if (presetMenu_ == nullptr || processor_ == nullptr)
        return;

    const auto file = chosenPresetFile();

    if (file == juce::File())
        return;

    // Returns with the browser still open behind the question; nothing has been written yet.
    if (file.existsAsFile())
    {
        overwriteComponent_.setBounds (157, 50, 486, 200);
        overwriteComponent_.setTargetPath (file.getFullPathName());
        overwriteComponent_.setMessage ("Are you sure you want to overwrite this preset?\n\n\""
                                        + file.getRelativePathFrom (startingFolder_) + "\"");
        overwriteComponent_.showPanel (2, 1);
        return;
    }

    // A failed save leaves the browser open for another try.
    if (! presetMenu_->savePresetFile (processor_, file.getFullPathName()))
        return;

    // Read after the save, since the path comes from the menu and not from the file chosen here.
    processor_->setActivePresetPath (presetMenu_->getSelectedPath());
    browser().refresh();
    hidePanel();
}

void TirsalOrvoPresetBrowser::okClicked()
{
    saveSelected();

    // Told after each press, even when nothing was saved; the overwrite panel sends its own notice
    // after its save.
    if (processor_ != nullptr)
        processor_->notifyHostDisplayChanged();
}

// Repeats the tests at each tick, so a typed name or a change of folder needs no callback.
void TirsalOrvoPresetBrowser::timerCallback()
{
    // The folder shown must be the preset folder or one of its subfolders.
    const auto shown = persistence::realPath (browser().getRoot());
    // Both folders go through realPath, so they are compared in the same form. The preset folder
    // itself counts as inside.
    const bool inside = shown == persistence::realPath (startingFolder_) || persistence::liesInside (startingFolder_, shown);
    // NEW FOLDER needs only a folder inside; OK needs a usable file name too.
    const bool canSave = inside && chosenPresetFile() != juce::File();

    newFolderButton().setEnabled (inside);
    newFolderButton().setAlpha (inside ? 1.0f : 0.5f);
    okButton().setEnabled (canSave);
    okButton().setAlpha (canSave ? 1.0f : 0.5f);
}
