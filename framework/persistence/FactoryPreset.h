#pragma once

#include <utility>
#include <vector>

// One factory preset as its product's table gives it: a folder below the preset
// folder ("" for the folder itself), a name, and the values that differ from the
// defaults, by parameter name, in the units the panel prints:
//   frequency switches   the position, 0 for the first label of the switch
//   gains                steps from -10 to +10, 0 = flat
//   output               decibels from -20 to +20
//   on/off switches      0 or 1
struct FactoryPreset
{
    const char* folder;
    const char* name;
    std::vector<std::pair<const char*, double>> values;
};
