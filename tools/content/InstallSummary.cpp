/*
 * Turns an install report into console text and hands back its failure count, which the calling
 * tools add up over the products.
 */
#include "InstallSummary.h"

#include <iostream>

int printInstallSummary (const ProductInfo& info, const juce::File& target, const persistence::InstallReport& report,
                         const char* tool)
{
    std::cout << info.productName << " presets in " << target.getFullPathName() << ": " << report.added << " added, "
              << report.updated << " updated, " << report.unchanged << " unchanged";

    // Repairs and failures are counted only when there are some, so an ordinary run's line ends
    // with the unchanged presets.
    if (! report.repaired.isEmpty())
        std::cout << ", " << report.repaired.size() << " repaired";

    if (! report.failed.isEmpty())
        std::cout << ", " << report.failed.size() << " failed";

    std::cout << "\n";

    for (const auto& path : report.kept)
        std::cout << "  kept your version of " << path << "\n";

    for (const auto& path : report.repaired)
        std::cout << "  repaired " << path << " (it was damaged)\n";

    for (const auto& problem : report.failed)
        std::cerr << tool << ": " << info.productName << ": cannot write " << problem << "\n";

    // A total above zero makes the calling tool exit with 1.
    return report.failed.size();
}
