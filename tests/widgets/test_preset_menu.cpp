// The preset name in the title bar: the folder tree as a numbered menu, stepping,
// the edited marker, and loading, saving and comparing confined to the preset folder.
#include "GuiTestSupport.h"
#include "persistence/PersistenceFixture.h"

#include "presets/PresetTree.h"
#include "presets/TirsalOrvoPresetMenu.h"

#include <unistd.h>

namespace
{
    // What a menu holds, as text: "[S: C=1] A=2 B=3", ticks marked "+".
    juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;

        // The iterator stays on one level by default; submenus are entered by the recursive call
        // below, which puts their items in brackets. A submenu's own entry shows no number.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu != nullptr)
                parts.add ("[" + item.text + ": " + describe (*item.subMenu) + "]");
            else
                parts.add (item.text + "=" + juce::String (item.itemID) + (item.isTicked ? "+" : ""));
        }

        return parts.joinIntoString (" ");
    }

    // Keeps the label's text as it stands during the call, which shows whether listeners run
    // before or after the name changes.
    struct LabelSpy : juce::Label::Listener
    {
        void labelTextChanged (juce::Label* l) override { ++calls; textSeen = l->getText(); }
        int calls = 0;
        juce::String textSeen;
    };

    struct PresetMenu : ::testing::Test
    {
        PresetMenu()
        {
            folder.createDirectory();
            menu.setRootFolder (folder.getFullPathName());
            menu.setWildcard ("*.to3p");
            // The spy is attached last, so its count starts with what the test itself does.
            menu.addListener (&spy);
        }

        // Saves from a processor of its own, leaving q3 untouched. The output value marks the
        // file: a test that loads it can recognise it by that number.
        juce::File preset (const juce::String& relativePath, float outputVol = 0.5f)
        {
            Orvo_q3AudioProcessor source;
            source.setParameter (source.product.outputIndex, outputVol);
            const juce::File file (folder.getFullPathName() + "/" + relativePath);   // "~" is a name here, not home
            persistence::savePreset (source, file);
            return file;
        }

        TemporaryHome home;
        Orvo_q3AudioProcessor q3;
        const juce::File folder = persistence::presetFolder (q3.product);
        TirsalOrvoPresetMenu menu { "presetMenu_" };
        LabelSpy spy;
    };
}

// The files are written as B, A, S/C, so the expected order can't come from the order of creation.
// Numbers start at 1 and run through the subfolder first: C is 1, A is 2, B is 3, and the next
// free number is 4. getItemName and getItemPath count from 0 instead, so index 0 is C and index 3
// is past the end and gives an empty name.
TEST_F (PresetMenu, SubfoldersComeFirstAndItemsAreNumberedDepthFirst)
{
    preset ("B.to3p");
    preset ("A.to3p");
    preset ("S/C.to3p");
    folder.getChildFile ("notes.txt").replaceWithText ("not a preset");

    menu.setSelectedPath ("A.to3p");
    EXPECT_EQ (describe (menu.buildMenu()), "[S: C=1] A=2+ B=3");   // entries named as the title shows them
    EXPECT_EQ (menu.getText(), "A");
    EXPECT_EQ (menu.getSelectedIndex(), 2);
    EXPECT_EQ (menu.getNextItemNumber(), 4);
    EXPECT_EQ (menu.getItemName (0), "C");
    EXPECT_EQ (menu.getItemPath (0), folder.getChildFile ("S/C.to3p").getFullPathName());
    EXPECT_EQ (menu.getItemName (3), "");
}

// Numbers in names compare by value and case is ignored: "preset 2" falls between "Preset 1" and
// "Preset 10", where plain text order would put 10 before 2.
TEST_F (PresetMenu, NamesSortNaturallyAndHiddenOrForeignEntriesAreLeftOut)
{
    for (auto* name : { "Preset 10.to3p", "preset 2.to3p", "Preset 1.to3p", ".hidden.to3p", ".Old/X.to3p" })
        preset (name);

    // A link out of the preset folder and one back up into it.
    const auto outside = home.folder.getChildFile ("elsewhere");
    outside.createDirectory();
    // Climbs out of the preset folder to put a preset in the directory that "Out" links to, so
    // following that link would show up as an extra item.
    preset ("../../../../elsewhere/Foreign.to3p");
    ASSERT_EQ (symlink (outside.getFullPathName().toRawUTF8(), folder.getChildFile ("Out").getFullPathName().toRawUTF8()), 0);
    // A scan that followed this link would meet the preset folder inside itself again and again.
    // The assertions make sure both links exist, as without them the test would prove nothing.
    ASSERT_EQ (symlink (folder.getFullPathName().toRawUTF8(), folder.getChildFile ("Loop").getFullPathName().toRawUTF8()), 0);

    EXPECT_EQ (describe (menu.buildMenu()), "Preset 1=1 preset 2=2 Preset 10=3");
}

