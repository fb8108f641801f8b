// Reading a preset library into the menu: the tree is read again each time the
// menu opens and each time a preset is selected, so it has to stay well under a
// frame (16 ms) for a large library.
#include <benchmark/benchmark.h>

#include "presets/PresetTree.h"

namespace
{
    // 1,000 presets in 50 folders (two levels deep), with a few other files between them.
    struct Library
    {
        Library()
        {
            root.createDirectory();

            for (int f = 0; f < 50; ++f)
            {
                const auto folder = root.getChildFile ("Group " + juce::String (f / 10))
                                        .getChildFile ("Folder " + juce::String (f));
                folder.createDirectory();

                for (int p = 0; p < 20; ++p)
                    folder.getChildFile ("Preset " + juce::String (p) + ".to3p").replaceWithText ("x");

                folder.getChildFile ("notes.txt").replaceWithText ("x");
            }
        }

        ~Library() { root.deleteRecursively(); }

        const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("orvo-preset-library", "", false);
    };

    void presetTreeScan (benchmark::State& state)
    {
        static Library library;
        const auto selected = library.root.getChildFile ("Group 4/Folder 49/Preset 19.to3p");
        int items = 0;

        for (auto _ : state)
        {
            const auto tree = PresetTree::scan (library.root, "*.to3p", true, selected);
            items = tree.numItems();
            benchmark::DoNotOptimize (tree.selectedItem);
        }

        state.counters["presets"] = items;
    }
}

BENCHMARK (presetTreeScan)->Unit (benchmark::kMillisecond);
