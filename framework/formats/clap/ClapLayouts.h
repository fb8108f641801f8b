#pragma once

#include <cstdint>

// The channel layouts the processor plays (see isBusesLayoutSupported), by the id
// hosts choose them with; stereo is what an instance starts with.
namespace clap_layouts
{
    struct Layout
    {
        const char* name;
        std::uint32_t inputs, outputs;
    };

    constexpr Layout all[] { { "Stereo", 2, 2 }, { "Mono", 1, 1 }, { "Mono to Stereo", 1, 2 } };
    constexpr std::uint32_t count = sizeof (all) / sizeof (all[0]);
    constexpr std::uint32_t stereo = 0;
}
