#include "editor/ExternalOpener.h"

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    bool hasDesktopOpener()
    {
        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
            if (folder.isNotEmpty() && ::access ((folder + "/xdg-open").toRawUTF8(), X_OK) == 0)
                return true;

        return false;
    }

    // A document is only ever opened, never run: JUCE's File::startAsProcess runs a
    // file that has its execute bit set. The shell starts the opener in the
    // background and ends at once, so the host keeps no child to reap; the target
    // is passed as an argument, never as part of the command's text.
    bool openWithDesktop (const juce::String& target)
    {
        if (! hasDesktopOpener())
            return false;

        const char* const argv[] = { "/bin/sh", "-c", "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &", "sh",
                                     target.toRawUTF8(), nullptr };
        pid_t pid = 0;

        if (posix_spawn (&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*> (argv), environ) != 0)
            return false;

        int status = 0;
        waitpid (pid, &status, 0);
        return true;
    }
}

bool ExternalOpener::openFile (const juce::File& file)
{
    return openWithDesktop (file.getFullPathName());
}

bool ExternalOpener::openWebPage (const juce::URL& url)
{
    return openWithDesktop (url.toString (true));
}

ExternalOpener& ExternalOpener::system()
{
    static ExternalOpener opener;
    return opener;
}
