/*
 * Answers a host's questions about parameters from the processor's table, which it only reads.
 * Values cross between the host's panel units and the processor's normalised ones through
 * panel_units, in whichever direction the question needs. The three functions that take a host's
 * index or id check it before touching the table; modulePath does not, and relies on its caller
 * for a valid index.
 */
#include "formats/clap/ClapParameters.h"

#include "processor/PanelUnits.h"

#include <cstring>

namespace clap_parameters
{
    juce::String modulePath (const EqualizerProcessor& processor, int index)
    {
        const auto& row = processor.product.parameters[(size_t) index];

        if (row.section < 0)
            return "Main";

        // A band's readable names all start with the band: "Mid Frequency", "High Cut
        // Frequency", "High-Mid Q".
        const auto name = processor.readableName (index).trim();
        const auto band = name.upToLastOccurrenceOf (" ", false, false).trim();
        // "High Cut Frequency" is cut at its last space to "High Cut". A name without a space
        // comes back whole, so band equals name and the parameter goes under "Main".
        return band.isEmpty() || band == name ? juce::String ("Main") : band;
    }

    bool describe (const EqualizerProcessor& processor, std::uint32_t index, clap_param_info_t& info)
    {
        if (index >= (std::uint32_t) processor.product.numParameters())
            return false;

        const auto& row = processor.product.parameters[index];
        const auto range = panel_units::range (row);

        info = {};
        info.id = index;
        info.flags = CLAP_PARAM_IS_AUTOMATABLE;

        if (row.kind == ParameterKind::stepped || row.kind == ParameterKind::toggle)
            info.flags |= CLAP_PARAM_IS_STEPPED;

        info.cookie = nullptr;
        processor.readableName ((int) index).copyToUTF8 (info.name, sizeof (info.name));
        modulePath (processor, (int) index).copyToUTF8 (info.module, sizeof (info.module));
        info.min_value = range.minimum;
        info.max_value = range.maximum;
        // The table keeps the default normalised, so it is converted to the units of the range
        // above.
        info.default_value = panel_units::fromValue (row, row.defaultValue);
        return true;
    }

    bool valueToText (const EqualizerProcessor& processor, clap_id id, double value, char* text, std::uint32_t size)
    {
        // A size of at least one leaves room for the terminator that copyToUTF8 writes.
        if (id >= (clap_id) processor.product.numParameters() || text == nullptr || size == 0)
            return false;

        const auto normalised = panel_units::toValue (processor.product.parameters[id], value);
        processor.readableText ((int) id, normalised).copyToUTF8 (text, size);
        return true;
    }

    // The same reading as the editor's and VST2's text entry.
    bool textToValue (const EqualizerProcessor& processor, clap_id id, const char* text, double& value)
    {
        if (id >= (clap_id) processor.product.numParameters() || text == nullptr)
            return false;

        const auto normalised = processor.readValueText ((int) id, juce::String::fromUTF8 (text));

        // Text that cannot be read leaves value as the caller had it.
        if (! normalised)
            return false;

        value = panel_units::fromValue (processor.product.parameters[id], *normalised);
        return true;
    }
}
