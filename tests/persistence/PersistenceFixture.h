#pragma once

#include <gtest/gtest.h>

#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q7/Orvo_q7AudioProcessor.h"
#include "persistence/DocumentText.h"
#include "persistence/LegacyFormats.h"
#include "persistence/NumberText.h"
#include "persistence/PatchDocument.h"
#include "persistence/PresetLibrary.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Both products, for tests that run on each.
struct TestedProduct
{
    const char* name;
    std::function<std::unique_ptr<EqualizerProcessor>()> create;
};

inline std::vector<TestedProduct> bothProducts()
{
    return { { "ORVO-Q3", [] { return std::unique_ptr<EqualizerProcessor> (new Orvo_q3AudioProcessor()); } },
             { "ORVO-Q7", [] { return std::unique_ptr<EqualizerProcessor> (new Orvo_q7AudioProcessor()); } } };
}

inline int indexOf (const EqualizerProcessor& processor, const char* name)
{
    for (int i = 0; i < processor.product.numParameters(); ++i)
        if (juce::String (processor.product.parameters[(size_t) i].name) == name)
            return i;

    ADD_FAILURE() << "no parameter " << name;
    return 0;
}

inline juce::MemoryBlock stateOf (EqualizerProcessor& processor, bool currentProgramOnly = false)
{
    juce::MemoryBlock block;

    if (currentProgramOnly)
        processor.getCurrentProgramStateInformation (block);
    else
        processor.getStateInformation (block);

    return block;
}

inline std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto document = persistence::parseDocument (text);
    EXPECT_NE (document, nullptr) << text;
    return document;
}

// A copy of every program of a processor, to compare whole states.
struct ProgramsSnapshot
{
    struct Program
    {
        int active;
        juce::String paths[2];
        std::vector<float> values[2];

        bool operator== (const Program& o) const
        {
            return active == o.active && paths[0] == o.paths[0] && paths[1] == o.paths[1]
                && values[0] == o.values[0] && values[1] == o.values[1];
        }
    };

    explicit ProgramsSnapshot (const EqualizerProcessor& processor)
    {
        for (int p = 0; p < EqualizerProcessor::numPrograms; ++p)
        {
            const auto& slot = processor.program (p);
            Program copy { slot.activeChannel.load(), {}, {} };

            for (int c = 0; c < 2; ++c)
            {
                copy.paths[c] = slot.presetPath (c);

                for (int i = 0; i < slot.size(); ++i)
                    copy.values[c].push_back (slot.value (c, i));
            }

            programs.push_back (copy);
        }
    }

    bool operator== (const ProgramsSnapshot& o) const { return programs == o.programs; }

    std::vector<Program> programs;
};

// Points HOME (and with it the user's documents folder) at a fresh temporary
// folder for the life of the object, so no test touches the real one.
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("orvo-home-" + juce::String (juce::Random().nextInt64()), "", false))
    {
        folder.createDirectory();

        if (const char* home = std::getenv ("HOME"))
            previous = home;

        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);

        // The user's own config folder, when the environment names one, is no test's.
        if (const char* config = std::getenv ("XDG_CONFIG_HOME"))
            previousConfig = config;

        unsetenv ("XDG_CONFIG_HOME");

        // Nor is content installed for every user (a package's factory presets and
        // manual): the data folders lie inside the temporary home too.
        for (auto& [name, value] : shared)
            if (const char* v = std::getenv (name))
                value = v;

        setenv ("XDG_DATA_HOME", folder.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_DIRS", folder.getChildFile ("system-share").getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previous.isNotEmpty())
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        if (previousConfig.isNotEmpty())
            setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);

        for (auto& [name, value] : shared)
            if (value.isNotEmpty())
                setenv (name, value.toRawUTF8(), 1);
            else
                unsetenv (name);

        folder.deleteRecursively();
    }

    const juce::File folder;

    // The folder a package's content for every user lies in, as the data folders see it.
    juce::File systemShare() const  { return folder.getChildFile ("system-share"); }

