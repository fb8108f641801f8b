#include "processor/HostParameter.h"

#include "processor/EqualizerProcessor.h"

HostParameter::HostParameter (EqualizerProcessor& owner, int index, const char* name)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { name, 1 }, name),
      processor (owner),
      parameterIndex (index)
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
    return processor.getParameterName (parameterIndex).substring (0, maximumStringLength);
}

juce::String HostParameter::getText (float value, int maximumStringLength) const
{
    return processor.parameterText (parameterIndex, value).substring (0, maximumStringLength);
}

// Hosts ask for the text of the live value, which can differ from the stored
// program value after a bank import.
juce::String HostParameter::getCurrentValueAsText() const
{
    return processor.getParameterText (parameterIndex);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    return processor.valueForText (parameterIndex, text);
}
