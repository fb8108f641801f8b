/*
 * Presents one row of the parameter table to JUCE and the host. Values, defaults and texts go
 * through the processor by index on each call, so they follow its state at that moment. The kind
 * of the row decides the plain range, fixed once at construction, and also whether the parameter
 * counts as discrete, boolean or stepped.
 */
#include "processor/HostParameter.h"

#include "processor/EqualizerProcessor.h"

namespace
{
    // These limits have to agree with the printed text: a gain of 0.75 maps to -10 + 0.75 * 20 =
    // 5, which parameterText shows as "5.00".
    juce::NormalisableRange<float> plainRange (ParameterKind kind)
    {
        switch (kind)
        {
            case ParameterKind::gain:    return { -10.0f, 10.0f };
            case ParameterKind::output:  return { -20.0f, 20.0f };
            case ParameterKind::toggle:
            case ParameterKind::stepped: break;
        }

        return { 0.0f, 1.0f };
    }
}

// The range is read from the owner's table here, so the owner's product must already be
// constructed and the index must name an existing row; the lookup does not check it.
HostParameter::HostParameter (EqualizerProcessor& owner, int index, const char* name)
    : juce::RangedAudioParameter (juce::ParameterID { name, 1 }, name),
      processor (owner),
      parameterIndex (index),
      range (plainRange (owner.product.parameters[(size_t) index].kind))
{
}

float HostParameter::getValue() const
{
    return processor.getParameter (parameterIndex);
}

void HostParameter::setValue (float newValue)
{
    processor.setParameter (parameterIndex, newValue);
}

float HostParameter::getDefaultValue() const
{
    return processor.getParameterDefaultValue (parameterIndex);
}

juce::String HostParameter::getName (int maximumStringLength) const
{
    const auto name = processor.showsReadableNames() ? processor.readableName (parameterIndex)
                                                     : processor.getParameterName (parameterIndex);
    return name.substring (0, maximumStringLength);
}

juce::String HostParameter::getText (float value, int maximumStringLength) const
{
    const auto text = processor.showsReadableNames() ? processor.readableText (parameterIndex, value)
                                                     : processor.parameterText (parameterIndex, value);
    return text.substring (0, maximumStringLength);
}

// Hosts ask for the text of the live value, which can differ from the stored
// program value after a bank import.
juce::String HostParameter::getCurrentValueAsText() const
{
    return processor.showsReadableNames() ? processor.readableText (parameterIndex, processor.currentValue (parameterIndex))
                                          : processor.getParameterText (parameterIndex);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    return processor.valueForText (parameterIndex, text);
}

bool HostParameter::isDiscrete() const
{
    // Discrete is whatever is not listed here, so a new continuous kind must be added to this
    // test.
    return kind() != ParameterKind::gain && kind() != ParameterKind::output;
}

bool HostParameter::isBoolean() const
{
    return kind() == ParameterKind::toggle;
}

// A switch of k steps stands on the k + 1 values p / k, which are exactly the
// values a host steps through.
int HostParameter::getNumSteps() const
{
    const auto& row = processor.product.parameters[(size_t) parameterIndex];

    switch (row.kind)
    {
        case ParameterKind::toggle:  return 2;
        // With steps = 4 the host gets 5 values: 0, 0.25, 0.5, 0.75 and 1.
        case ParameterKind::stepped: return row.steps + 1;
        case ParameterKind::gain:
        case ParameterKind::output:  break;
    }

    return juce::AudioProcessorParameter::getNumSteps();
}

ParameterKind HostParameter::kind() const
{
    return processor.product.parameters[(size_t) parameterIndex].kind;
}
