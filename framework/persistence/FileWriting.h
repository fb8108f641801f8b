#pragma once

#include <juce_core/juce_core.h>

// The one way the products and their tools write a file: the whole file or nothing.
// The bytes go to a hidden temporary file beside the target (".Name.to3p.orvo-tmp-…",
// which no listing shows and no preset pattern matches), every write is checked,
// the data reaches the disk (fsync) and only then is the temporary file renamed
// over the target, keeping the target's permission bits. On any failure the
// temporary file is removed and the target is left as it was.
namespace persistence
{
    // What became of a write or a read: on failure, the reason in words a user reads
    // ("the disk is full", "the folder is read-only", "permission denied", ...).
    struct FileResult
    {
        bool ok = true;
        juce::String reason;

        explicit operator bool() const { return ok; }

        static FileResult success() { return {}; }
        static FileResult failure (juce::String why) { return { false, std::move (why) }; }
    };

    // The steps of a write, for tests that make one of them fail.
    enum class WriteStep { none, open, write, shortWrite, fsync, rename };

    struct WriteFault
    {
        WriteStep step = WriteStep::none;
        int error = 0;   // the errno the failing step reports
    };

    // Writes the bytes as the whole content of target, creating its folder when
    // needed. `fault` makes one step fail as the system would (tests only).
    FileResult writeFileAtomically (const juce::File& target, const void* data, size_t size, WriteFault fault = {});
    FileResult writeFileAtomically (const juce::File& target, const juce::MemoryBlock&, WriteFault fault = {});
    FileResult writeFileAtomically (const juce::File& target, const juce::String& utf8Text, WriteFault fault = {});

    // The reason for an errno value, as FileResult gives it.
    juce::String describeFileError (int error);

    // mkdir -p that another process or thread may race: a folder someone else made
    // meanwhile counts as made. 0, or the errno of the step that failed.
    int createFolders (const juce::File& folder);

    // Whether a file name is one of the writer's temporary files.
    bool isTemporaryFileName (const juce::String& fileName);

    // Removes the writer's temporary files below folder that were left by a process
    // that died while writing (those not touched for a few minutes); the number removed.
    int removeStaleTemporaryFiles (const juce::File& folder);

    // Whether file is a regular file (not a folder, FIFO, device or socket) of at most
    // maxBytes, found without opening it: opening a FIFO waits for a writer for ever.
    bool isRegularFileOfAtMost (const juce::File& file, juce::int64 maxBytes);
}
