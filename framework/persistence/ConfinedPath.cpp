/*
 * Works out where a path really leads and refuses the ones that leave a given folder.
 * fileInsideFolder joins a typed or stored path to its folder as text, and liesInside then
 * compares the real paths of both. realPath supplies these by letting the system resolve the part
 * that exists and appending the rest. A refusal is an empty File at each stage, so callers must
 * test for it.
 */
#include "persistence/ConfinedPath.h"

#include <climits>
#include <cstdlib>

namespace persistence
{
    namespace
    {
        // "/a/./b/../c" as "/a/c"; ".." above the root stays at the root.
        juce::String withoutDotParts (const juce::String& absolutePath)
        {
            juce::StringArray parts;

            for (const auto& part : juce::StringArray::fromTokens (absolutePath, "/", {}))
            {
                // At the root the array is empty and the index is -1, which StringArray::remove
                // ignores.
                if (part == "..")
                    parts.remove (parts.size() - 1);
                else if (part.isNotEmpty() && part != ".")
                    parts.add (part);
            }

            return "/" + parts.joinIntoString ("/");
        }
    }

    juce::File realPath (const juce::File& file)
    {
        auto existing = juce::File (withoutDotParts (file.getFullPathName()));
        juce::StringArray rest;

        // The system call below fails on a path that does not exist, so missing parts are set
        // aside. If only /a exists, /a/x/y.txt leaves "x" and "y.txt" in rest, in that order.
        while (! existing.exists() && existing.getParentDirectory() != existing)
        {
            rest.insert (0, existing.getFileName());
            existing = existing.getParentDirectory();
        }

        char resolved[PATH_MAX];

        if (::realpath (existing.getFullPathName().toRawUTF8(), resolved) == nullptr)
            return {};

        auto result = juce::String (juce::CharPointer_UTF8 (resolved));

        for (const auto& part : rest)
            result << "/" << part;

        return juce::File (withoutDotParts (result));
    }

    bool liesInside (const juce::File& folder, const juce::File& file)
    {
        if (folder == juce::File() || file == juce::File())
            return false;

        const auto realFolder = realPath (folder), realFile = realPath (file);
        return realFolder != juce::File() && realFile.isAChildOf (realFolder);
    }

    juce::File fileInsideFolder (const juce::File& folder, const juce::String& path)
    {
        const auto exact = path.replaceCharacter ('\\', '/');

        if (exact.trim().isEmpty() || folder == juce::File())
            return {};

        // Joined as text: File::getChildFile would read "~" as the home folder.
        const auto join = [&folder] (const juce::String& p)
        {
            return juce::File (p.startsWithChar ('/') ? withoutDotParts (p)
                                                      : withoutDotParts (folder.getFullPathName() + "/" + p));
        };

        // A name may begin or end with spaces; a path that only carries stray
        // whitespace around an existing file still finds it.
        auto file = join (exact);

        if (! file.exists() && exact.trim() != exact && join (exact.trim()).exists())
            file = join (exact.trim());

        // The joined path is returned, with its links unresolved; the real path serves only for
        // the test.
        return liesInside (folder, file) ? file : juce::File();
    }
}
