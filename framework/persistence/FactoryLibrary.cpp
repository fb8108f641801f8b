/*
 * Turns tables of factory presets into preset files, and brings installed factory presets into a
 * user's folder while keeping the user's own edits. For the first, writeFactoryPresets sets the
 * processor through applyFactoryPreset and saves each result. For the second,
 * installSharedFactoryPresets finds the shared folder and installFactoryPresets compares checksums
 * of source, target and the last installed version. Those last checksums live in a record file,
 * the only memory between runs, which is read and rewritten under a lock.
 */
#include "persistence/FactoryLibrary.h"

#include "persistence/DocumentText.h"
#include "persistence/FileWriting.h"
#include "persistence/LegacyFormats.h"
#include "persistence/PatchDocument.h"
#include "persistence/PresetLibrary.h"
#include "processor/PanelUnits.h"

#include <cerrno>
#include <cmath>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace persistence
{
    // Refuses a value instead of clamping it, so that a wrong table entry is reported by
    // applyFactoryPreset and not quietly altered. A stepped control at 1.5 is refused, since its
    // floor is 1.
    std::optional<float> factoryValue (const ParameterRow& row, double v)
    {
        // NaN compares false with both ends of a range, so for a continuous control the test below
        // would let it through.
        if (! std::isfinite (v))
            return std::nullopt;

        const auto range = panel_units::range (row);
        const bool position = row.kind == ParameterKind::toggle || row.kind == ParameterKind::stepped;

        // A switch takes only its positions; the ends of every range are its own.
        if (v < range.minimum || v > range.maximum || (position && v != std::floor (v)))
            return std::nullopt;

        return panel_units::toValue (row, v);
    }

    // All values are gathered and checked before the processor is touched, so a preset with a bad
    // entry changes nothing. Controls the preset does not name go to their defaults, which keeps
    // the result independent of the settings before it.
    bool applyFactoryPreset (EqualizerProcessor& processor, const FactoryPreset& preset, juce::String& error)
    {
        const auto& parameters = processor.product.parameters;
        std::vector<float> values;

        for (const auto& row : parameters)
            values.push_back (row.defaultValue);

        for (const auto& [name, panelValue] : preset.values)
        {
            const auto row = std::find_if (parameters.begin(), parameters.end(),
                                           [&] (const ParameterRow& r) { return juce::String (r.name) == name; });

            if (row == parameters.end())
            {
                error = juce::String (preset.name) + ": no control " + name;
                return false;
            }

            const auto value = factoryValue (*row, panelValue);

            if (! value)
            {
                error = juce::String (preset.name) + ": " + name + " cannot be " + juce::String (panelValue);
                return false;
            }

            // The row's position in the table is the parameter's index: a match in the fourth row
            // fills values[3], which is later passed to setParameter (3, ...).
            values[(size_t) (row - parameters.begin())] = *value;
        }

        for (int i = 0; i < (int) values.size(); ++i)
            processor.setParameter (i, values[(size_t) i]);

        return true;
    }

    // A preset "Kick" in folder "Drums" gives "Drums/Kick" plus the extension. Without a folder
    // the slash must go too, or getChildFile would take the result for an absolute path.
    juce::String factoryPresetPath (const ProductInfo& product, const FactoryPreset& preset)
    {
        const auto file = juce::String (preset.name) + product.presetExtension;
        return juce::String (preset.folder).isEmpty() ? file : juce::String (preset.folder) + "/" + file;
    }

    // Stops at the first failure and leaves the files already written in place. The processor
    // keeps the settings of the last preset applied.
    bool writeFactoryPresets (EqualizerProcessor& processor, const std::vector<FactoryPreset>& presets,
                              const juce::File& folder, juce::String& error)
    {
        for (const auto& preset : presets)
        {
            if (! applyFactoryPreset (processor, preset, error))
                return false;

            const auto file = folder.getChildFile (factoryPresetPath (processor.product, preset));

            if (const auto written = savePreset (processor, file); ! written)
            {
                error = "cannot write " + file.getFullPathName() + ": " + written.reason;
                return false;
            }
        }

        return true;
    }

    namespace
    {
        // 64-bit FNV-1a of the file's bytes: it only has to tell a user's edit from
        // the file as installed. Empty when there is no file.
        juce::String checksum (const juce::File& file)
        {
            juce::MemoryBlock bytes;

            // A file that exists but cannot be read gives an empty string too, which is why the
            // install also asks target.exists() before it treats a preset as deleted.
            if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
                return {};

            juce::uint64 hash = 0xcbf29ce484222325ull;

            for (size_t i = 0; i < bytes.getSize(); ++i)
                hash = (hash ^ (juce::uint8) bytes[i]) * 0x100000001b3ull;

            // Padded to 16 digits because readRecord cuts each line at fixed columns: a hash of
            // 0x1f is written as fourteen zeros and "1f".
            return juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16);
        }

        // "checksum  relative/path" per line.
        std::map<juce::String, juce::String> readRecord (const juce::File& record)
        {
            std::map<juce::String, juce::String> entries;
            juce::StringArray lines;
            record.readLines (lines);

            // Characters 0 to 15 are the checksum, 16 and 17 the two spaces, and the path starts
            // at 18. Lines of another shape are skipped, and of two lines for one path the later
            // counts.
            for (const auto& line : lines)
                if (line.length() > 18 && line.substring (16, 18) == "  ")
                    entries[line.substring (18)] = line.substring (0, 16);

            return entries;
        }

        FileResult writeRecord (const juce::File& record, const std::map<juce::String, juce::String>& entries)
        {
            juce::String text;

            for (const auto& [path, sum] : entries)
                text << sum << "  " << path << "\n";

            return writeFileAtomically (record, text);
        }

        // What a user may have made: a preset document, or a binary preset of the
        // product. An empty or cut-off file is neither.
        bool isUsersPreset (const ProductInfo& product, const juce::File& file)
        {
            return isPatchDocument (readDocumentFile (file).get()) || ! readBinaryPresetValues (product, file).empty();
        }

        // Holds the record's lock file (flock) while alive, so that two installs at
        // once take turns instead of each reading the record the other rewrites.
        struct RecordLock
        {
            explicit RecordLock (const juce::File& record)
            {
                // The lock has a file of its own beside the record, so it holds however the record
                // itself is rewritten.
                const auto lock = record.getSiblingFile ("." + record.getFileName() + ".lock");

                // Another install may create the folders at the same moment: JUCE's
                // createDirectory then gives up half-way, and without the lock file
                // both runs would go ahead at once.
                createFolders (lock.getParentDirectory());
                // O_CLOEXEC keeps programs started by the host from inheriting the descriptor,
                // which would hold the lock after it is closed here.
                fd = ::open (lock.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);

                // Waits until the other install is done, and starts again when a signal interrupts
                // the wait. If the lock file could not be opened, fd stays -1 and the install goes
                // on without waiting.
                while (fd >= 0 && ::flock (fd, LOCK_EX) != 0 && errno == EINTR) {}
            }

            ~RecordLock()
            {
                // Closing the descriptor releases the lock. The file stays on disk, since removing
                // it could let two runs lock different files of the same name.
                if (fd >= 0)
                    ::close (fd);
            }

            int fd = -1;
        };
    }

    // Decides for each source file by three checksums: the source's, the target's and the recorded
    // one. With A recorded, a target still at A and a source at B, the target is updated to B. A
    // target at C is the user's edit and is kept if it reads as a preset; otherwise it is replaced
    // and reported as repaired.
    InstallReport installFactoryPresets (const ProductInfo& product, const juce::File& from, const juce::File& to,
                                         const juce::File& record, DeletedPresets deleted)
    {
        // Must come before the record is read. Being the first local, it is released last, after
        // the record has been written.
        const RecordLock lock (record);
        InstallReport report;
        const auto recorded = readRecord (record);
        // Starts as a copy, so entries for presets the source folder no longer holds are carried
        // over.
        auto installed = recorded;

        for (const auto& source : from.findChildFiles (juce::File::findFiles, true, "*"))
        {
            const auto path = source.getRelativePathFrom (from).replaceCharacter ('\\', '/');
            const auto target = to.getChildFile (path);
            const auto factory = checksum (source);
            const auto present = checksum (target);
            const auto last = installed.find (path);
            // A file without a record entry counts as changed, so a preset the user put there
            // under a factory name is kept. Testing for the entry first keeps last->second from
            // being read when there is none.
            const bool changedSinceInstalled = present.isNotEmpty() && (last == installed.end() || present != last->second);

            // Recorded once but gone now means the user deleted it. The entry stays, so the next
            // run leaves it out again; a preset without an entry is new and goes on to be added.
            if (present.isEmpty() && last != installed.end() && deleted == DeletedPresets::leaveOut && ! target.exists())
            {
                report.leftOut.add (path);
                continue;
            }

            if (present == factory)
            {
                ++report.unchanged;
                // Recorded even if it had no entry before, so that a later factory version can
                // replace this file without taking it for an edit.
                installed[path] = factory;
                continue;
            }

            if (changedSinceInstalled && isUsersPreset (product, target))
            {
                // The entry keeps the checksum last installed. If it took the edited file's
                // checksum, the next run would see an untouched preset and overwrite the user's
                // work.
                report.kept.add (path);
                continue;
            }

            juce::MemoryBlock bytes;

            // A failure here or in the write below leaves the entry as it was and goes on with the
            // next preset.
            if (! source.loadFileAsData (bytes))
            {
                report.failed.add (path + ": the factory preset cannot be read");
                continue;
            }

            if (const auto written = writeFileAtomically (target, bytes); ! written)
            {
                report.failed.add (path + ": " + written.reason);
                continue;
            }

            // present still describes the target as it was before the write, which tells a new
            // file from a replaced one.
            if (present.isEmpty())
                ++report.added;
            else if (changedSinceInstalled)
                report.repaired.add (path);   // damaged, not the user's work
            else
                ++report.updated;

            installed[path] = factory;
        }

        // Only presets now safely on disk are in the record; a record that stays as
        // it was is not written again (each editor that opens runs this).
        if (installed != recorded || ! record.existsAsFile())
            if (const auto written = writeRecord (record, installed); ! written)
                report.failed.add (record.getFullPathName() + ": " + written.reason);

        return report;
    }

    namespace
    {
        // $XDG_DATA_HOME, then $XDG_DATA_DIRS, each with the default a Linux desktop
        // uses when it is unset (~/.local/share; /usr/local/share:/usr/share).
        juce::Array<juce::File> dataFolders()
        {
            juce::Array<juce::File> folders;
            const auto home = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
            folders.add (home.startsWithChar ('/') ? juce::File (home) : juce::File ("~/.local/share"));

            auto dirs = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_DIRS", {});

            if (dirs.trim().isEmpty())
                dirs = "/usr/local/share:/usr/share";

            // The order of the list is the order of search. Relative entries are dropped, as they
            // would depend on the host's working directory: "/opt/share:share" adds only
            // /opt/share.
            for (const auto& dir : juce::StringArray::fromTokens (dirs, ":", {}))
                if (dir.startsWithChar ('/'))
                    folders.add (juce::File (dir));

            return folders;
        }

        // The first match wins, so the user's own data folder goes before the system's. An entry
        // of the wrong kind, such as a file where a folder is wanted, is passed over; File() means
        // nothing was found.
        juce::File firstInDataFolders (const juce::String& relativePath, bool folder)
        {
            for (const auto& dataFolder : dataFolders())
                if (const auto f = dataFolder.getChildFile (relativePath); folder ? f.isDirectory() : f.existsAsFile())
                    return f;

            return {};
        }
    }

    juce::File sharedFactoryPresets (const ProductInfo& product)
    {
        // Only the maker's part is put in lower case. The product name keeps its own, which
        // matters to Linux file names.
        return firstInDataFolders (juce::String (product.files.makerFolder).toLowerCase() + "/presets/" + product.productName, true);
    }

    juce::File sharedUserManual (const ProductInfo& product)
    {
        return firstInDataFolders (juce::String ("doc/orvo-q/") + product.files.manualName, false);
    }

    InstallReport installSharedFactoryPresets (const ProductInfo& product)
    {
        const auto shared = sharedFactoryPresets (product);

        // Without a shared folder nothing is touched: no lock file, no record, and an empty
        // report.
        if (shared == juce::File())
            return {};

        return installFactoryPresets (product, shared, presetFolder (product), factoryRecord (product), DeletedPresets::leaveOut);
    }

    // One record per product, kept in the user's application data folder. If this path changed,
    // installs would lose their memory: deleted presets would come back, and untouched older ones
    // would pass for edits and no longer be updated.
    juce::File factoryRecord (const ProductInfo& product)
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile (product.files.makerFolder)
            .getChildFile (juce::String (product.productName) + " factory presets.txt");
    }
}
