// High Accuracy in the editor: the file menu's item ticks and toggles the
// processor's setting, and the title bar's marker follows the setting however it
// changes (the menu, a host's restore), in the free space of the title bar.
#include "EditorFixture.h"

namespace
{
    juce::PopupMenu::Item* findItem (juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
            if (it.getItem().text == text)
                return &it.getItem();

        return nullptr;
    }

    // What the marker's part of the window shows, in the window's pixels.
    juce::Image markerArea (EqualizerEditor& editor)
    {
        const auto area = editor.getLocalArea (&editor.highAccuracyMarker(), editor.highAccuracyMarker().getLocalBounds());
        return editor.createComponentSnapshot (area.expanded (2), true, 1.0f);
    }

    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return count;
    }

    std::unique_ptr<juce::MemoryBlock> hostState (bool high)
    {
        Orvo_q3AudioProcessor source;
        source.setHighAccuracy (high);
        auto state = std::make_unique<juce::MemoryBlock>();
        source.getStateInformation (*state);
        return state;
    }
}

TEST_F (Q3Editor, TheFileMenuTicksHighAccuracyAndTogglesTheProcessor)
{
    for (const bool on : { false, true })
    {
        auto menu = EqualizerEditor::buildFileMenu (100, on);
        auto* item = findItem (menu, "High Accuracy");
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->isTicked, on);
        EXPECT_TRUE (item->isEnabled);
    }

    open();
    auto fileMenu = EqualizerEditor::buildFileMenu();
    const int id = findItem (fileMenu, "High Accuracy")->itemID;
    const auto off = markerArea (*editor);
    ASSERT_FALSE (processor.isHighAccuracy());
    EXPECT_FALSE (editor->highAccuracyMarker().isVisible());

    editor->handleFileMenuResult (id);
    EXPECT_TRUE (processor.isHighAccuracy());
    EXPECT_TRUE (editor->highAccuracyMarker().isVisible());
    EXPECT_GT (differingPixels (off, markerArea (*editor)), 100);   // drawn, not hidden under the picture

    editor->handleFileMenuResult (id);
    EXPECT_FALSE (processor.isHighAccuracy());
    EXPECT_FALSE (editor->highAccuracyMarker().isVisible());
    EXPECT_EQ (differingPixels (off, markerArea (*editor)), 0);
}

TEST_F (Q7Editor, TheMarkerFollowsAHostRestoreAndCrowdsNoControl)
{
    open();
    EXPECT_FALSE (editor->highAccuracyMarker().isVisible());

    // The host restores a project saved with it on, then one saved without it; the
    // window learns of each on its next tick.
    for (const bool high : { true, false, true })
    {
        const auto state = hostState (high);
        processor.setStateInformation (state->getData(), (int) state->getSize());
        ASSERT_EQ (processor.isHighAccuracy(), high);
        editor->refresh();
        EXPECT_EQ (editor->highAccuracyMarker().isVisible(), high);
    }

    // Inside the title bar, clear of every control with room to spare around it.
    const auto marker = editor->highAccuracyMarker().getBounds();
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 800, 32).contains (marker)) << marker.toString();

    for (const auto& c : orvo_q7::editorLayout().children)
    {
        const juce::Rectangle<int> bounds (c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h);

        if (bounds.getWidth() < 800 && bounds.getY() < 32)
        {
            EXPECT_FALSE (bounds.intersects (marker.expanded (4))) << c.name << " " << bounds.toString();
        }
    }
}
