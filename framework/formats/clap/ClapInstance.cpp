#include "formats/clap/ClapInstance.h"

#include "dsp/RateTables.h"
#include "formats/EntryProcessor.h"
#include "formats/clap/ClapEditor.h"
#include "formats/clap/ClapLayouts.h"
#include "processor/PanelUnits.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{
    bool isSilent (const float* samples, int frames) noexcept
    {
        for (int i = 0; i < frames; ++i)
            if (samples[i] != 0.0f)
                return false;

        return true;
    }

    template <typename Extension>
    const Extension* hostExtension (const clap_host_t* host, const char* id)
    {
        return host != nullptr && host->get_extension != nullptr ? static_cast<const Extension*> (host->get_extension (host, id))
                                                                 : nullptr;
    }

    // Room for a few seconds of edits between two of the host's calls.
    constexpr std::size_t outboxCapacity = 4096;
    constexpr std::uint32_t messagePeriodMs = 20;
}

ClapInstance::ClapInstance (const clap_host_t* h, const clap_plugin_t& callbacks)
    : clapPlugin (callbacks),
      clapHost (h),
      equalizer (createEntryProcessor()),
      outbox (equalizer->product.numParameters(), outboxCapacity),
      gestureOpen ((size_t) equalizer->product.numParameters(), 0)
{
    clapPlugin.plugin_data = this;

    // The largest block is not known before activation, and the processor needs
    // none: it takes blocks of any length.
    equalizer->setRateAndBufferSizeDetails (rate, (int) largestBlock);

    for (auto* parameter : equalizer->getParameters())
        parameter->addListener (this);

    equalizer->addListener (this);
}

ClapInstance::~ClapInstance()
{
    gui.reset();
    equalizer->removeListener (this);

    for (auto* parameter : equalizer->getParameters())
        parameter->removeListener (this);

    if (timer != CLAP_INVALID_ID && hostTimers != nullptr && hostTimers->unregister_timer != nullptr)
        hostTimers->unregister_timer (clapHost, timer);

    hostMessages.reset();

    const juce::MessageManagerLock lock;
    equalizer.reset();
}

bool ClapInstance::init()
{
    hostParams = hostExtension<clap_host_params_t> (clapHost, CLAP_EXT_PARAMS);
    hostTimers = hostExtension<clap_host_timer_support_t> (clapHost, CLAP_EXT_TIMER_SUPPORT);
    hostLatency = hostExtension<clap_host_latency_t> (clapHost, CLAP_EXT_LATENCY);

    // With the host's timer its main thread runs JUCE's messages, and our own
    // message thread stops.
    if (hostTimers != nullptr && hostTimers->register_timer != nullptr
        && hostTimers->register_timer (clapHost, messagePeriodMs, &timer))
        hostMessages.emplace();
    else
        timer = CLAP_INVALID_ID;

    return true;
}

bool ClapInstance::activate (double sampleRate, std::uint32_t maxFrames)
{
    const auto& l = clap_layouts::all[layout.load()];
    rate = sampleRate;
    largestBlock = std::max<std::uint32_t> (1, maxFrames);
    equalizer->setPlayConfigDetails ((int) l.inputs, (int) l.outputs, rate, (int) largestBlock);
    equalizer->prepareToPlay (rate, (int) largestBlock);

    // The longest ramp (a section's coefficients, the output volume) and the
    // settling of a tail both end within one ramp length of the last change.
    restFrames = rampLengthForRate ((float) rate);
    quietFrames = 0;
    startsAtRest = true;
    activeLatency = equalizer->getLatencySamples();
    active = true;
    return true;
}

void ClapInstance::deactivate()
{
    active = false;
    equalizer->releaseResources();
}

std::uint32_t ClapInstance::latency() const noexcept
{
    return (std::uint32_t) std::max (0, active ? activeLatency.load() : equalizer->getLatencySamples());
}

// Comes on the thread that changed the setting: the host's main thread (a state
// load, the editor on the host's timer), or inside activate as the rate changes.
void ClapInstance::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (! details.latencyChanged)
        return;

    if (active)
    {
        if (equalizer->getLatencySamples() != activeLatency.load() && clapHost->request_restart != nullptr)
            clapHost->request_restart (clapHost);
    }
    else if (hostLatency != nullptr && hostLatency->changed != nullptr)
        hostLatency->changed (clapHost);
}

void ClapInstance::reset()
{
    equalizer->prepareToPlay (rate, (int) largestBlock);
    quietFrames = 0;
}

bool ClapInstance::selectLayout (clap_id id)
{
    if (id >= clap_layouts::count)
        return false;

    layout = id;
    return true;
}

//==============================================================================
bool ClapInstance::changesPending() const noexcept
{
    if (equalizer->hasPendingSectionUpdates())
        return true;

    for (int i = 0; i < equalizer->product.numParameters(); ++i)
        if (equalizer->currentValue (i) != equalizer->appliedValue (i))
            return true;

    return false;
}

