// The in-window panels: alert, overwrite, save browser and new folder, their modal
// hand-over, and the rule that nothing is written outside the preset folder.
#include "GuiTestSupport.h"
#include "persistence/PersistenceFixture.h"

#include "panels/TirsalOrvoPresetBrowser.h"
#include "presets/TirsalOrvoPresetMenu.h"

namespace
{
    // Builds plain numbered strips in place of artwork, sized by role. A role ending in "Button"
    // gets two frames, 60 / 2 = 30 pixels high each; "panel" gets one frame of 200, and the rest
    // get one of 50.
    DialogImages testImages()
    {
        return DialogImages::load ([] (const char* role)
        {
            const juce::String r (role);
            const int h = r.endsWith ("Button") ? 60 : r == "panel" ? 200 : 50;
            return numberedStrip (r.endsWith ("Button") ? 2 : 1, 100, h / (r.endsWith ("Button") ? 2 : 1));
        });
    }

    // An editor-sized window with a preset menu and the save browser, as the editors have them.
    struct SaveBrowser : ::testing::Test
    {
        SaveBrowser()
        {
            // The members are already built when this body runs, so the browser was given the
            // folder's path before this call; the tests then create files and subfolders under it.
            persistence::ensurePresetFolder (q3.product);
            window.setSize (800, 300);
            menu.setRootFolder (folder.getFullPathName());
            menu.setWildcard ("*.to3p");
            window.addChildComponent (browser);
            browser.setBounds (0, 0, 800, 300);
        }

        // Sets the name as if typed and waits, so that a caller can check okButton() straight
        // afterwards.
        void typeName (const juce::String& name)
        {
            browser.browser().setFileName (name);
            pumpMessages (250);   // the browser's timer enables or disables its buttons
        }

        // The order of these members matters: they are built from top to bottom and destroyed in
        // reverse. The temporary home comes before the processor and the folder path, the path
        // needs q3.product, and the browser holds pointers to the processor and the menu, so it
        // comes last and goes first.
        TemporaryHome home;
        Orvo_q3AudioProcessor q3;
        const juce::File folder = persistence::presetFolder (q3.product);
        juce::Component window;
        TirsalOrvoPresetMenu menu { "presetMenu_" };
        TirsalOrvoPresetBrowser browser { "savePresetBrowser_", testImages(), "*.to3p", folder, &q3, &menu };
    };
}

TEST (Dialogs, AnAlertShowsOnlyWithOneOrTwoButtons)
{
    REQUIRE_DISPLAY();
    juce::Component window;
    window.setSize (800, 300);
    TirsalAlertComponent alert ("alert_", testImages());
    window.addChildComponent (alert);
    // Declared after the window, so it is destroyed first and takes the window's content off the
    // desktop while that still exists.
    DesktopHarness harness (window, 800, 300);

    // Counts just outside the accepted range, one below and one above, must leave the alert both
    // hidden and not modal.
    for (int buttons : { 0, 3 })
    {
        alert.showPanel (buttons, 1);
        EXPECT_FALSE (alert.isVisible()) << buttons;
        EXPECT_FALSE (alert.isCurrentlyModal()) << buttons;
    }

    alert.setMessage ("User manual is not available.");
    // The first argument is the number of buttons, the second the icon index read back below.
    alert.showPanel (1, 4);
    EXPECT_TRUE (alert.isCurrentlyModal());
    EXPECT_EQ (alert.getIconIndex(), 4);
    EXPECT_FALSE (alert.cancelButton().isVisible());
    EXPECT_EQ (alert.okButton().getBounds(), juce::Rectangle<int> (189, 154, 108, 30));

    alert.showPanel (2, 1);
    EXPECT_TRUE (alert.cancelButton().isVisible());
    // With a second button the OK button moves 60 pixels left, from x = 189 to 129, and keeps its
    // size and height on the panel.
    EXPECT_EQ (alert.okButton().getBounds(), juce::Rectangle<int> (129, 154, 108, 30));

    // The key goes straight to the component, so the test does not depend on which window has the
    // keyboard focus.
    alert.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages();
    EXPECT_FALSE (alert.isVisible());
    EXPECT_FALSE (alert.isCurrentlyModal());
}

