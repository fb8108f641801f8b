#pragma once

#include "formats/clap/ClapOutbox.h"
#include "formats/lv2/PluginMessageThread.h"
#include "processor/EqualizerProcessor.h"

#include <clap/events.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/timer-support.h>
#include <clap/host.h>
#include <clap/plugin.h>
#include <clap/stream.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class ClapEditor;

// One CLAP instance of a product: the shared processor behind the host's calls.
// Parameter events split each block at their frames, so every change takes effect
// where the host put it, and a switch then moves in audio time from there. The
// state is the product's own document (the bytes VST2 stores). Changes the plug-in
// makes itself go back to the host as output events inside gestures.
//
// Threads: the host's main thread creates, activates and asks for info, state and
// the editor; process runs on its audio thread; flush on either, never beside
// process. Where the host offers timers, its main thread is also JUCE's message
// thread, pumped from a timer; otherwise our own message thread runs (and there is
// no editor, which needs the host's thread).
//
// Latency: a host hears the processor's latency at activation and keeps it until
// the next one, so a change while active asks the host for a restart; inactive, the
// host is told it changed.
class ClapInstance : private juce::AudioProcessorParameter::Listener,
                     private juce::AudioProcessorListener
{
public:
    // `callbacks`: the plug-in's functions, which the instance answers.
    ClapInstance (const clap_host_t*, const clap_plugin_t& callbacks);
    ~ClapInstance() override;

    const clap_plugin_t* plugin() const noexcept             { return &clapPlugin; }
    static ClapInstance& of (const clap_plugin_t* p)        { return *static_cast<ClapInstance*> (p->plugin_data); }

    bool init();
    bool activate (double sampleRate, std::uint32_t maxFrames);
    void deactivate();
    void reset();
    clap_process_status process (const clap_process_t&);

    // audio-ports and audio-ports-config
    std::uint32_t layoutIndex() const noexcept               { return layout.load(); }
    bool selectLayout (clap_id);

    // params
    bool parameterValue (clap_id, double&);
    void flush (const clap_input_events_t*, const clap_output_events_t*);

    // state
    bool save (const clap_ostream_t*);
    bool load (const clap_istream_t*);

    // latency
    std::uint32_t latency() const noexcept;

    // timer-support and gui
    void onTimer (clap_id);
    bool hostRunsMessages() const noexcept                   { return hostMessages.has_value(); }
    ClapEditor* editor() const noexcept                      { return gui.get(); }
    bool createEditor();
    void destroyEditor();

    EqualizerProcessor& processor() noexcept                 { return *equalizer; }
    const clap_host_t* host() const noexcept                 { return clapHost; }

private:
    void parameterValueChanged (int parameter, float value) override;
    void parameterGestureChanged (int parameter, bool starting) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void applyEvent (const clap_event_header_t&) noexcept;
    void processPart (float* const* channels, int numChannels, int start, int frames) noexcept;
    void sendChanges (const clap_output_events_t*) noexcept;
    bool changesPending() const noexcept;

    clap_plugin_t clapPlugin;
    const clap_host_t* clapHost;
    const clap_host_params_t* hostParams = nullptr;
    const clap_host_timer_support_t* hostTimers = nullptr;
    const clap_host_latency_t* hostLatency = nullptr;
    clap_id timer = CLAP_INVALID_ID;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::SharedResourcePointer<PluginMessageThread> messageThread;
    std::optional<juce::SharedResourcePointer<HostDrivenMessages>> hostMessages;
    std::unique_ptr<EqualizerProcessor> equalizer;
    std::unique_ptr<ClapEditor> gui;

    std::atomic<std::uint32_t> layout { 0 };
    double rate = 48000.0;
    std::uint32_t largestBlock = 4096;
    std::atomic<bool> startsAtRest { true };       // the next block is the first since activation
    std::atomic<bool> active { false };
    std::atomic<int> activeLatency { 0 };          // what the host was told at activation
    int quietFrames = 0;                           // audio thread: silent frames in and out, nothing changing
    int restFrames = 2048;                         // after these the chain has settled

    ClapOutbox outbox;
    std::vector<char> gestureOpen;                 // taken with the outbox: what the host was told
    juce::MidiBuffer noMidi;

    JUCE_DECLARE_NON_COPYABLE (ClapInstance)
};
