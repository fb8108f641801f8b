#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterTable.h"

class EqualizerProcessor;

// The host's view of one table row. It keeps no value of its own: everything is
// forwarded to the processor, which owns the values and their algorithms. The
// table name is its permanent identifier, for formats that address parameters by
// identifier rather than by index. Formats that know steps (VST3, LV2) see a
// frequency switch as its positions and an on/off switch as a toggle; VST2 has no
// such notion, and to its hosts every parameter stays continuous. Formats that
// carry plain values (LV2) see a gain as -10 to +10 and the output as -20 to +20,
// the numbers its text shows; every other format sees 0 to 1.
class HostParameter : public juce::RangedAudioParameter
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
    bool isDiscrete() const override;
    bool isBoolean() const override;
    int getNumSteps() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    ParameterKind kind() const;

    EqualizerProcessor& processor;
    const int parameterIndex;
    const juce::NormalisableRange<float> range;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostParameter)
};
