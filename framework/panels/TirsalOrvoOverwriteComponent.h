#pragma once

#include "panels/TirsalAlertComponent.h"

class EqualizerProcessor;
class TirsalOrvoPresetMenu;

// Asks before a preset file is replaced; OK saves the processor's settings over it
// (inside the preset folder only) and makes it the active preset.
class TirsalOrvoOverwriteComponent : public TirsalAlertComponent
{
public:
    TirsalOrvoOverwriteComponent (const juce::String& name, const DialogImages&, EqualizerProcessor*,
                                  TirsalOrvoPresetMenu*);
    ~TirsalOrvoOverwriteComponent() override;

    void setTargetPath (const juce::String& path) { targetPath_ = path; }
    juce::String getTargetPath() const           { return targetPath_; }

    void okClicked() override;
    void cancelClicked() override                { dismiss(); }

protected:
    bool saveOverTarget();

    juce::String targetPath_;
    EqualizerProcessor* processor_;
    TirsalOrvoPresetMenu* presetMenu_;
};

// The same question asked from inside the save browser: after saving, the browser
// closes too.
class TirsalOrvoOverwriteComponent2 : public TirsalOrvoOverwriteComponent
{
public:
    using TirsalOrvoOverwriteComponent::TirsalOrvoOverwriteComponent;

    void okClicked() override;
};
