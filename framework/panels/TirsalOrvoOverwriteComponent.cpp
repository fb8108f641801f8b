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

void TirsalOrvoOverwriteComponent::saveOverTarget()
{
    if (presetMenu_ == nullptr || processor_ == nullptr)
        return;

    if (! presetMenu_->savePresetFile (processor_, targetPath_))
        return;

    processor_->setActivePresetPath (presetMenu_->getSelectedPath());
    processor_->notifyHostDisplayChanged();
}

void TirsalOrvoOverwriteComponent::okClicked()
{
    saveOverTarget();
    dismiss();
}

void TirsalOrvoOverwriteComponent2::okClicked()
{
    saveOverTarget();
    dismiss();

    if (auto* browser = dynamic_cast<TirsalFileBrowser*> (getParentComponent()))
        browser->hidePanel();
}