TEST_F (PresetMenu, StepsWrapAroundBothWays)
{
    for (auto* name : { "A.to3p", "B.to3p", "C.to3p" })
        preset (name);

    // C is the last of three items, so one step forward must wrap to A and one step back must
    // return to C.
    menu.setSelectedPath ("C.to3p");
    menu.selectNext();
    EXPECT_EQ (menu.getSelectedPath(), "A.to3p");
    menu.selectPrevious();
    EXPECT_EQ (menu.getSelectedPath(), "C.to3p");
    EXPECT_EQ (menu.getText(), "C");
    EXPECT_EQ (spy.calls, 0) << "stepping itself notifies no one: the editor loads";

    TirsalOrvoPresetMenu empty ("presetMenu_");
    // With no folder there are no items to step to, so selectNext() must leave the selection and
    // its marked name alone.
    empty.setRootFolder (home.folder.getChildFile ("missing").getFullPathName());
    empty.setSelectedPath ("Init.to3p");
    empty.selectNext();
    EXPECT_EQ (empty.getText(), "Init*");
}

TEST_F (PresetMenu, TheEditedMarkerComesOnceAndGoesWithASelection)
{
    preset ("Warm.to3p");
    preset ("Cold.to3p");

    menu.setSelectedPath ("Warm.to3p");
    EXPECT_EQ (menu.getText(), "Warm");
    menu.markEdited();
    menu.markEdited();
    EXPECT_EQ (menu.getText(), "Warm*");

    // Items are sorted, so number 1 is "Cold" although "Warm" was written first.
    menu.selectItem (1);
    EXPECT_EQ (menu.getText(), "Cold");
    EXPECT_FALSE (menu.isEdited());

    menu.setSelectedPath ("Init.to3p");   // not in the folder
    EXPECT_EQ (menu.getText(), "Init*");
    EXPECT_TRUE (menu.isEdited());

    // A popup menu reports 0 when it is closed without a choice.
    menu.menuItemChosen (0);              // a dismissed menu changes nothing
    EXPECT_EQ (menu.getText(), "Init*");
    menu.markEdited();
    EXPECT_EQ (menu.getText(), "Init*");
}

TEST_F (PresetMenu, ChoosingTheSelectedPresetAgainNotifiesOnlyWhileItIsMarked)
{
    preset ("Warm.to3p");
    // Numbers the items before one is chosen by number; "Warm" is the only one, so it is 1.
    menu.buildMenu();

    menu.menuItemChosen (1);
    EXPECT_EQ (spy.calls, 1);
    EXPECT_EQ (spy.textSeen, "") << "listeners run while the old name still shows";
    EXPECT_EQ (menu.getText(), "Warm");

    // Already selected and unmarked, so the count stays at 1. Once marked as edited, the same
    // choice notifies again, which lets a listener reload the preset and drop the changes.
    menu.menuItemChosen (1);
    EXPECT_EQ (spy.calls, 1);

    menu.markEdited();
    menu.menuItemChosen (1);
    EXPECT_EQ (spy.calls, 2);
    EXPECT_EQ (menu.getText(), "Warm");
}

// Runs the same check on both file formats. The second round starts with the output at 0.9, left
// over from the first, so the legacy preset must really be loaded for the comparison to come out
// equal.
TEST_F (PresetMenu, CheckEditedComparesWithDocumentAndLegacyPresets)
{
    preset ("Doc.to3p", 0.7f);
    const auto legacy = legacyPreset (q3, { 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.25f });
    writeBytes (folder.getChildFile ("Old.to3p"), legacy.data(), (size_t) legacy.size());

    for (auto* name : { "Doc.to3p", "Old.to3p" })
    {
        // checkEdited is given only the processor, so the preset to compare with has to be
        // selected first; loadPresetFile is told its path separately.
        menu.setSelectedPath (name);
        // Any status above 0 will do here, as the two formats report different ones: 1 for the
        // document and 3 for the legacy file.
        ASSERT_GT (menu.loadPresetFile (&q3, name), 0) << name;
        menu.checkEdited (&q3);
        EXPECT_FALSE (menu.isEdited()) << name;

        q3.setParameter (q3.product.outputIndex, 0.9f);
        menu.checkEdited (&q3);
        EXPECT_TRUE (menu.isEdited()) << name;
        EXPECT_TRUE (menu.getText().endsWith ("*"));
    }
}

