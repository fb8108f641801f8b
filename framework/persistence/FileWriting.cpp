/*
 * Puts a file on disk so that its target holds either the old content or the whole new content.
 * Data passes through a temporary file in the target's own folder, which is filled, synced, closed
 * and then renamed over the target; failures up to the rename end in its removal and a reason in
 * words. The byte, block and text variants share this one path, and folder creation comes first in
 * it. The system calls report through errno, and an injected fault sets errno the same way, so
 * both take the same failure branches. Leftovers of interrupted writes are recognised by the name
 * prefix and cleared by age.
 */
#include "persistence/FileWriting.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace persistence
{
    namespace
    {
        constexpr const char* temporaryPrefix = ".orvo-tmp-";

        // Beside the target, hidden, and unique to this process and call. The target's
        // name is kept short enough that the whole name stays within the system's limit.
        juce::File temporaryFileFor (const juce::File& target)
        {
            // Atomic because several threads may write at once and share this counter.
            static std::atomic<juce::uint32> counter { 0 };
            const auto tag = juce::String::toHexString ((juce::int64) ::getpid()) + "-"
                           + juce::String::toHexString ((juce::int64) (counter++ ^ (juce::uint32) juce::Random::getSystemRandom().nextInt()));
            return target.getParentDirectory().getChildFile (temporaryPrefix + tag + "-" + target.getFileName().substring (0, 120));
        }

        // One system call, or the fault a test asked for in its place.
        bool faultAt (WriteStep step, const WriteFault& fault)
        {
            // The default fault has step none, which no caller asks about, so a normal write never
            // gets past this test.
            if (fault.step != step)
                return false;

            errno = fault.error;
            return true;
        }

        // Writes everything or reports why not; a write that makes no progress means
        // there is no room left.
        int writeAll (int fd, const char* bytes, size_t size, const WriteFault& fault)
        {
            // With shortWrite, the first round writes half and the next reports no progress: of 10
            // bytes, 5 reach the file, then n is 0 and the result is ENOSPC.
            bool shortened = false;

            for (size_t done = 0; done < size;)
            {
                ssize_t n;

                if (faultAt (WriteStep::write, fault))
                    n = -1;
                else if (fault.step == WriteStep::shortWrite)
                {
                    n = shortened ? 0 : ::write (fd, bytes + done, juce::jmax ((size_t) 1, (size - done) / 2));
                    shortened = true;
                }
                else
                    n = ::write (fd, bytes + done, size - done);

                // A signal interrupted the call before it wrote a byte, so the same offset is
                // tried again.
                if (n < 0 && errno == EINTR)
                    continue;

                if (n < 0)
                    return errno;

                if (n == 0)
                    return ENOSPC;

                // The system may take fewer bytes than offered; the next round goes on from here.
                // A size of 0 never enters the loop and counts as success.
                done += (size_t) n;
            }

            return 0;
        }
    }

    juce::String describeFileError (int error)
    {
        switch (error)
        {
            case ENOSPC:       return "the disk is full";
            case EDQUOT:       return "the disk quota is used up";
            case EROFS:        return "the folder is read-only";
            case EACCES:
            case EPERM:        return "permission denied";
            case ENOENT:       return "the folder does not exist";
            case ENOTDIR:      return "a file stands where a folder should be";
            case EISDIR:       return "a folder of that name is in the way";
            case ENAMETOOLONG: return "the name is too long";
            case EIO:          return "the disk reported an input/output error";
            default:           return juce::String (std::strerror (error)).toLowerCase();
        }
    }

    int createFolders (const juce::File& folder)
    {
        // One look at what stands there: asking "a folder?" and then "anything?"
        // takes a folder made between the two questions for a file.
        const auto path = folder.getFullPathName();
        struct stat info {};

        // stat follows symbolic links, so a link to a folder counts as a folder.
        if (::stat (path.toRawUTF8(), &info) == 0)
            return S_ISDIR (info.st_mode) ? 0 : ENOTDIR;

        const auto parent = folder.getParentDirectory();

        // A root folder is its own parent, which ends the recursion. For /a/b/c with only /a
        // present, the inner call makes b before this one makes c.
        if (parent != folder)
            if (const int error = createFolders (parent))
                return error;

        if (::mkdir (path.toRawUTF8(), 0777) == 0)
            return 0;

        // Kept before the stat below can overwrite errno. EEXIST is no failure when what appeared
        // in the meantime is a folder.
        const int error = errno;
        return error == EEXIST && ::stat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode) ? 0 : error;
    }

    FileResult writeFileAtomically (const juce::File& target, const void* data, size_t size, WriteFault fault)
    {
        if (target == juce::File())
            return FileResult::failure ("no file was named");

        const auto folder = target.getParentDirectory();

        if (const int error = createFolders (folder))
            return FileResult::failure (describeFileError (error));

        struct stat existing {};
        const bool replacing = ::stat (target.getFullPathName().toRawUTF8(), &existing) == 0;

        // Renaming would put a plain file in place of a FIFO or device, so anything but a regular
        // file is refused before the temporary file exists.
        if (replacing && ! S_ISREG (existing.st_mode))
            return FileResult::failure (describeFileError (S_ISDIR (existing.st_mode) ? EISDIR : EEXIST));

        const auto temporary = temporaryFileFor (target);
        const auto temporaryPath = temporary.getFullPathName();
        // O_EXCL makes a name that is already taken an error, so another writer's file is never
        // opened. For a new target, the mode 0666 less the process's umask is what the finished
        // file keeps.
        int fd = faultAt (WriteStep::open, fault) ? -1 : ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (fd < 0)
            return FileResult::failure (describeFileError (errno));

        // The error arrives as an argument, read from errno before close and unlink can change it.
        // From here on every failure up to the rename must leave through this, or the temporary
        // file stays behind.
        const auto fail = [&] (int error)
        {
            if (fd >= 0)
                ::close (fd);

            ::unlink (temporaryPath.toRawUTF8());
            return FileResult::failure (describeFileError (error));
        };

        // The replaced file's owner and permission bits stay; only root may give a
        // file away, and anyone else writes over their own files.
        if (replacing)
        {
            // Ownership goes before the mode, because changing the owner can clear the set-user-ID
            // and set-group-ID bits that fchmod then puts back. A refusal is not an error.
            [[maybe_unused]] const int owned = ::fchown (fd, existing.st_uid, existing.st_gid);

            if (::fchmod (fd, existing.st_mode & 07777) != 0)
                return fail (errno);
        }

        if (const int error = writeAll (fd, static_cast<const char*> (data), size, fault))
            return fail (error);

        // The data must be on disk before the rename; otherwise a crash could leave the target's
        // name on a file with missing content.
        if (faultAt (WriteStep::fsync, fault) || ::fsync (fd) != 0)
            return fail (errno);

        const int closed = ::close (fd);
        // The descriptor is given up whatever close returned, so fail must not close it again: its
        // number may already belong to a file opened by another thread.
        fd = -1;

        if (closed != 0)
            return fail (errno);

        // Both names lie in the same folder, so the rename replaces the target in one step, and a
        // reader finds the old file or the new one.
        if (faultAt (WriteStep::rename, fault) || ::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
            return fail (errno);

        // The new name reaches the disk with the folder.
        const int folderFd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        // The target is already replaced at this point, so a folder that cannot be opened or
        // synced does not turn the result into a failure.
        if (folderFd >= 0)
        {
            ::fsync (folderFd);
            ::close (folderFd);
        }

        return FileResult::success();
    }

    FileResult writeFileAtomically (const juce::File& target, const juce::MemoryBlock& bytes, WriteFault fault)
    {
        return writeFileAtomically (target, bytes.getData(), bytes.getSize(), fault);
    }

    FileResult writeFileAtomically (const juce::File& target, const juce::String& utf8Text, WriteFault fault)
    {
        // The byte count leaves out the terminating null, so none ends up in the file.
        return writeFileAtomically (target, utf8Text.toRawUTF8(), utf8Text.getNumBytesAsUTF8(), fault);
    }

    bool isTemporaryFileName (const juce::String& fileName)
    {
        return fileName.startsWith (temporaryPrefix);
    }

    int removeStaleTemporaryFiles (const juce::File& folder)
    {
        // A file another instance is writing right now is younger than this.
        const auto staleBefore = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (10);
        int removed = 0;

        // Searches subfolders too but does not follow links, which could lead out of the folder.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, juce::String (temporaryPrefix) + "*",
                                                                juce::File::findFiles, juce::File::FollowSymlinks::no))
        {
            const auto file = entry.getFile();

            // The deletion comes last in the chain, so only files really removed are counted.
            if (isTemporaryFileName (file.getFileName()) && entry.getModificationTime() < staleBefore && file.deleteFile())
                ++removed;
        }

        return removed;
    }

    bool isRegularFileOfAtMost (const juce::File& file, juce::int64 maxBytes)
    {
        struct stat info {};
        // The size limit is inclusive: a file of exactly maxBytes passes.
        return file != juce::File() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode)
            && (juce::int64) info.st_size <= maxBytes;
    }
}
