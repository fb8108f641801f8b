#include "editor/ExternalOpener.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    // A document is only ever opened, never run: JUCE's File::startAsProcess runs a
    // file that has its execute bit set. The shell starts the opener in the
    // background and ends at once, so the host keeps no child to reap; the target
    // is passed as an argument, never as part of the command's text.
    void openWithDesktop (const juce::String& target)
    {
        const char* const argv[] = { "/bin/sh", "-c", "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &", "sh",
                                     target.toRawUTF8(), nullptr };
        pid_t pid = 0;

        if (posix_spawn (&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*> (argv), environ) == 0)
        {
            int status = 0;
            waitpid (pid, &status, 0);
        }
    }
}

void ExternalOpener::openFile (const juce::File& file)
{
    openWithDesktop (file.getFullPathName());
}

void ExternalOpener::openWebPage (const juce::URL& url)
{
    openWithDesktop (url.toString (true));
}

ExternalOpener& ExternalOpener::system()
{
    static ExternalOpener opener;
    return opener;
}
