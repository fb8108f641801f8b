#pragma once

#include "processor/EqualizerProcessor.h"

#include <clap/ext/params.h>

// The parameters as CLAP hosts see them: one per table row, its id the row's
// index, values in the panel's units (panel_units), the readable names and texts,
// and each band's controls grouped under the band's name.
namespace clap_parameters
{
    bool describe (const EqualizerProcessor&, std::uint32_t index, clap_param_info_t&);

    // The band a parameter belongs to ("Mid", "High Cut"), "Main" for the audio path.
    juce::String modulePath (const EqualizerProcessor&, int index);

    bool valueToText (const EqualizerProcessor&, clap_id, double value, char* text, std::uint32_t size);
    bool textToValue (const EqualizerProcessor&, clap_id, const char* text, double& value);
}
