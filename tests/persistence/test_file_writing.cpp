// Every file the products and tools write goes through one checked writer: the whole
// file or nothing, with the reason a user can act on, and nothing left behind.
#include "PersistenceFixture.h"

#include "orvo-q3/Orvo_q3FactoryPresets.h"
#include "persistence/FactoryLibrary.h"
#include "persistence/FileWriting.h"
#include "presets/PresetTree.h"

#include <cerrno>
#include <chrono>
#include <future>
#include <sys/stat.h>

namespace
{
    int modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    // Everything in a folder, hidden files too.
    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }
}

// Each step of a write failing as the system would make it fail: the old file is
// untouched, keeps its permission bits, and no temporary file is left behind.
TEST (FileWriting, AFailedStepLeavesTheTargetAsItWas)
{
    const struct { persistence::WriteStep step; int error; const char* reason; } cases[] {
        { persistence::WriteStep::open, EACCES, "permission denied" },
        { persistence::WriteStep::write, ENOSPC, "the disk is full" },
        { persistence::WriteStep::shortWrite, 0, "the disk is full" },
        { persistence::WriteStep::fsync, EIO, "the disk reported an input/output error" },
        { persistence::WriteStep::rename, EROFS, "the folder is read-only" },
    };

    TemporaryHome home;
    const auto target = home.folder.getChildFile ("Presets/Warm.to3p");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reason);
        ASSERT_TRUE (persistence::writeFileAtomically (target, juce::String ("old settings")));
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0600), 0);

        const auto result = persistence::writeFileAtomically (target, juce::String ("new settings, longer than before"),
                                                              { c.step, c.error });
        EXPECT_FALSE (result);
        EXPECT_EQ (result.reason, c.reason);
        EXPECT_EQ (target.loadFileAsString(), "old settings");
        EXPECT_EQ (modeOf (target), 0600);
        EXPECT_EQ (namesIn (target.getParentDirectory()), juce::StringArray ("Warm.to3p"));
    }
}

// A file replaced keeps its permission bits; a new one gets the usual ones; a folder
// in the way, or a file where a folder should be, is an error, not a crash.
TEST (FileWriting, ReplacesWholeFilesAndKeepsTheirPermissions)
{
    TemporaryHome home;
    const auto folder = home.folder.getChildFile ("Presets");

    for (int mode : { 0600, 0444, 0664 })
    {
        const auto file = folder.getChildFile ("Mode" + juce::String (mode) + ".to3p");
        ASSERT_TRUE (persistence::writeFileAtomically (file, juce::String ("first")));
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode), 0);
        EXPECT_TRUE (persistence::writeFileAtomically (file, juce::String ("second")));
        EXPECT_EQ (file.loadFileAsString(), "second");
        EXPECT_EQ (modeOf (file), mode);
    }

    const auto fresh = folder.getChildFile ("Deep/Er/Fresh.to3p");
    EXPECT_TRUE (persistence::writeFileAtomically (fresh, juce::String ("new")));
    const mode_t mask = ::umask (0);
    ::umask (mask);
    EXPECT_EQ (modeOf (fresh), (int) (0666 & ~mask));

    ASSERT_TRUE (folder.getChildFile ("Taken.to3p").createDirectory());
    EXPECT_EQ (persistence::writeFileAtomically (folder.getChildFile ("Taken.to3p"), juce::String ("x")).reason,
               "a folder of that name is in the way");
    EXPECT_EQ (persistence::writeFileAtomically (folder.getChildFile ("Mode384.to3p/Inside.to3p"), juce::String ("x")).reason,
               "a file stands where a folder should be");
}

// The real thing, where a small disk can be mounted: full, then read-only.
TEST (FileWriting, AFullOrReadOnlyDiskKeepsTheOldFile)
{
    TemporaryHome home;
    SmallDisk disk (home.folder.getChildFile ("disk"));

    if (! disk.mounted)
        GTEST_SKIP() << "no tmpfs can be mounted here; the injected failures above stand in";

    const auto preset = disk.folder.getChildFile ("Warm.to3p");
    ASSERT_TRUE (persistence::writeFileAtomically (preset, juce::String ("old settings")));

    juce::MemoryBlock big (200 * 1024, true);
    const auto full = persistence::writeFileAtomically (preset, big);
    EXPECT_EQ (full.reason, "the disk is full");
    EXPECT_EQ (preset.loadFileAsString(), "old settings");
    EXPECT_EQ (namesIn (disk.folder), juce::StringArray ("Warm.to3p"));

    ASSERT_TRUE (disk.makeReadOnly());
    EXPECT_EQ (persistence::writeFileAtomically (preset, juce::String ("new")).reason, "the folder is read-only");
    EXPECT_EQ (preset.loadFileAsString(), "old settings");
}