private:
    juce::String previous, previousConfig;
    std::pair<const char*, juce::String> shared[2] { { "XDG_DATA_HOME", {} }, { "XDG_DATA_DIRS", {} } };
};

// Little-endian byte images of the binary formats of earlier versions.
struct LegacyBytes
{
    std::vector<juce::uint8> bytes;

    explicit LegacyBytes (size_t size) : bytes (size, 0) {}

    void int16 (size_t offset, int v)
    {
        bytes[offset] = (juce::uint8) (v & 0xff);
        bytes[offset + 1] = (juce::uint8) ((v >> 8) & 0xff);
    }

    void int32 (size_t offset, juce::uint32 v)
    {
        for (size_t b = 0; b < 4; ++b)
            bytes[offset + b] = (juce::uint8) ((v >> (8 * b)) & 0xff);
    }

    void float32 (size_t offset, float v)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &v, sizeof (bits));
        int32 (offset, bits);
    }

    void text (size_t offset, const char* s)
    {
        std::memcpy (bytes.data() + offset, s, std::strlen (s));
    }

    const void* data() const  { return bytes.data(); }
    int size() const          { return (int) bytes.size(); }
};

// A legacy binary preset: magic, version, an unread header, the values.
inline LegacyBytes legacyPreset (const EqualizerProcessor& processor, const std::vector<float>& values, int version = 1)
{
    LegacyBytes preset ((size_t) processor.product.files.legacyBlockSize);
    preset.text (0, processor.product.files.legacyPresetMagic);
    preset.int16 (6, version);

    for (size_t i = 0; i < values.size(); ++i)
        preset.float32 (36 + 4 * i, values[i]);

    return preset;
}

// One program record of the legacy program and bank chunks.
inline void writeLegacyRecord (LegacyBytes& chunk, size_t offset, const EqualizerProcessor& processor, int tag,
                               int activeChannel, const char* pathA, const char* pathB,
                               const std::vector<float>& valuesA, const std::vector<float>& valuesB)
{
    const size_t block = (size_t) processor.product.files.legacyBlockSize;
    chunk.int16 (offset, tag);
    chunk.int32 (offset + 4, (juce::uint32) activeChannel);
    chunk.text (offset + 8, pathA);
    chunk.text (offset + 268, pathB);

    for (size_t i = 0; i < valuesA.size(); ++i)
        chunk.float32 (offset + 528 + 36 + 4 * i, valuesA[i]);

    for (size_t i = 0; i < valuesB.size(); ++i)
        chunk.float32 (offset + 528 + block + 36 + 4 * i, valuesB[i]);
}

inline bool writeBytes (const juce::File& file, const void* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    return file.replaceWithData (data, size);
}

// A small tmpfs of our own, where the test may mount one (root, a mount namespace
// that allows it): a disk that really fills up, and a folder that is really
// read-only. Unmounted when done.
struct SmallDisk
{
    explicit SmallDisk (const juce::File& where, const char* size = "size=64k") : folder (where), options (size)
    {
        folder.createDirectory();
        mounted = ::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, options) == 0;
    }

    ~SmallDisk()
    {
        if (mounted)
            ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    bool makeReadOnly()
    {
        return ::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", MS_REMOUNT | MS_RDONLY, options) == 0;
    }

    // Takes the space that is left, but for `spare` bytes.
    void fillUp (const juce::File& filler, size_t spare)
    {
        const int fd = ::open (filler.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const char block[512] = {};

        while (fd >= 0 && ::write (fd, block, sizeof (block)) == (ssize_t) sizeof (block)) {}

        if (fd >= 0)
        {
            [[maybe_unused]] const int cut = ::ftruncate (fd, juce::jmax ((off_t) 0, (off_t) filler.getSize() - (off_t) spare));
            ::close (fd);
        }
    }

    juce::File folder;
    const char* options;
    bool mounted = false;
};