TEST_F (SaveBrowser, NestedPanelsTakeTheModalStateAndGiveItBack)
{
    REQUIRE_DISPLAY();
    DesktopHarness harness (window, 800, 300);
    browser.showPanel();
    ASSERT_TRUE (browser.isCurrentlyModal());

    auto& newFolder = browser.newFolderPanel();
    // triggerClick only posts the click; the panel reacts once the messages are pumped, so each
    // click here is followed by a pump before the checks.
    browser.newFolderButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE (newFolder.isVisible());
    EXPECT_TRUE (newFolder.isCurrentlyModal());
    // By default isCurrentlyModal asks about the foremost modal component alone, so a panel
    // answers false while another one is modal above it.
    EXPECT_FALSE (browser.isCurrentlyModal());

    // The prompt is printed on the panel, above the text field.
    const auto* prompt = [&]() -> juce::Label*
    {
        for (auto* child : newFolder.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText().startsWith ("Please enter"))
                return label;
        return nullptr;
    }();
    // The search gives null when no direct child carries the text; stopping here keeps the lines
    // below from dereferencing it.
    ASSERT_NE (prompt, nullptr);
    EXPECT_TRUE (newFolder.getLocalBounds().contains (prompt->getBounds())) << prompt->getBounds().toString();
    EXPECT_LT (prompt->getBounds().getCentreY(), newFolder.textEditor().getY());

    // The folder is made on disk first, so that the same name typed into the prompt collides with
    // it.
    folder.getChildFile ("Drums").createDirectory();
    newFolder.textEditor().setText ("Drums");
    newFolder.okButton().triggerClick();
    pumpMessages();
    auto& alert = newFolder.alert();
    EXPECT_EQ (alert.getMessage(), "The folder name already exist! Try different name.");
    EXPECT_TRUE (alert.isCurrentlyModal());
    EXPECT_FALSE (newFolder.isCurrentlyModal());

    alert.okButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE (newFolder.isVisible()) << "the prompt stays open";
    EXPECT_TRUE (newFolder.isCurrentlyModal());

    // A free name ends the prompt, and the modal state goes back one level, to the browser.
    newFolder.textEditor().setText ("Keys");
    newFolder.okButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE (folder.getChildFile ("Keys").isDirectory());
    EXPECT_FALSE (newFolder.isVisible());
    EXPECT_TRUE (browser.isCurrentlyModal());
}

TEST_F (SaveBrowser, NewFolderNamesStayInTheFolderShown)
{
    REQUIRE_DISPLAY();
    DesktopHarness harness (window, 800, 300);
    browser.showPanel();
    auto& newFolder = browser.newFolderPanel();

    // Parent steps, both kinds of slash and a leading dot: each name must be refused as a whole,
    // not shortened to a usable part.
    for (auto* name : { "../Escaped", "a/b", ".hidden", "..", "sub\\dir" })
    {
        newFolder.showPanel();
        newFolder.textEditor().setText (name);
        newFolder.okButton().triggerClick();
        pumpMessages();
        EXPECT_EQ (newFolder.alert().getMessage(), "Couldn't create the folder! Try different name.") << name;
        // Closes the alert and the prompt, so that the next name starts from a freshly shown
        // panel.
        newFolder.alert().dismiss();
        newFolder.hidePanel();
    }

    // The directories allowed are the preset folder and its ancestors. A new one inside the preset
    // folder fails too, such as an "a" left over from "a/b".
    for (auto& f : home.folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, true, "*"))
        EXPECT_TRUE (folder.isAChildOf (f) || f == folder) << "created: " << f.getFullPathName();

    // Return with an empty name does nothing.
    newFolder.showPanel();
    newFolder.textEditor().setText ({});
    pumpMessages (250);
    EXPECT_FALSE (newFolder.okButton().isEnabled());
    // Calls the Return handler directly, a path that does not go through the disabled OK button
    // and so has to check for the empty name itself.
    newFolder.textEditorReturnKeyPressed (newFolder.textEditor());
    pumpMessages();
    EXPECT_TRUE (newFolder.isVisible());
    EXPECT_FALSE (newFolder.alert().isVisible());
}

