#pragma once

#include "processor/ParameterTable.h"

#include <cstdint>

// The plug-in's URI, given by each product's LV2 build.
extern const char* const orvoLv2Uri;

// The ports of an ORVO LV2 plug-in, in index order: stereo audio in and out, one
// control input per table parameter (symbol = the table name), the host's bypass,
// and the latency the plug-in reports. Hosts save sessions and presets by symbol,
// so the symbols never change; the indices follow the table.
namespace lv2_ports
{
    constexpr std::uint32_t inputLeft = 0, inputRight = 1, outputLeft = 2, outputRight = 3;
    constexpr std::uint32_t firstParameter = 4;

    inline std::uint32_t parameterPort (int parameter)         { return firstParameter + (std::uint32_t) parameter; }
    inline std::uint32_t enabledPort (const ProductInfo& p)     { return parameterPort (p.numParameters()); }
    inline std::uint32_t latencyPort (const ProductInfo& p)     { return enabledPort (p) + 1; }
    inline std::uint32_t numPorts (const ProductInfo& p)        { return latencyPort (p) + 1; }

    // State properties: the product's whole document (every program and channel),
    // and, in a factory preset, where that preset lies below the preset folder.
    constexpr const char* documentKey = "https://www.tirsal.com/ns/orvo#document";
    constexpr const char* presetPathKey = "https://www.tirsal.com/ns/orvo#presetPath";

    // The plug-in's editor, named after the plug-in's URI.
    constexpr const char* uiSuffix = "#ui";
}
