#pragma once

#include <utility>
#include <vector>

// What a factory preset's curve does in one band of frequencies, so that a test can
// hold the preset to its name. Levels are the processor's response against the dry
// signal with the preset's own output trim taken out: the trim only keeps the
// loudness near the dry level, and a claim is about the shape the bands and filters
// draw. "Flat" therefore means at the trimmed level, not at the dry one.
struct PresetClaim
{
    enum Shape { boost, cut, flat };

    Shape shape;
    double fromHz, toHz;
    double dB;   // boost, cut: the least lift or cut anywhere in the band; flat: the most either way
};

// Claims as a table row writes them: boost (40, 100, 2) lifts 40-100 Hz by 2 dB or more.
namespace preset_claims
{
    inline PresetClaim boost (double fromHz, double toHz, double dB) { return { PresetClaim::boost, fromHz, toHz, dB }; }
    inline PresetClaim cut (double fromHz, double toHz, double dB)   { return { PresetClaim::cut, fromHz, toHz, dB }; }
    inline PresetClaim flat (double fromHz, double toHz, double dB)  { return { PresetClaim::flat, fromHz, toHz, dB }; }
}

// One factory preset as its product's table gives it: a folder below the preset
// folder ("" for the folder itself), a name, and the values that differ from the
// defaults, by parameter name, in the units the panel prints:
//   frequency switches   the position, 0 for the first label of the switch
//   gains                steps from -10 to +10, 0 = flat
//   output               decibels from -20 to +20
//   on/off switches      0 or 1
// then what it is for, in plain words, and the claims that say so in numbers.
struct FactoryPreset
{
    const char* folder;
    const char* name;
    std::vector<std::pair<const char*, double>> values;
    const char* intent = "";
    std::vector<PresetClaim> claims = {};
};