// A writer killed between writing and renaming leaves its hidden temporary file:
// no listing shows it, and it is cleared once it is old enough that no live
// writer can own it.
TEST (FileWriting, TemporaryFilesOfADeadWriterAreNeverListedAndAreCleared)
{
    TemporaryHome home;
    Orvo_q3AudioProcessor processor;
    const auto folder = persistence::presetFolder (processor.product);
    ASSERT_TRUE (persistence::savePreset (processor, folder.getChildFile ("Drums/Kick.to3p")));

    const auto stale = folder.getChildFile ("Drums/.orvo-tmp-1f-2a-Kick.to3p");
    const auto live = folder.getChildFile (".orvo-tmp-1f-2b-Snare.to3p");

    for (const auto& f : { stale, live })
        ASSERT_TRUE (f.replaceWithText ("<tirsalPatch"));

    ASSERT_TRUE (stale.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1)));

    const auto tree = PresetTree::scan (folder, "*.to3p", true, {});
    ASSERT_EQ (tree.numItems(), 1);
    EXPECT_EQ (tree.itemName (1), "Kick");

    EXPECT_EQ (persistence::removeStaleTemporaryFiles (folder), 1);
    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (live.exists());
}

// What the user may choose as a preset: only a regular file of a preset's size is
// opened, and a file that is no preset loads nothing and changes nothing. A FIFO
// named like a preset is neither listed nor opened (opening it would wait for ever).
TEST (PresetFiles, FilesThatAreNoPresetsAreRefusedWithoutOpeningThem)
{
    TemporaryHome home;
    Orvo_q3AudioProcessor processor;
    const auto folder = persistence::presetFolder (processor.product);
    const auto good = folder.getChildFile ("Good.to3p");
    processor.setParameter (orvo_q3::lowGain, 0.8f);
    ASSERT_TRUE (persistence::savePreset (processor, good));
    processor.setParameter (orvo_q3::lowGain, 0.3f);

    const auto fifo = folder.getChildFile ("Pipe.to3p");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    folder.getChildFile ("Empty.to3p").create();
    folder.getChildFile ("Cut.to3p").replaceWithText (good.loadFileAsString().substring (0, 120));
    folder.getChildFile ("Garbage.to3p").replaceWithText ("\x01\x02 not xml at all");
    folder.getChildFile ("Huge.to3p").replaceWithData (juce::MemoryBlock (2 << 20, true).getData(), 2 << 20);

    const auto tree = PresetTree::scan (folder, "*.to3p", true, {});
    juce::StringArray listed;

    for (int i = 1; i <= tree.numItems(); ++i)
        listed.add (tree.itemName (i));

    EXPECT_FALSE (listed.contains ("Pipe"));

    auto loading = std::async (std::launch::async, [&]
    {
        juce::StringArray loaded;

        for (auto* name : { "Pipe.to3p", "Empty.to3p", "Cut.to3p", "Garbage.to3p", "Huge.to3p" })
            if (persistence::loadPreset (processor, folder.getChildFile (name)) != persistence::noPreset)
                loaded.add (name);

        return loaded;
    });

    ASSERT_EQ (loading.wait_for (std::chrono::seconds (10)), std::future_status::ready) << "a load waits on the FIFO";
    EXPECT_TRUE (loading.get().isEmpty());
    EXPECT_EQ (processor.getParameter (orvo_q3::lowGain), 0.3f);
    EXPECT_EQ (persistence::loadPreset (processor, good), persistence::presetLoaded);
    EXPECT_EQ (processor.getParameter (orvo_q3::lowGain), 0.8f);
}

// Two installs at once take turns on the record: each preset is added once, and
// neither run mistakes the other's fresh files for the user's.
TEST (FactoryPresets, TwoInstallsAtOnceTakeTurns)
{
    TemporaryHome home;
    Orvo_q3AudioProcessor processor;
    const auto built = home.folder.getChildFile ("build");
    const auto target = persistence::presetFolder (processor.product);
    const auto record = persistence::factoryRecord (processor.product);
    juce::String error;
    ASSERT_TRUE (persistence::writeFactoryPresets (processor, orvo_q3::factoryPresets(), built, error)) << error;

    auto install = [&] { return persistence::installFactoryPresets (processor.product, built, target, record); };
    auto first = std::async (std::launch::async, install), second = std::async (std::launch::async, install);
    const auto a = first.get(), b = second.get();
    const int n = (int) orvo_q3::factoryPresets().size();

    EXPECT_EQ (a.added + b.added, n);
    EXPECT_EQ (a.unchanged + b.unchanged, n);
    EXPECT_TRUE (a.kept.isEmpty() && b.kept.isEmpty() && a.failed.isEmpty() && b.failed.isEmpty());

    juce::StringArray lines;
    record.readLines (lines);
    lines.removeEmptyStrings();
    EXPECT_EQ (lines.size(), n);
}
