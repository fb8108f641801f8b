#pragma once

#include "editor/EqualizerEditor.h"
#include "panels/TirsalOrvoOverwriteComponent.h"
#include "panels/TirsalOrvoPresetBrowser.h"
#include "presets/TirsalOrvoPresetMenu.h"

class Orvo_q3AudioProcessor;

// The plug-in window of ORVO-Q3: the shared editor on this product's layout and artwork.
class Orvo_q3AudioProcessorEditor : public EqualizerEditor
{
public:
    explicit Orvo_q3AudioProcessorEditor (Orvo_q3AudioProcessor&, ExternalOpener& = ExternalOpener::system());
};

// The panels and the preset menu are the same for both products.
using TirsalOrvoQ3PresetMenu = TirsalOrvoPresetMenu;
using TirsalOrvoQ3PresetBrowser = TirsalOrvoPresetBrowser;
using TirsalOrvoQ3OverwriteComponent = TirsalOrvoOverwriteComponent;
using TirsalOrvoQ3OverwriteComponent2 = TirsalOrvoOverwriteComponent2;
