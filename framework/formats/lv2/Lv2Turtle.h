#pragma once

#include "persistence/FactoryPreset.h"
#include "processor/ParameterTable.h"

#include <string>
#include <vector>

// The description of an LV2 bundle, written from a product's tables at build time:
// manifest.ttl (plug-in, editor, presets), <binary>.ttl (ports and features) and
// presets.ttl (the factory presets as port values).
namespace lv2_turtle
{
    struct Bundle
    {
        const ProductInfo& product;
        const std::vector<FactoryPreset>& presets;
        std::string uri;        // https://www.tirsal.com/plugins/orvo-q3
        std::string binary;     // ORVO-Q3.so
        std::string maker, makerEmail, makerPage;
    };

    struct File
    {
        std::string name, text;
    };

    // Every file of the bundle's description.
    std::vector<File> describe (const Bundle&);

    // The presets in the order hosts show them, by label ("Bass / Bass Definition"),
    // "Init" first; each preset's URI sorts in the same order.
    struct PresetEntry
    {
        std::string uri, label, path;
        const FactoryPreset* preset;
    };

    std::vector<PresetEntry> presetEntries (const Bundle&);
}
