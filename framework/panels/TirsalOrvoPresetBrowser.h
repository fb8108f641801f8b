#pragma once

#include "panels/TirsalFileBrowser.h"
#include "panels/TirsalOrvoOverwriteComponent.h"

// The save browser of the file menu's "Save Preset As...": saves the processor's
// settings as a preset file inside the preset folder, asking before it replaces
// one. Nothing is ever written outside the preset folder, whatever is typed or
// chosen: SAVE and NEW FOLDER are disabled there, and a save is refused anyway.
class TirsalOrvoPresetBrowser : public TirsalFileBrowser
{
public:
    TirsalOrvoPresetBrowser (const juce::String& name, const DialogImages&, const juce::String& wildcard,
                             const juce::File& presetFolder, EqualizerProcessor*, TirsalOrvoPresetMenu*);
    ~TirsalOrvoPresetBrowser() override;

    void okClicked() override;
    void cancelClicked() override                { hidePanel(); }

    // The chosen file with the preset extension, or File() when it cannot be saved:
    // outside the preset folder, no name entered, or an existing folder.
    juce::File chosenPresetFile();
    void saveSelected();

    TirsalOrvoOverwriteComponent2& overwritePanel() { return overwriteComponent_; }

protected:
    void timerCallback() override;

private:
    EqualizerProcessor* processor_;
    TirsalOrvoPresetMenu* presetMenu_;
    juce::String extension_;
    TirsalOrvoOverwriteComponent2 overwriteComponent_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TirsalOrvoPresetBrowser)
};
