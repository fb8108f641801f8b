#include "presets/PresetTree.h"

#include "persistence/ConfinedPath.h"
#include "persistence/FileWriting.h"

#include <dirent.h>
#include <limits>

namespace
{
    struct Entry
    {
        juce::File file;
        juce::String name;
        bool isLink;
    };

    // One listing of a folder: the visible subfolders and the files matching the
    // pattern, each sorted by name. The entry types come with the listing itself, so
    // a large library costs one system call per folder rather than several per file.
    void listFolder (const juce::File& folder, const juce::String& wildcard,
                     std::vector<Entry>& folders, std::vector<Entry>& files)
    {
        const bool ignoreCase = ! juce::File::areFileNamesCaseSensitive();
        const auto path = folder.getFullPathName();

        if (auto* dir = opendir (path.toRawUTF8()))
        {
            while (auto* e = readdir (dir))
            {
                const auto name = juce::String (juce::CharPointer_UTF8 (e->d_name));

                if (name.startsWithChar ('.'))
                    continue;

                // Joined as text: File::getChildFile would read "~Draft" as a home folder.
                const juce::File file (path + "/" + name);
                const bool isLink = e->d_type == DT_LNK;
                bool isFolder = e->d_type == DT_DIR;

                if (isLink || e->d_type == DT_UNKNOWN)
                    isFolder = file.isDirectory();

                if (isFolder)
                    folders.push_back ({ file, name, isLink });
                // Regular files only: a FIFO, device or socket named like a preset is
                // never offered, since opening one can wait for ever.
                else if (name.matchesWildcard (wildcard, ignoreCase)
                         && (e->d_type == DT_REG || ((isLink || e->d_type == DT_UNKNOWN) && persistence::isRegularFileOfAtMost (file, std::numeric_limits<juce::int64>::max()))))
                    files.push_back ({ file, name, isLink });
            }

            closedir (dir);
        }

        for (auto* list : { &folders, &files })
            std::sort (list->begin(), list->end(), [] (const Entry& a, const Entry& b)
            {
                return a.name.compareNatural (b.name, false) < 0;
            });
    }

    struct Walk
    {
        PresetTree& tree;
        const juce::File realRoot;
        const juce::String wildcard;
        const bool includeSubfolders;
        const juce::File selected;

        // Where an entry really lies: only links need the system to resolve them.
        static juce::File realPathOf (const Entry& entry, const juce::File& realFolder)
        {
            return entry.isLink ? persistence::realPath (entry.file)
                                : juce::File (realFolder.getFullPathName() + "/" + entry.name);
        }

        void list (const juce::File& folder, const juce::File& realFolder, PresetTree::Folder& menu, int depth)
        {
            std::vector<Entry> folders, files;
            listFolder (folder, wildcard, folders, files);

            if (includeSubfolders && depth < PresetTree::maxDepth)
            {
                for (const auto& sub : folders)
                {
                    // A link may lead anywhere: only into the root folder, and never
                    // back up the path that led here.
                    const auto realSub = realPathOf (sub, realFolder);

                    if (! realSub.isAChildOf (realRoot) || realFolder.isAChildOf (realSub) || realSub == realFolder)
                        continue;

                    PresetTree::Folder child { sub.name, {}, {} };
                    list (sub.file, realSub, child, depth + 1);
                    menu.subfolders.push_back (std::move (child));
                }
            }

            for (const auto& entry : files)
            {
                if (entry.isLink && ! persistence::realPath (entry.file).isAChildOf (realRoot))
                    continue;

                tree.itemFiles.push_back (entry.file);
                const int number = tree.numItems();
                menu.items.push_back (number);

                if (entry.file == selected)
                    tree.selectedItem = number;
            }
        }
    };
}

PresetTree PresetTree::scan (const juce::File& root, const juce::String& wildcard, bool includeSubfolders,
                             const juce::File& selected)
{
    PresetTree tree;
    tree.root.name = root.getFileName();

    if (! root.isDirectory())
        return tree;

    const auto realRoot = persistence::realPath (root);
    Walk { tree, realRoot, wildcard.isEmpty() ? juce::String ("*") : wildcard, includeSubfolders, selected }
        .list (root, realRoot, tree.root, 0);
    return tree;
}
