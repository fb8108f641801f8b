#pragma once

#include "persistence/FactoryPreset.h"

namespace orvo_q3
{
    // The presets every installation starts with, in the order the library lists them.
    const std::vector<FactoryPreset>& factoryPresets();
}