// A value the processor already plays changes nothing, and so does not mark the
// preset as edited.
void ClapInstance::applyEvent (const clap_event_header_t& header) noexcept
{
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID || header.type != CLAP_EVENT_PARAM_VALUE)
        return;

    const auto& event = reinterpret_cast<const clap_event_param_value_t&> (header);

    if (event.param_id >= (clap_id) equalizer->product.numParameters())
        return;

    const auto index = (int) event.param_id;
    const auto value = panel_units::toValue (equalizer->product.parameters[(size_t) index], event.value);

    if (value != equalizer->currentValue (index))
        equalizer->setParameter (index, value);
}

void ClapInstance::processPart (float* const* channels, int numChannels, int start, int frames) noexcept
{
    if (numChannels == 0)
    {
        float* none[1] {};
        juce::AudioBuffer<float> nothing (none, 0, frames);
        equalizer->processBlock (nothing, noMidi);
        return;
    }

    juce::AudioBuffer<float> part (channels, numChannels, start, frames);
    equalizer->processBlock (part, noMidi);
}

clap_process_status ClapInstance::process (const clap_process_t& p)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto frames = (int) p.frames_count;
    const auto& l = clap_layouts::all[layout.load (std::memory_order_relaxed)];
    bool still = ! changesPending();

    // The input goes into the output buffers, which the processor works in.
    float* channels[2] {};
    int numChannels = 0;
    bool silentInput = true;

    if (p.audio_outputs_count > 0 && p.audio_outputs[0].data32 != nullptr)
    {
        const auto& out = p.audio_outputs[0];
        const auto* in = p.audio_inputs_count > 0 && p.audio_inputs[0].data32 != nullptr ? &p.audio_inputs[0] : nullptr;
        const auto numIn = in != nullptr ? std::min (in->channel_count, l.inputs) : 0u;
        numChannels = (int) std::min (out.channel_count, l.outputs);

        for (int c = 0; c < numChannels; ++c)
        {
            channels[c] = out.data32[c];
            const float* source = (std::uint32_t) c < numIn ? in->data32[c] : nullptr;

            if (source == nullptr)
                std::memset (channels[c], 0, sizeof (float) * (size_t) frames);
            else
            {
                silentInput = silentInput && isSilent (source, frames);

                if (source != channels[c])
                    std::memmove (channels[c], source, sizeof (float) * (size_t) frames);
            }
        }
    }

    const auto* events = p.in_events;
    const auto numEvents = events != nullptr ? events->size (events) : 0u;
    std::uint32_t next = 0;

    // The first block after activation starts from the values its first frame sets,
    // without a glide from the ones before.
    if (startsAtRest.exchange (false))
    {
        for (; next < numEvents; ++next)
        {
            const auto* header = events->get (events, next);

            if (header != nullptr && header->time > 0)
                break;

            if (header != nullptr)
                applyEvent (*header);
        }

        equalizer->startAtRest();
    }

    // The block in parts that end where an event falls, each event taking effect at
    // its own frame.
    for (int done = 0;;)
    {
        int until = frames;

        for (; next < numEvents; ++next)
        {
            const auto* header = events->get (events, next);

            if (header == nullptr)
                continue;

            if ((int) header->time > done)
            {
                until = std::min (frames, (int) header->time);
                break;
            }

            applyEvent (*header);
            still = false;
        }

        if (until > done)
            processPart (channels, numChannels, done, until - done);

        done = until;

        if (done >= frames)
            break;
    }

    for (; next < numEvents; ++next)   // events past the block's end: a host's slip
        if (const auto* header = events->get (events, next))
            applyEvent (*header);

    sendChanges (p.out_events);

    bool silentOutput = true;

    for (int c = 0; c < numChannels && silentOutput; ++c)
        silentOutput = isSilent (channels[c], frames);

    still = still && ! changesPending();
    quietFrames = silentInput && silentOutput && still ? std::min (restFrames, quietFrames + frames) : 0;
    return quietFrames >= restFrames ? CLAP_PROCESS_SLEEP : CLAP_PROCESS_CONTINUE;
}

//==============================================================================
bool ClapInstance::parameterValue (clap_id id, double& value)
{
    if (id >= (clap_id) equalizer->product.numParameters())
        return false;

    value = panel_units::fromValue (equalizer->product.parameters[id], equalizer->getParameter ((int) id));
    return true;
}

void ClapInstance::flush (const clap_input_events_t* in, const clap_output_events_t* out)
{
    const auto numEvents = in != nullptr ? in->size (in) : 0u;

    for (std::uint32_t i = 0; i < numEvents; ++i)
        if (const auto* header = in->get (in, i))
            applyEvent (*header);

    sendChanges (out);
}

