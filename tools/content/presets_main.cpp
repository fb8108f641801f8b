// Brings the factory presets back into the user's preset folders from the copy
// that the package (/usr/share/tirsal/presets) or a home install
// (~/.local/share/tirsal/presets) keeps:
//
//   orvo-presets restore [ORVO-Q3|ORVO-Q7]
//
// Missing factory presets are written again and those still as installed are
// updated; a preset the user changed, or one of the user's own with a factory
// preset's name, is kept as it is. Exit status 1 when anything could not be
// written or no factory presets are to be found, 2 for a wrong command.
#include "InstallSummary.h"
#include "orvo-q3/Orvo_q3Parameters.h"
#include "orvo-q7/Orvo_q7Parameters.h"
#include "persistence/FileWriting.h"
#include "persistence/PresetLibrary.h"

#include <iostream>

int main (int argc, char** argv)
{
    const juce::String command (argc > 1 ? argv[1] : ""), only (argc > 2 ? argv[2] : "");

    if (command == "--help" || command == "-h")
    {
        std::cout << "usage: orvo-presets restore [ORVO-Q3|ORVO-Q7]\n"
                     "  copies missing factory presets back into your preset folders; your own files stay\n";
        return 0;
    }

    if (command != "restore" || argc > 3 || (only.isNotEmpty() && only != "ORVO-Q3" && only != "ORVO-Q7"))
    {
        std::cerr << "usage: orvo-presets restore [ORVO-Q3|ORVO-Q7]\n";
        return 2;
    }

    int failures = 0;

    for (const auto* info : { &orvo_q3::productInfo(), &orvo_q7::productInfo() })
    {
        if (only.isNotEmpty() && only != info->productName)
            continue;

        const auto shared = persistence::sharedFactoryPresets (*info);

        if (shared == juce::File())
        {
            std::cerr << "orvo-presets: no factory presets of " << info->productName
                      << " found (looked for tirsal/presets/" << info->productName
                      << " in ~/.local/share, /usr/local/share and /usr/share); install the package or run the source install\n";
            ++failures;
            continue;
        }

        const auto target = persistence::presetFolder (*info);
        persistence::removeStaleTemporaryFiles (target);
        const auto report = persistence::installFactoryPresets (*info, shared, target, persistence::factoryRecord (*info));
        failures += printInstallSummary (*info, target, report, "orvo-presets");
    }

    return failures > 0 ? 1 : 0;
}