TEST_F (PresetMenu, LoadReportsEveryStatusAndNeverReadsOutsideTheFolder)
{
    preset ("Doc.to3p", 0.7f);
    Orvo_q7AudioProcessor q7;
    // Saved with the Q3 extension, so only the content can tell that it belongs to the other
    // processor.
    persistence::savePreset (q7, folder.getChildFile ("Q7.to3p"));
    const auto legacy = legacyPreset (q3, std::vector<float> (12, 0.0f));
    writeBytes (folder.getChildFile ("Old.to3p"), legacy.data(), (size_t) legacy.size());
    // Writes "Doc.to3p" once more with the default output, then copies its text with a higher
    // version number. The original stays a valid preset, so the copy differs from it in the
    // version alone.
    folder.getChildFile ("New.to3p").replaceWithText (preset ("Doc.to3p").loadFileAsString()
                                                          .replace ("presetVersion=\"2.0\"", "presetVersion=\"9.0\""));
    folder.getChildFile ("Junk.to3p").replaceWithText ("no document");

    const auto outside = preset ("../../../../Secret.to3p", 0.9f);
    ASSERT_TRUE (outside.existsAsFile());
    ASSERT_EQ (symlink (outside.getFullPathName().toRawUTF8(), folder.getChildFile ("Link.to3p").getFullPathName().toRawUTF8()), 0);

    // Status 0 covers unreadable, missing and outside files alike. What counts is where a path
    // ends up, not how it is written: "Link.to3p" is inside by name but its target is not, so it
    // is refused, while an absolute path to "Doc.to3p" is accepted. In "Sub\..\Doc.to3p" the
    // backslashes act as separators and the ".." cancels "Sub", which doesn't exist.
    const std::pair<juce::String, int> cases[] = {
        { "Doc.to3p", 1 }, { "Q7.to3p", 2 }, { "Old.to3p", 3 }, { "New.to3p", 4 }, { "Junk.to3p", 0 },
        { "Missing.to3p", 0 }, { "", 0 }, { "../../../../Secret.to3p", 0 }, { outside.getFullPathName(), 0 },
        { "Link.to3p", 0 }, { folder.getChildFile ("Doc.to3p").getFullPathName(), 1 }, { "Sub\\..\\Doc.to3p", 1 },
    };

    for (const auto& [path, status] : cases)
        EXPECT_EQ (menu.loadPresetFile (&q3, path), status) << path;

    EXPECT_EQ (menu.loadPresetFile (nullptr, "Doc.to3p"), 0);
}

TEST_F (PresetMenu, SaveWritesOnlyInsideTheFolderAndSelectsTheFile)
{
    q3.setParameter (q3.product.outputIndex, 0.6f);

    // The folder "New" doesn't exist yet, so saving has to create it.
    EXPECT_TRUE (menu.savePresetFile (&q3, "New/Bright.to3p"));
    EXPECT_TRUE (folder.getChildFile ("New/Bright.to3p").existsAsFile());
    EXPECT_EQ (menu.getSelectedPath(), "New/Bright.to3p");
    EXPECT_EQ (menu.getText(), "Bright");
    EXPECT_FALSE (menu.isEdited());

    // One path climbs out of the folder and the other is absolute. A refused save must also leave
    // the selection on the last file that was saved.
    for (const auto& path : { juce::String ("../../../../Escaped.to3p"), home.folder.getChildFile ("Abs.to3p").getFullPathName() })
    {
        EXPECT_FALSE (menu.savePresetFile (&q3, path)) << path;
        EXPECT_EQ (menu.getSelectedPath(), "New/Bright.to3p");
    }

    // Counts presets in the whole temporary home, so a file written anywhere else in it would make
    // two.
    EXPECT_EQ (home.folder.findChildFiles (juce::File::findFiles, true, "*.to3p").size(), 1);
}

// Names a user may well give: whatever the menu lists loads and can be saved over.
TEST_F (PresetMenu, EveryListedNameLoadsAndCanBeOverwritten)
{
    // A leading "~" could be taken for the home directory, outer spaces could be trimmed, and
    // inner dots could be mistaken for the start of the extension.
    const juce::StringArray names { "~Draft", " Leading Space", "Trailing Space ", "Sub/~Nested", "Dots.in.name" };

    for (const auto& name : names)
        preset (name + ".to3p", 0.7f);

    const auto tree = PresetTree::scan (folder, "*.to3p", true, {});
    ASSERT_EQ (tree.numItems(), names.size());

    for (int item = 1; item <= tree.numItems(); ++item)
    {
        const auto path = tree.itemFile (item).getRelativePathFrom (folder);
        EXPECT_TRUE (tree.itemFile (item).existsAsFile()) << path;
        // Cuts at the last ".to3p" only, so "Dots.in.name" keeps its own dots.
        EXPECT_TRUE (names.contains (path.upToLastOccurrenceOf (".to3p", false, false))) << path;

        // The output is moved away from the stored 0.7 first, so reading 0.7 afterwards proves
        // that the file was loaded.
        q3.setParameter (q3.product.outputIndex, 0.5f);
        EXPECT_EQ (menu.loadPresetFile (&q3, path), persistence::presetLoaded) << path;
        EXPECT_EQ (q3.getParameter (q3.product.outputIndex), 0.7f) << path;

        q3.setParameter (q3.product.outputIndex, 0.25f);
        EXPECT_TRUE (menu.savePresetFile (&q3, path)) << path;
        EXPECT_TRUE (persistence::savePresetPath (q3, path)) << path;
        // A fresh processor reads the file back, so the 0.25 can only come from disk and not from
        // what q3 still holds.
        Orvo_q3AudioProcessor reader;
        EXPECT_EQ (persistence::loadPreset (reader, tree.itemFile (item)), persistence::presetLoaded);
        EXPECT_EQ (reader.getParameter (reader.product.outputIndex), 0.25f) << path;
    }

    // Had a save changed a name on its way to disk, it would have made a new file instead of
    // replacing the old one, and the count would be higher.
    EXPECT_EQ (home.folder.findChildFiles (juce::File::findFiles, true, "*.to3p").size(), names.size());
}
