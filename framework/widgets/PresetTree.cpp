/*
 * Walks a preset folder into a tree of menus and, beside it, a flat list of the files found. A
 * folder's subfolders are walked before its own files, and one running count numbers the items
 * across the whole tree, so changing the order of the walk or the sort renumbers them.
 */
#include "widgets/PresetTree.h"

#include "persistence/ConfinedPath.h"

namespace
{
    juce::Array<juce::File> sortedChildren (const juce::File& folder, int what, const juce::String& wildcard)
    {
        auto children = folder.findChildFiles (what | juce::File::ignoreHiddenFiles, false, wildcard);

        std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
        {
            // Natural order ignores case and puts "Bass 2" before "Bass 10".
            return a.getFileName().compareNatural (b.getFileName(), false) < 0;
        });

        return children;
    }

    struct Walk
    {
        PresetTree& tree;
        const juce::File realRoot;
        const juce::String wildcard;
        const bool includeSubfolders;
        const juce::File selected;

        void list (const juce::File& folder, const juce::File& realFolder, PresetTree::Folder& menu, int depth)
        {
            // Two sibling folders that link to each other pass the link test below; the depth
            // limit is what ends that walk.
            if (includeSubfolders && depth < PresetTree::maxDepth)
            {
                for (const auto& sub : sortedChildren (folder, juce::File::findDirectories, "*"))
                {
                    // A link may lead anywhere: only into the root folder, and never
                    // back up the path that led here.
                    const auto realSub = persistence::realPath (sub);

                    // From the real folder root/a/b, a link to root/a is skipped as a parent,
                    // while one to root/c is followed.
                    if (! realSub.isAChildOf (realRoot) || realFolder.isAChildOf (realSub) || realSub == realFolder)
                        continue;

                    PresetTree::Folder child { sub.getFileName(), {}, {} };
                    list (sub, realSub, child, depth + 1);
                    menu.subfolders.push_back (std::move (child));
                }
            }

            for (const auto& file : sortedChildren (folder, juce::File::findFiles, wildcard))
            {
                if (! persistence::realPath (file).isAChildOf (realRoot))
                    continue;

                tree.itemFiles.push_back (file);
                // The count is read after the file has been added, so it already includes this
                // file.
                const int number = tree.numItems();
                menu.items.push_back (number);

                if (file == selected)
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

    // A root that is no directory still gives a tree with a name, but without items.
    if (! root.isDirectory())
        return tree;

    const auto realRoot = persistence::realPath (root);
    Walk { tree, realRoot, wildcard.isEmpty() ? juce::String ("*") : wildcard, includeSubfolders, selected }
        .list (root, realRoot, tree.root, 0);
    return tree;
}
