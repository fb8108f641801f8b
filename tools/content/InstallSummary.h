#pragma once

#include "persistence/FactoryLibrary.h"

// What a factory-preset install did, as the content tools print it: one line per
// product on standard output, each kept, repaired or left-out preset below it, and
// each failure on standard error. Answers the number of failures.
int printInstallSummary (const ProductInfo&, const juce::File& target, const persistence::InstallReport&,
                         const char* tool);
