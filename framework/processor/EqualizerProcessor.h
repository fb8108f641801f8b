#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/Cascade.h"
#include "dsp/GainRamp.h"
#include "dsp/Oversampler.h"
#include "processor/ParameterTable.h"
#include "processor/ProgramSlot.h"
#include "processor/SectionRack.h"

#include <array>
#include <atomic>
#include <optional>
#include <vector>

// The host-facing processor shared by both products, driven by a product's
// parameter table and its sections.
//
// Threads: the host's audio thread runs processBlock; host parameter, program and
// state calls come from any thread; the timer and the editor run on the message
// thread. Sections belong to the audio thread: other threads publish values in
// atomics and mark the section, and processBlock applies them before it
// processes, so an update never overlaps processing and the audio thread never
// waits. The frequency switches move in audio time, on the audio thread:
// setParameter only publishes the new value, and processBlock steps each moving
// switch every 50 ms of audio, at the frame where the step falls, so a render
// sounds the same at any speed and in hosts that never run a message loop.
// prepareToPlay, which hosts never overlap with processing, loads the sections
// directly.
//
// High accuracy runs a second set of the product's sections at two or four times
// the host's rate, between linear-phase resamplers (Oversampler). The setting is
// published in an atomic; the audio thread follows it by starting the other set
// from the first one's settings, letting it settle unheard and crossfading to it,
// so the sound never jumps. Off, the output is exactly what it was without it.
class EqualizerProcessor : public juce::AudioProcessor,
                           private juce::Timer,
                           public juce::VSTCallbackHandler
{
public:
    static constexpr int numPrograms = 12;

    EqualizerProcessor (const ProductInfo& product, SectionRack& sections);
    ~EqualizerProcessor() override;

    const ProductInfo& product;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout&) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    // The host's own bypass: the audio passes exactly as with the power switch off,
    // and the stored "bypass" parameter stays as it is.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    // VST3 hosts need a bypass parameter of their own; this one, not the product's
    // "bypass" power switch, and named so the two are never taken for each other.
    // The other formats have their own means (VST2's bypass call, LV2's port).
    juce::AudioProcessorParameter* getBypassParameter() const override;

    double getTailLengthSeconds() const override     { return 0.0; }
    bool acceptsMidi() const override                { return false; }
    bool producesMidi() const override               { return false; }
    bool silenceInProducesSilenceOut() const override { return false; }
    bool hasEditor() const override                  { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int) const override  { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }

    //==============================================================================
    // High accuracy, per instance and off by default: the sections run at four times
    // the host's rate below 88.2 kHz and at twice it up to 96 kHz, with the
    // component values and ramps of that rate, so the curve holds its analogue shape
    // up to 20 kHz. Not on the audio thread: it reports the latency the resampling
    // adds to the host, and the sound crossfades to the other path.
    void setHighAccuracy (bool on);
    bool isHighAccuracy() const                      { return highAccuracyWanted.load(); }

    // The delay high accuracy adds at the rate last prepared, in host frames; 0 at
    // rates that need no resampling.
    int highAccuracyLatency() const;

    // How long the path not yet heard runs before the crossfade, and the crossfade.
    static constexpr double pathSettleSeconds = 0.02, pathCrossfadeSeconds = 0.02;

    //==============================================================================
    // Parameters by index, as the host and the editor address them.
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    float getParameterDefaultValue (int index) override;
    void setParameter (int index, float value) override;

    // setParameter, then tells the host about the change.
    void setParameterNotifyingHost (int index, float value);

    // Display text of any value of a parameter.
    juce::String parameterText (int index, float value) const;

    // What hosts other than VST2 ones show: the readable name of a parameter
    // ("Mid Frequency") and the words of an on/off switch ("Broad", "Narrow");
    // VST2 hosts see the table names and texts.
    bool showsReadableNames() const                  { return ! behavesAsVst2(); }
    juce::String readableName (int index) const;
    juce::String readableText (int index, float value) const;

    // The value whose display is the text, for a host's text entry: position
    // labels of a switch (any case, with or without the unit, "1.6k"), decibels of
    // a gain or the output, "on"/"off" of a toggle. Text that matches nothing
    // gives the current value, so it changes nothing.
    float valueForText (int index, const juce::String& text) const;

    // The same reading, with nothing for text it cannot read.
    std::optional<float> readValueText (int index, const juce::String& text) const;

    //==============================================================================
    int getNumPrograms() override                    { return numPrograms; }
    int getCurrentProgram() override                 { return currentProgram.load(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Channel operations on the current program, for the editor's A/B and copy.
    juce::String getActivePresetPath() const;
    void setActivePresetPath (const juce::String& path);
    juce::String getPresetPath (int channel) const;
    void copyChannel (int from, int to);
    void switchChannel (int channel);

    ProgramSlot& program (int index)                 { return *programs[(size_t) index]; }
    const ProgramSlot& program (int index) const     { return *programs[(size_t) index]; }

    //==============================================================================
    // Flags the editor polls and clears; a lost or repeated refresh is harmless.
    std::atomic<bool> presetChanged { false }, refreshNeeded { false }, channelChanged { false };

    // Asks the host to re-read program names and parameter displays.
    void notifyHostDisplayChanged();

    // Tells the host every parameter's value after a state restore or a program
    // change, from the next timer tick, in the formats whose hosts need telling.
    void reportParametersToHost();

    //==============================================================================
    // What belongs on the message thread: telling the host. Runs every 50 ms.
    void timerCallback() override;

    // For a host that sets its controls just before its first block: unless audio
    // has run since prepareToPlay, the next block starts from the current values at
    // once, with no ramp and no switch move, as after a restore.
    void startAtRest() noexcept                      { if (! processedSincePrepare.load()) restoreAtRest = true; }

    // A fresh set of the product's sections, for measuring a curve away from the
    // audio (the editor's readouts); null where the product gives none.
    virtual std::unique_ptr<SectionRack> createSectionRack() const   { return nullptr; }

    // Frames from one step of a moving frequency switch to the next: 50 ms of audio.
    int switchStepSpacing() const                    { return stepSpacing; }

    float currentValue (int index) const             { return currentValues[(size_t) index].load(); }
    float appliedValue (int index) const             { return appliedValues[(size_t) index].load(); }
    bool hasPendingSectionUpdates() const            { return dirtySections.load() != 0; }

    // The value a section setting holds; only while no audio thread runs.
    float sectionSetting (int index)                 { return rack.setting (index); }

    //==============================================================================
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32, juce::pointer_sized_int,
                                                           void*, float) override { return 0; }
    void handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&&) override;

