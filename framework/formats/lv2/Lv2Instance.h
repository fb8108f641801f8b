#pragma once

#include "formats/lv2/PluginMessageThread.h"
#include "processor/EqualizerProcessor.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <memory>
#include <vector>

// One LV2 instance of a product: the shared processor behind the ports. The audio
// thread reads the control ports at the start of each run and hands every changed
// value to the processor, which moves switches and ramps gains in audio time; the
// state is the product's own document, every program and channel in it. The
// latency port tells the host the delay the processor reports, on every run.
class Lv2Instance : private juce::AudioProcessorListener
{
public:
    Lv2Instance (double sampleRate, const LV2_Feature* const* features);
    ~Lv2Instance() override;

    void connect (std::uint32_t port, void* data);
    void activate();
    void run (std::uint32_t frames);

    LV2_State_Status store (LV2_State_Store_Function, LV2_State_Handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function, LV2_State_Handle);

    EqualizerProcessor& processor()                  { return *equalizer; }

private:
    void readControls();

    // The processor reports its latency on whichever thread changes it (a restored
    // state, the editor, activation); run only reads the copy.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::SharedResourcePointer<PluginMessageThread> messageThread;
    std::unique_ptr<EqualizerProcessor> equalizer;
    const ProductInfo& product;
    const double rate;

    std::vector<const float*> controls;      // a port per parameter
    std::vector<float> seen;                 // what each port held at the last run; NaN before any
    const float* enabled = nullptr;
    float* latency = nullptr;
    std::atomic<int> reportedLatency { 0 };
    const float* inputs[2] {};
    float* outputs[2] {};
    bool firstRun = true;
    juce::MidiBuffer noMidi;

    const LV2_URID_Map* map = nullptr;
    LV2_URID documentKey = 0, presetPathKey = 0, chunkType = 0, stringType = 0;

    JUCE_DECLARE_NON_COPYABLE (Lv2Instance)
};
