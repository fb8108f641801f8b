#pragma once

#include "editor/EqualizerEditor.h"
#include "panels/TirsalOrvoOverwriteComponent.h"
#include "panels/TirsalOrvoPresetBrowser.h"
#include "presets/TirsalOrvoPresetMenu.h"

class Orvo_q7AudioProcessor;

// The plug-in window of ORVO-Q7: the shared editor on this product's layout and artwork.
class Orvo_q7AudioProcessorEditor : public EqualizerEditor
{
public:
    explicit Orvo_q7AudioProcessorEditor (Orvo_q7AudioProcessor&, ExternalOpener& = ExternalOpener::system());
};

// The panels and the preset menu are the same for both products.
using TirsalOrvoQ7PresetMenu = TirsalOrvoPresetMenu;
using TirsalOrvoQ7PresetBrowser = TirsalOrvoPresetBrowser;
using TirsalOrvoQ7OverwriteComponent = TirsalOrvoOverwriteComponent;
using TirsalOrvoQ7OverwriteComponent2 = TirsalOrvoOverwriteComponent2;
