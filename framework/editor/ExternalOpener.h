#pragma once

#include <juce_core/juce_core.h>

// Opens a document with its default application and a web page in the default
// browser, both through the desktop's opener (xdg-open). The editor goes through
// this seam so tests can see what would open.
class ExternalOpener
{
public:
    virtual ~ExternalOpener() = default;

    // False when nothing on this system can open it: the desktop's opener (xdg-open)
    // is not installed, or the desktop has no program for that kind of document
    // and no web browser. Otherwise the opening goes on in the background.
    virtual bool openFile (const juce::File& file);
    virtual bool openWebPage (const juce::URL& url);

    // The one that asks the system.
    static ExternalOpener& system();
};
