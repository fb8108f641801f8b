#include "panels/TirsalOrvoOverwriteComponent.h"

#include "processor/EqualizerProcessor.h"
#include "panels/TirsalFileBrowser.h"
#include "presets/TirsalOrvoPresetMenu.h"

TirsalOrvoOverwriteComponent::TirsalOrvoOverwriteComponent (const juce::String& name, const DialogImages& images,
                                                            EqualizerProcessor* processor, TirsalOrvoPresetMenu* menu)
    : TirsalAlertComponent (name, images), processor_ (processor), presetMenu_ (menu)
{
    setMessage ({});
}

TirsalOrvoOverwriteComponent::~TirsalOrvoOverwriteComponent() = default;

bool TirsalOrvoOverwriteComponent::saveOverTarget()
{
    if (presetMenu_ == nullptr || processor_ == nullptr)
        return false;

    if (! presetMenu_->savePresetFile (processor_, targetPath_))
        return false;

    processor_->setActivePresetPath (presetMenu_->getSelectedPath());
    processor_->notifyHostDisplayChanged();
    return true;
}

// Closed before saving, so that a message about a failed save opens above whatever
// this panel returns the window to.
void TirsalOrvoOverwriteComponent::okClicked()
{
    dismiss();
    saveOverTarget();
}

// A failed save keeps the browser open, to try again or choose another name.
void TirsalOrvoOverwriteComponent2::okClicked()
{
    dismiss();

    if (! saveOverTarget())
        return;

    if (auto* browser = dynamic_cast<TirsalFileBrowser*> (getParentComponent()))
        browser->hidePanel();
}
