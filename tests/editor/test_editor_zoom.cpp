// The editor at every zoom: the window grows, and clicks, panels and menus land
// where the grown picture shows them; the zoom chosen in the file menu is what the
// next window opens at.
#include "EditorFixture.h"

#include "panels/TirsalAlertComponent.h"
#include "persistence/EditorSettings.h"

namespace
{
    // The file menu's item for a zoom, found by its text.
    int zoomItem (int percent)
    {
        const auto menu = EqualizerEditor::buildFileMenu();

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == juce::String (percent) + "%")
                return it.getItem().itemID;

        return 0;
    }

    juce::Component* shownMenuWindow (const juce::Component& besides)
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &besides && c->isShowing())
                return c;

        return nullptr;
    }
}

TEST_F (Q7Editor, AtTwoHundredPercentTheCentreOfEveryStepAreaSelectsItsPosition)
{
    REQUIRE_DISPLAY();
    open().setZoom (200);
    ASSERT_EQ (editor->getWidth(), 1600);
    ASSERT_EQ (editor->getHeight(), 600);
    DesktopHarness harness (*editor, 1600, 600);

    for (const auto& c : orvo_q7::editorLayout().children)
    {
        if (c.widget != layout::Widget::steppedKnob)
            continue;

        // From the last position down, so that every click moves the switch.
        for (int step = (int) c.stepAreas.size(); --step >= 0;)
        {
            const auto& a = c.stepAreas[(size_t) step];
            const auto selected = [&] { return std::abs (processor.getParameter (c.parameter) - step * c.interval) < 1e-6; };
            harness.click ({ 2 * (c.bounds.x + a.x) + a.w, 2 * (c.bounds.y + a.y) + a.h });
            pumpUntil (selected, 2000);

            EXPECT_TRUE (selected()) << c.name << " step " << step << ": " << processor.getParameter (c.parameter);
        }
    }
}

TEST_F (Q3Editor, AtOneHundredFiftyPercentAPanelOpensAtItsScaledPlaceAndTakesClicksThere)
{
    REQUIRE_DISPLAY();
    open().setZoom (150);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1200, 450));
    DesktopHarness harness (*editor, 1200, 450);

    editor->handleFileMenuResult (3);   // no manual installed: the alert says so
    auto& alert = child<TirsalAlertComponent> ("alert_");
    ASSERT_TRUE (alert.isVisible());

    // The table places it at (158, 51, 486, 200).
    EXPECT_EQ (editor->getLocalArea (&alert, alert.getLocalBounds().toFloat()),
               juce::Rectangle<float> (237.0f, 76.5f, 729.0f, 300.0f));

    // Its OK button, at (189, 154, 108, 30) inside it when it is alone.
    const auto ok = editor->getLocalArea (&alert.okButton(), alert.okButton().getLocalBounds().toFloat());
    EXPECT_EQ (ok, juce::Rectangle<float> (237.0f + 1.5f * 189, 76.5f + 1.5f * 154, 1.5f * 108, 1.5f * 30));
    harness.click (ok.getCentre().roundToInt());
    pumpMessages();
    EXPECT_FALSE (alert.isVisible());
}

TEST_F (Q3Editor, MenusOpenAtTheEditorsZoom)
{
    REQUIRE_DISPLAY();
    persistence::savePreset (processor, folder.getChildFile ("Init.to3p"));
    open().setZoom (200);
    DesktopHarness harness (*editor, 1600, 600);

    for (const auto& [name, at] : { std::pair<const char*, juce::Point<int>> { "fileButton_", { 2 * (48 + 38), 2 * 16 } },
                                    { "presetMenu_", { 2 * (228 + 127), 2 * (6 + 9) } } })
    {
        harness.click (at);
        pumpMessages (100);

        auto* menuWindow = shownMenuWindow (harness.window);
        ASSERT_NE (menuWindow, nullptr) << name;
        EXPECT_FLOAT_EQ (menuWindow->getDesktopScaleFactor(), 2.0f * juce::Desktop::getInstance().getGlobalScaleFactor())
            << name;
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (100);
    }
}

TEST_F (Q3Editor, TheZoomChosenInTheMenuOpensEveryNewWindow)
{
    open();
    EXPECT_EQ (editor->zoom(), 100);
    EXPECT_EQ (editor->getWidth(), 800);

    ASSERT_NE (zoomItem (175), 0);
    editor->handleFileMenuResult (zoomItem (175));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1400, 525));

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    open();
    EXPECT_EQ (editor->zoom(), 175);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1400, 525));

    // The menu ticks the zoom the window has.
    const auto menu = EqualizerEditor::buildFileMenu (editor->zoom());
    juce::StringArray ticked;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().isTicked)
            ticked.add (it.getItem().text);
    EXPECT_EQ (ticked, juce::StringArray ("175%"));

    // The setting lives in the user's config folder; what a hand left there that is
    // no zoom step opens at 100 %.
    const auto settings = persistence::editorSettingsFile (processor.product);
    EXPECT_TRUE (settings.isAChildOf (home.folder.getChildFile (".config")));

    for (const char* text : { "zoom=130\n", "zoom=\n", "zoom=-200\n", "zoom=200x\n", "" })
    {
        settings.replaceWithText (text);
        EXPECT_EQ (persistence::readEditorZoom (processor.product), 100) << text;
    }

    settings.replaceWithText ("colour=brown\nzoom = 125\n");
    EXPECT_EQ (persistence::readEditorZoom (processor.product), 125);
    EXPECT_TRUE (persistence::writeEditorZoom (processor.product, 150));
    EXPECT_FALSE (persistence::writeEditorZoom (processor.product, 120));
    EXPECT_EQ (settings.loadFileAsString(), "colour=brown\nzoom=150\n");

    // The desktop's config folder, when the environment names one.
    const auto xdg = home.folder.getChildFile ("xdg");
    setenv ("XDG_CONFIG_HOME", xdg.getFullPathName().toRawUTF8(), 1);
    EXPECT_TRUE (persistence::editorSettingsFile (processor.product).isAChildOf (xdg));
    unsetenv ("XDG_CONFIG_HOME");
}
