/*
 * Extends the preset label with an edited marker, a "*" after the name, and carries presets
 * between the processor and files below the root folder. edited_ records whether the marker is
 * showing: checkEdited compares the processor with the selected file and sets it, and selecting a
 * listed preset clears it.
 */
#include "presets/TirsalOrvoPresetMenu.h"

#include "persistence/ConfinedPath.h"
#include "persistence/DocumentText.h"
#include "persistence/PresetLibrary.h"

TirsalOrvoPresetMenu::TirsalOrvoPresetMenu (const juce::String& name) : TirsalOptionMenuTree (name) {}

TirsalOrvoPresetMenu::~TirsalOrvoPresetMenu() = default;

void TirsalOrvoPresetMenu::setSelectedPath (const juce::String& path)
{
    TirsalOptionMenuTree::setSelectedPath (path);
    // The base call has just rescanned the folder and replaced the whole text, so a path that is
    // not listed gets exactly one "*".
    edited_ = tree_.selectedItem == 0;

    if (edited_)
        setText (getText() + "*", juce::dontSendNotification);
}

void TirsalOrvoPresetMenu::selectItem (int n)
{
    TirsalOptionMenuTree::selectItem (n);
    edited_ = false;
}

// A dismissed menu changes nothing: the marker stays with the name it belongs to.
void TirsalOrvoPresetMenu::menuItemChosen (int result)
{
    if (result < 1)
        return;

    TirsalOptionMenuTree::menuItemChosen (result);
    edited_ = false;
}

void TirsalOrvoPresetMenu::markEdited()
{
    // Keeps repeated calls from adding a second "*".
    if (edited_)
        return;

    setText (getText() + "*", juce::dontSendNotification);
    edited_ = true;
}

void TirsalOrvoPresetMenu::checkEdited (EqualizerProcessor* processor)
{
    const auto file = persistence::fileInsideFolder (rootFolder_, selectedPath_);

    if (processor == nullptr || ! persistence::isPresetCandidate (file))
        return;

    // Each comparison gives false for the other file form, so both can run without knowing which
    // one the file has.
    if (persistence::binaryPresetDiffers (*processor, file))
        markEdited();

    if (persistence::presetDocumentDiffers (*processor, persistence::readDocumentFile (file)))
        markEdited();
}

int TirsalOrvoPresetMenu::loadPresetFile (EqualizerProcessor* processor, const juce::String& path)
{
    const auto file = persistence::fileInsideFolder (rootFolder_, path);

    // 0 is noPreset, the status loadPreset gives for an unreadable file.
    if (processor == nullptr || file == juce::File())
        return 0;

    return persistence::loadPreset (*processor, file);
}

bool TirsalOrvoPresetMenu::savePresetFile (EqualizerProcessor* processor, const juce::String& path)
{
    const auto file = persistence::fileInsideFolder (rootFolder_, path);

    if (processor == nullptr || file == juce::File() || file.isDirectory())
        return false;

    // The name shown stays what is on disk: a preset that could not be written is
    // neither selected nor unmarked, and the user hears why.
    if (const auto result = persistence::savePreset (*processor, file); ! result)
    {
        if (onFileProblem)
            onFileProblem ("The preset \"" + relativePathOf (file) + "\" could not be saved: " + result.reason + ".");

        return false;
    }

    // Rescans the folder, so a newly written file gets its item number and, once listed, shows
    // without the marker.
    setSelectedPath (relativePathOf (file));
    return true;
}