// Listener calls come on the message thread, and on any thread a host restores the
// state from; the host hears of them at its next process or flush, which it is
// asked for.
void ClapInstance::parameterValueChanged (int parameter, float value)
{
    outbox.post ({ parameter, ClapOutbox::Kind::value, value });

    if (hostParams != nullptr && hostParams->request_flush != nullptr)
        hostParams->request_flush (clapHost);
}

void ClapInstance::parameterGestureChanged (int parameter, bool starting)
{
    outbox.post ({ parameter, starting ? ClapOutbox::Kind::begin : ClapOutbox::Kind::end, 0.0f });

    if (hostParams != nullptr && hostParams->request_flush != nullptr)
        hostParams->request_flush (clapHost);
}

// Every value reaches the host inside a gesture: the editor's own, or one of its
// own for a change that came without (a restored state, a preset load).
void ClapInstance::sendChanges (const clap_output_events_t* out) noexcept
{
    if (out == nullptr || out->try_push == nullptr)
        return;

    const auto gesture = [out] (int parameter, bool begin)
    {
        clap_event_param_gesture_t event {};
        event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID,
                         (std::uint16_t) (begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END), 0 };
        event.param_id = (clap_id) parameter;
        out->try_push (out, &event.header);
    };

    const auto value = [this, out, &gesture] (int parameter, float normalised)
    {
        const bool alone = gestureOpen[(size_t) parameter] == 0;

        if (alone)
            gesture (parameter, true);

        clap_event_param_value_t event {};
        event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
        event.param_id = (clap_id) parameter;
        event.note_id = -1;
        event.port_index = event.channel = event.key = -1;
        event.value = panel_units::fromValue (equalizer->product.parameters[(size_t) parameter], normalised);
        out->try_push (out, &event.header);

        if (alone)
            gesture (parameter, false);
    };

    const auto numParameters = equalizer->product.numParameters();
    ClapOutbox::Change change;

    while (outbox.pop (change))
    {
        if (change.parameter < 0 || change.parameter >= numParameters)
            continue;

        auto& open = gestureOpen[(size_t) change.parameter];

        switch (change.kind)
        {
            case ClapOutbox::Kind::begin:
                if (open == 0)
                    gesture (change.parameter, true);
                open = 1;
                break;

            case ClapOutbox::Kind::end:
                if (open != 0)
                    gesture (change.parameter, false);
                open = 0;
                break;

            case ClapOutbox::Kind::value:
                value (change.parameter, change.normalised);
                break;
        }
    }

    // What a full queue lost: the value each such parameter has now, and the end of
    // any gesture whose end may have been lost with it.
    for (int i = 0; i < numParameters; ++i)
    {
        if (! outbox.takeOverflow (i))
            continue;

        value (i, equalizer->getParameter (i));

        if (gestureOpen[(size_t) i] != 0)
        {
            gesture (i, false);
            gestureOpen[(size_t) i] = 0;
        }
    }
}

//==============================================================================
bool ClapInstance::save (const clap_ostream_t* stream)
{
    if (stream == nullptr || stream->write == nullptr)
        return false;

    juce::MemoryBlock document;
    equalizer->getStateInformation (document);
    auto* data = static_cast<const char*> (document.getData());

    for (auto left = (std::int64_t) document.getSize(); left > 0;)
    {
        const auto written = stream->write (stream, data, (std::uint64_t) left);

        if (written <= 0)
            return false;

        data += written;
        left -= written;
    }

    return true;
}

bool ClapInstance::load (const clap_istream_t* stream)
{
    if (stream == nullptr || stream->read == nullptr)
        return false;

    // A document is a few kilobytes; a stream far beyond that is not one of ours.
    constexpr std::int64_t largest = 64 << 20;
    juce::MemoryBlock document;
    char buffer[4096];

    for (;;)
    {
        const auto got = stream->read (stream, buffer, sizeof (buffer));

        if (got < 0 || (std::int64_t) document.getSize() + got > largest)
            return false;

        if (got == 0)
            break;

        document.append (buffer, (size_t) got);
    }

    if (document.isEmpty())
        return false;

    equalizer->setStateInformation (document.getData(), (int) document.getSize());

    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (clapHost, CLAP_PARAM_RESCAN_VALUES);

    return true;
}

//==============================================================================
void ClapInstance::onTimer (clap_id id)
{
    if (id == timer && hostMessages)
        (*hostMessages)->processPendingMessages();
}

bool ClapInstance::createEditor()
{
    if (! hostRunsMessages())
        return false;

    if (gui == nullptr)
        gui = std::make_unique<ClapEditor> (*equalizer, clapHost);

    return gui->hasEditor();
}

void ClapInstance::destroyEditor()
{
    gui.reset();
}