TEST_F (SaveBrowser, SaveIsOfferedOnlyForANewNameInsideThePresetFolder)
{
    REQUIRE_DISPLAY();
    DesktopHarness harness (window, 800, 300);
    folder.getChildFile ("Sub").createDirectory();
    browser.showPanel();

    typeName ("Bright");
    EXPECT_TRUE (browser.okButton().isEnabled());

    typeName ("Sub");   // an existing folder
    EXPECT_FALSE (browser.okButton().isEnabled());

    for (auto* escape : { "../Bright", "../../../../Bright", "/tmp/Bright" })
    {
        typeName (escape);
        EXPECT_FALSE (browser.okButton().isEnabled()) << escape;
        // Saving is also asked for directly, past the disabled button; a file this left under the
        // home folder would be reported by the scan that ends the test.
        browser.saveSelected();
    }

    // Nothing leads outside the preset folder, and the path box names each folder
    // from the preset folder down; the up button stops at the top.
    auto& shown = browser.browser();
    auto& pathBox = shown.pathBox();
    ASSERT_NE (shown.upButton(), nullptr);

    // An ancestor, the root of the file system and the direct parent: after each request the
    // browser must stand at the preset folder.
    for (const auto& elsewhere : { home.folder, juce::File ("/"), folder.getParentDirectory() })
    {
        shown.setRoot (elsewhere);
        EXPECT_EQ (shown.getRoot(), folder) << elsewhere.getFullPathName();
        EXPECT_EQ (pathBox.getText(), "ORVO-Q3");
        EXPECT_FALSE (shown.upButton()->isEnabled());
    }

    folder.getChildFile ("Sub/Deep").createDirectory();
    shown.setRoot (folder.getChildFile ("Sub/Deep"));
    EXPECT_EQ (shown.getRoot(), folder.getChildFile ("Sub/Deep"));
    EXPECT_EQ (pathBox.getText(), "ORVO-Q3/Sub/Deep");
    EXPECT_TRUE (shown.upButton()->isEnabled());
    // One entry for each level from the preset folder down to Deep, so index 1 is the middle one,
    // Sub.
    ASSERT_EQ (pathBox.getNumItems(), 3);
    EXPECT_EQ (pathBox.getItemText (1), "ORVO-Q3/Sub");

    // The synchronous notification runs the box's listeners within this call, so the new root can
    // be checked without pumping; the up button's click below is posted and needs it.
    pathBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (shown.getRoot(), folder.getChildFile ("Sub"));
    shown.upButton()->triggerClick();
    pumpMessages();
    EXPECT_EQ (shown.getRoot(), folder);
    EXPECT_EQ (pathBox.getText(), "ORVO-Q3");

    // No text the browser shows holds a system path.
    std::function<void (juce::Component&)> expectNoSystemPath = [&] (juce::Component& c)
    {
        juce::String text;

        if (auto* label = dynamic_cast<juce::Label*> (&c)) text = label->getText();
        if (auto* box = dynamic_cast<juce::ComboBox*> (&c)) text = box->getText();
        if (auto* field = dynamic_cast<juce::TextEditor*> (&c)) text = field->getText();

        // Returning here skips the children as well, so panels that are hidden at this moment are
        // not searched.
        if (! c.isVisible())
            return;

        EXPECT_FALSE (text.contains (home.folder.getFullPathName())) << c.getName() << ": " << text;

        // The function calls itself by name, which is why it is held in a std::function captured
        // by reference and not in an auto lambda.
        for (auto* child : c.getChildren())
            expectNoSystemPath (*child);
    };
    expectNoSystemPath (browser);

    // The test made folders itself, so only files are looked for; a single one found is a failure.
    for (auto& f : home.folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*"))
        ADD_FAILURE() << "written: " << f.getFullPathName();
}

TEST_F (SaveBrowser, TypedNamesGetTheExtensionUnlessTheyEndInItExactly)
{
    REQUIRE_DISPLAY();
    DesktopHarness harness (window, 800, 300);
    // Each typed name is paired with the file it must produce. The match is case-sensitive:
    // "Loud.TO3P" does not count as having the extension and gets ".to3p" added.
    const std::pair<const char*, const char*> names[] = {
        { "Bright", "Bright.to3p" }, { "Clear.to3p", "Clear.to3p" }, { "Loud.TO3P", "Loud.TO3P.to3p" } };

    for (auto [typed, saved] : names)
    {
        // A successful save closes the browser, so it is opened again for each name.
        browser.showPanel();
        typeName (typed);
        browser.okButton().triggerClick();
        pumpMessages();
        EXPECT_TRUE (folder.getChildFile (saved).existsAsFile()) << typed;
        EXPECT_FALSE (browser.isVisible());
        EXPECT_EQ (q3.getActivePresetPath(), saved);
        // The menu drops just the last extension: "Loud.TO3P.to3p" is shown as "Loud.TO3P".
        EXPECT_EQ (menu.getText(), juce::File (saved).getFileNameWithoutExtension());
    }

    // An existing name asks first; CANCEL returns to the browser.
    browser.showPanel();
    // The first round of the loop saved this name, so the file exists. Unlike the name of an
    // existing folder, it can still be confirmed, and leads to the question.
    typeName ("Bright");
    browser.okButton().triggerClick();
    pumpMessages();
    auto& overwrite = browser.overwritePanel();
    EXPECT_TRUE (overwrite.isCurrentlyModal());
    EXPECT_EQ (overwrite.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Bright.to3p\"");
    overwrite.cancelButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.isCurrentlyModal());
}
