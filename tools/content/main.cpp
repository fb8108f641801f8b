// The content that comes with both products: their factory presets, from their
// tables, and the user manual.
//
//   orvo-content write-presets DIR      writes DIR/ORVO-Q3/... and DIR/ORVO-Q7/... (the build runs this)
//   orvo-content install-presets DIR    installs them into each product's preset folder
//   orvo-content install-manual FILE    copies the manual to where the file menu opens it
//
// Installing presets adds what is missing and updates what is still as it was
// installed, but keeps every file the user changed; it can run any number of times.
// Every file goes through the checked writer: a failure leaves the file as it was,
// both products are still attempted, and the exit status is 1 when anything failed.
#include "InstallSummary.h"
#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q3/Orvo_q3FactoryPresets.h"
#include "orvo-q7/Orvo_q7AudioProcessor.h"
#include "orvo-q7/Orvo_q7FactoryPresets.h"
#include "persistence/FactoryLibrary.h"
#include "persistence/FileWriting.h"
#include "persistence/PresetLibrary.h"

#include <iostream>

namespace
{
    struct Product
    {
        std::unique_ptr<EqualizerProcessor> processor;
        const std::vector<FactoryPreset>& presets;
    };

    int usage()
    {
        std::cerr << "usage: orvo-content write-presets DIR\n"
                     "       orvo-content install-presets DIR\n"
                     "       orvo-content install-manual FILE\n";
        return 2;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
        return usage();

    const juce::String command (argv[1]);
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    juce::ScopedJuceInitialiser_GUI juce;   // the processors' timers need a message manager

    if (command == "install-manual")
    {
        Orvo_q3AudioProcessor processor;
        const auto target = persistence::userManualPath (processor.product);
        juce::MemoryBlock manual;

        if (! folder.existsAsFile() || ! folder.loadFileAsData (manual))
        {
            std::cerr << "orvo-content: cannot read " << folder.getFullPathName() << "\n";
            return 1;
        }

        if (const auto written = persistence::writeFileAtomically (target, manual); ! written)
        {
            std::cerr << "orvo-content: cannot write " << target.getFullPathName() << ": " << written.reason << "\n";
            return 1;
        }

        std::cout << "user manual in " << target.getFullPathName() << "\n";
        return 0;
    }

    Product products[] { { std::make_unique<Orvo_q3AudioProcessor>(), orvo_q3::factoryPresets() },
                         { std::make_unique<Orvo_q7AudioProcessor>(), orvo_q7::factoryPresets() } };

    int failures = 0;

    for (auto& product : products)
    {
        const auto& info = product.processor->product;
        const auto productFolder = folder.getChildFile (info.productName);

        if (command == "write-presets")
        {
            juce::String error;
            productFolder.deleteRecursively();

            if (! persistence::writeFactoryPresets (*product.processor, product.presets, productFolder, error))
            {
                std::cerr << "orvo-content: " << info.productName << ": " << error << "\n";
                return 1;
            }
        }
        else if (command == "install-presets")
        {
            if (! productFolder.isDirectory())
            {
                std::cerr << "orvo-content: no presets in " << productFolder.getFullPathName()
                          << " (build the project first)\n";
                ++failures;
                continue;
            }

            const auto target = persistence::presetFolder (info);
            persistence::removeStaleTemporaryFiles (target);
            const auto report = persistence::installFactoryPresets (info, productFolder, target, persistence::factoryRecord (info));
            failures += printInstallSummary (info, target, report, "orvo-content");
        }
        else
            return usage();
    }

    if (failures > 0)
    {
        std::cerr << "orvo-content: " << failures << (failures == 1 ? " step" : " steps")
                  << " failed; everything else is installed. Free some space or fix the folder, then run it again.\n";
        return 1;
    }

    return 0;
}
