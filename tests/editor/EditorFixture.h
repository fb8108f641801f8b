#pragma once

#include "widgets/GuiTestSupport.h"
#include "editor/HostSpy.h"
#include "persistence/PersistenceFixture.h"

#include "orvo-q3/Orvo_q3AudioProcessorEditor.h"
#include "orvo-q7/Orvo_q7AudioProcessorEditor.h"
#include "orvo-q3/Orvo_q3Layout.h"
#include "orvo-q7/Orvo_q7Layout.h"
#include "widgets/TirsalKnob.h"
#include "widgets/TirsalOrvoKnob.h"

// Records what would be opened instead of opening it; `canOpen` false stands for a
// system without the desktop's opener.
// `onOpen` runs as something is opened, while the message thread waits for the opener.
struct RecordingOpener : ExternalOpener
{
    bool openFile (const juce::File& f) override     { files.add (f.getFullPathName()); return opened(); }
    bool openWebPage (const juce::URL& u) override   { pages.add (u.toString (false)); return opened(); }

    bool opened()
    {
        if (onOpen)
            onOpen();

        return canOpen;
    }

    juce::StringArray files, pages;
    bool canOpen = true;
    std::function<void()> onOpen;
};

// One product's processor with its editor open, in a temporary home.
template <typename Processor, typename Editor>
struct EditorFixture : ::testing::Test
{
    EditorFixture()
    {
        persistence::ensurePresetFolder (processor.product);
    }

    ~EditorFixture() override
    {
        // Must run while the editor still exists; the member is destroyed only after this body.
        // The pointer is null if a test never opened an editor or already reset it.
        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get());
    }

    Editor& open()
    {
        editor = std::make_unique<Editor> (processor, opener);
        editor->refresh();
        return *editor;
    }

    // Needs open() first, as editor is null until then.
    template <typename Component>
    Component& child (const char* name)
    {
        auto* c = dynamic_cast<Component*> (editor->child (name));
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }

    // Saves the settings as they are at the call, so set parameters beforehand.
    juce::File preset (const juce::String& relativePath)
    {
        const auto file = folder.getChildFile (relativePath);
        persistence::savePreset (processor, file);
        return file;
    }

    // Declaration order matters: home precedes the processor, and editor comes last so it goes
    // before the processor and opener it was given.
    TemporaryHome home;
    Processor processor;
    const juce::File folder = persistence::presetFolder (processor.product);
    RecordingOpener opener;
    std::unique_ptr<Editor> editor;
};

using Q3Editor = EditorFixture<Orvo_q3AudioProcessor, Orvo_q3AudioProcessorEditor>;
using Q7Editor = EditorFixture<Orvo_q7AudioProcessor, Orvo_q7AudioProcessorEditor>;
