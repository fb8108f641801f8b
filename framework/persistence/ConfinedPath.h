#pragma once

#include <juce_core/juce_core.h>

// Paths that arrive from outside (host projects, documents, typed names, a file
// browser) are only ever used inside the folder they belong to. Containment is
// decided on real paths: "." and ".." resolved, and symbolic links followed for
// every part of the path that exists.
namespace persistence
{
    // The real path of a file that may not exist yet: its deepest existing folder
    // resolved by the system, the rest appended as written (without "." and "..").
    juce::File realPath (const juce::File&);

    // Whether the file lies strictly inside the folder once both are resolved.
    bool liesInside (const juce::File& folder, const juce::File& file);

    // The file a path names inside a folder: a relative path (either separator) is
    // taken from the folder, an absolute one as it is. File() when the result does
    // not lie inside the folder.
    juce::File fileInsideFolder (const juce::File& folder, const juce::String& path);
}
