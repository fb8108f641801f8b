#include "editor/ExternalOpener.h"

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    bool onPath (const char* program)
    {
        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
            if (folder.isNotEmpty() && ::access ((folder + "/" + program).toRawUTF8(), X_OK) == 0)
                return true;

        return false;
    }

    // Whether the desktop's opener will find a program for this kind of document:
    // the desktop's default for it (xdg-mime), or else a web browser, which xdg-open
    // falls back to for pages and files alike. An opener without xdg-mime beside it
    // is not xdg-utils' own, and is trusted to know.
    bool desktopCanOpen (const juce::String& mimeType)
    {
        if (! onPath ("xdg-mime"))
            return true;

        juce::ChildProcess query;

        if (query.start (juce::StringArray { "xdg-mime", "query", "default", mimeType }, juce::ChildProcess::wantStdOut))
        {
            const auto answer = query.readAllProcessOutput().trim();
            query.waitForProcessToFinish (2000);

            if (answer.isNotEmpty())
                return true;
        }

        if (juce::SystemStats::getEnvironmentVariable ("BROWSER", {}).isNotEmpty())
            return true;

        for (const char* browser : { "x-www-browser", "www-browser", "firefox", "firefox-esr", "chromium", "chromium-browser",
                                     "google-chrome", "epiphany", "konqueror", "falkon", "links2", "elinks", "links", "lynx", "w3m" })
            if (onPath (browser))
                return true;

        return false;
    }

    // A document is only ever opened, never run: JUCE's File::startAsProcess runs a
    // file that has its execute bit set. The shell starts the opener in the
    // background and ends at once, so the host keeps no child to reap; the target
    // is passed as an argument, never as part of the command's text.
    bool openWithDesktop (const juce::String& target, const juce::String& mimeType)
    {
        if (! onPath ("xdg-open") || ! desktopCanOpen (mimeType))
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
    const auto type = file.hasFileExtension ("pdf") ? juce::String ("application/pdf")
                                                    : juce::String ("application/octet-stream");
    return openWithDesktop (file.getFullPathName(), type);
}

bool ExternalOpener::openWebPage (const juce::URL& url)
{
    return openWithDesktop (url.toString (true), "x-scheme-handler/" + url.getScheme());
}

ExternalOpener& ExternalOpener::system()
{
    static ExternalOpener opener;
    return opener;
}
