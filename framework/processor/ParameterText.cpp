#include "processor/EqualizerProcessor.h"

juce::String EqualizerProcessor::parameterText (int index, float v) const
{
    if (! juce::isPositiveAndBelow (index, numParameters()))
        return {};

    const auto& s = row (index);

    switch (s.kind)
    {
        case ParameterKind::toggle:
            return v == 0.0f ? "Off" : "On";

        case ParameterKind::gain:
            return juce::String (20.0f * v - 10.0f, 2);

        case ParameterKind::output:
            return juce::String (40.0f * v - 20.0f, 2) + "db";

        case ParameterKind::stepped:
            for (size_t k = 0; k + 1 < s.labels.size(); ++k)
            {
                const auto& l = s.labels[k];

                if (l.inclusive ? (double) v <= l.bound : (double) v < l.bound)
                    return l.label;
            }

            return s.labels.back().label;
    }

    return {};
}
