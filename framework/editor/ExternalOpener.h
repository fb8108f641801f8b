#pragma once

#include <juce_core/juce_core.h>

// Opens a document with its default application and a web page in the default
// browser, both through the desktop's opener (xdg-open). The editor goes through
// this seam so tests can see what would open.
class ExternalOpener
{
public:
    virtual ~ExternalOpener() = default;

    virtual void openFile (const juce::File& file);
    virtual void openWebPage (const juce::URL& url);

    // The one that asks the system.
    static ExternalOpener& system();
};