protected:
    // Resets every section and loads the current values at once, without ramps.
    void applyAllSettings();

private:
    // A frequency switch. Other threads only raise its bit in requestedMoves; the
    // audio thread owns the move.
    struct SwitchMove
    {
        int parameter = 0, steps = 1;
        bool singlePrecision = false;
        int delta = 0, position = 0;   // positions still to go; the position last written
        int wait = 0;                  // frames until the next step, from the current frame
        float target = 0.0f;           // the value the move goes to, as read when it started
    };

    bool behavesAsVst2() const;
    void sendPendingReport();
    bool startFromRestoredState() noexcept;   // true on the first block since preparing

    int numParameters() const                        { return product.numParameters(); }
    const ParameterRow& row (int index) const      { return product.parameters[(size_t) index]; }
    int roundToPosition (const SwitchMove&, float value) const;
    void applyPendingSectionUpdates() noexcept;
    void takeSwitchRequests() noexcept;
    int landDueSteps() noexcept;
    void stepSwitch (SwitchMove&) noexcept;
    // Where a part of the block goes: the sections at the host's rate and, with high
    // accuracy, the raised rate's buffers; a null channel 0 is a path not running.
    struct Paths
    {
        float* base[2] = {};
        float* high[2] = {};
    };

    void runSections (float* ch0, float* ch1, int n) noexcept;
    void runSections (const Paths&, int n) noexcept;
    void processSections (float* ch0, float* ch1, int n) noexcept;
    void processRack (SectionRack&, CascadeRunner::Kept&, float* ch0, float* ch1, int n) noexcept;
    void runHighAccuracy (float* ch0, float* ch1, int n) noexcept;
    void crossfadePaths (float* const* io, int numChannels, int n) noexcept;
    void followHighAccuracySetting (bool processing) noexcept;
    void startPath (SectionRack& incoming, SectionRack& outgoing) noexcept;
    void delayForLatency (juce::AudioBuffer<float>&, bool replace) noexcept;
    void prepareHighAccuracy (double sampleRate);
    bool highAccuracyAvailable() const noexcept;
    int liveRacks (SectionRack* (&live)[2]) noexcept;
    void applyOutputGain (float* ch0, float* ch1, int n) noexcept;
    void recoverNonFiniteState (juce::AudioBuffer<float>&, bool sectionsFinite) noexcept;
    void passThrough (juce::AudioBuffer<float>&) const noexcept;
    float volumeTarget() const;
    float phaseTarget() const;

    SectionRack& rack;
    std::vector<std::vector<int>> sectionParameters;     // per section, the parameters it reads
    std::vector<int> moveOfParameter;                    // stepped parameter -> index in moves, else -1

    std::atomic<int> currentProgram { 0 };
    std::array<std::unique_ptr<ProgramSlot>, numPrograms> programs;
    std::vector<std::atomic<float>> currentValues, appliedValues;
    std::atomic<juce::uint32> dirtySections { 0 };
    std::atomic<juce::uint32> requestedMoves { 0 };      // a bit per switch whose value changed
    std::atomic<bool> reportPending { false };
    std::atomic<bool> processedSincePrepare { false }, restoreAtRest { false };
    std::vector<SwitchMove> moves;
    juce::uint32 movingSwitches = 0;                     // audio thread: a bit per switch on its way
    int stepSpacing = 2205;                              // 50 ms at the rate last prepared

    GainRamp volumeRamp, phaseRamp;
    CascadeRunner::Kept keptRegisters;                   // audio thread only

    // High accuracy. The rack, resampler and buffers are made by prepareToPlay; the
    // rest belongs to the audio thread but the wanted setting.
    std::atomic<bool> highAccuracyWanted { false };
    std::atomic<double> preparedRate { 44100.0 };
    std::unique_ptr<SectionRack> highRack;
    CascadeRunner::Kept highKept;
    Oversampler oversampler;
    bool highActive = false;                             // the path heard, or faded to
    int settleLength = 0, fadeLength = 1;                // frames at the rate last prepared
    int settleLeft = 0, fadeDone = 0;                    // a change of path: both run until both are done
    bool changingPath = false;
    std::array<std::vector<float>, 2> baseBuffer, highBuffer;
    std::array<std::vector<float>, 2> latencyDelay;      // the input, for bypass with the latency kept
    int latencyDelayPosition = 0;

    bool baseLive() const noexcept                   { return ! highActive || changingPath; }
    bool highLive() const noexcept                   { return highActive || changingPath; }
    std::unique_ptr<juce::AudioParameterBool> hostBypass;

    std::function<VstHostCallbackType> hostCallback;
    juce::CriticalSection hostCallbackLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqualizerProcessor)
};
