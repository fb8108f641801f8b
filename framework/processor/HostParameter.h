#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class EqualizerProcessor;

// The host's view of one table row. It keeps no value of its own: everything is
// forwarded to the processor, which owns the values and their algorithms. To the
// host every parameter is continuous. The table name is its permanent identifier,
// for formats that address parameters by identifier rather than by index.
class HostParameter : public juce::AudioProcessorParameterWithID
{
public:
    HostParameter (EqualizerProcessor& owner, int index, const char* name);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override                { return {}; }
    juce::String getText (float value, int maximumStringLength) const override;
    juce::String getCurrentValueAsText() const override;
    float getValueForText (const juce::String& text) const override;

private:
    EqualizerProcessor& processor;
    const int parameterIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostParameter)
};
