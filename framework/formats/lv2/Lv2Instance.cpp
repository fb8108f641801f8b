/*
 * Fits the processor into an LV2 host's cycle: connect only stores pointers, activate prepares the
 * processor, and run reads the control ports and then processes in place in the output buffers.
 * The controls go first so that a block plays with the port values it came with. State travels
 * under keys mapped once in the constructor; without the host's URID map, store and restore both
 * refuse.
 */
#include "formats/lv2/Lv2Instance.h"

#include "formats/EntryProcessor.h"
#include "formats/lv2/Lv2Features.h"
#include "formats/lv2/Lv2Ports.h"
#include "processor/PanelUnits.h"

#include <lv2/atom/atom.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace
{
    // Compares bits because a NaN never equals itself: with == a port stuck at NaN would count as
    // changed on every run.
    bool sameBits (float a, float b)             { return std::memcmp (&a, &b, sizeof (float)) == 0; }
}

Lv2Instance::Lv2Instance (double sampleRate, const LV2_Feature* const* features)
    : equalizer (createEntryProcessor()),
      product (equalizer->product),
      rate (sampleRate),
      controls ((size_t) product.numParameters(), nullptr),
      seen ((size_t) product.numParameters(), std::numeric_limits<float>::quiet_NaN())
{
    // The largest block is not known without the host's options, and the processor
    // needs none: it takes blocks of any length.
    equalizer->setRateAndBufferSizeDetails (rate, 4096);

    if ((map = lv2Feature<const LV2_URID_Map*> (features, LV2_URID__map)) != nullptr)
    {
        documentKey = map->map (map->handle, lv2_ports::documentKey);
        presetPathKey = map->map (map->handle, lv2_ports::presetPathKey);
        chunkType = map->map (map->handle, LV2_ATOM__Chunk);
        stringType = map->map (map->handle, LV2_ATOM__String);
    }

    // Read before listening starts, since a latency the processor already has would bring no
    // notification.
    reportedLatency = equalizer->getLatencySamples();
    equalizer->addListener (this);
}

Lv2Instance::~Lv2Instance()
{
    // Listening ends first, so no callback arrives during teardown. The lock then holds off the
    // message thread while the processor is destroyed.
    equalizer->removeListener (this);
    const juce::MessageManagerLock lock;
    equalizer.reset();
}

void Lv2Instance::connect (std::uint32_t port, void* data)
{
    // Signed, because audio ports come out negative; it serves as an index only after they are
    // handled. Port firstParameter + 2 gives control 2.
    const auto parameter = (int) port - (int) lv2_ports::firstParameter;

    if (port < lv2_ports::firstParameter)
    {
        if (port == lv2_ports::inputLeft || port == lv2_ports::inputRight)
            inputs[port - lv2_ports::inputLeft] = static_cast<const float*> (data);
        else
            outputs[port - lv2_ports::outputLeft] = static_cast<float*> (data);
    }
    else if (parameter < product.numParameters())
        controls[(size_t) parameter] = static_cast<const float*> (data);
    else if (port == lv2_ports::enabledPort (product))
        enabled = static_cast<const float*> (data);
    else if (port == lv2_ports::latencyPort (product))
        latency = static_cast<float*> (data);
}

void Lv2Instance::activate()
{
    equalizer->prepareToPlay (rate, 4096);
    firstRun = true;
}

void Lv2Instance::readControls()
{
    for (size_t i = 0; i < controls.size(); ++i)
    {
        if (controls[i] == nullptr)
            continue;

        const float v = *controls[i];

        // Only a port that moved is passed on. If a port stays at 3 while the editor sets 5, the
        // port still matches seen and the 5 stands.
        if (sameBits (v, seen[i]))
            continue;

        // A port that says what the plug-in already plays (a fresh instance's
        // defaults, the echo of the editor's own change) changes nothing, and so does
        // not mark the preset as edited.
        seen[i] = v;
        const auto value = panel_units::toValue (product.parameters[i], v);

        if (value != equalizer->currentValue ((int) i))
            equalizer->setParameter ((int) i, value);
    }
}

void Lv2Instance::run (std::uint32_t frames)
{
    const juce::ScopedNoDenormals noDenormals;
    readControls();

    // The first run plays the ports' values from its first frame, without a glide.
    if (std::exchange (firstRun, false))
        equalizer->startAtRest();

    // Written before the early return below, so a run of zero frames reports the latency too.
    if (latency != nullptr)
        *latency = (float) reportedLatency.load (std::memory_order_relaxed);

    if (frames == 0 || outputs[0] == nullptr || outputs[1] == nullptr)
        return;

    // The processor works in place, so each input is first brought into its output. An unconnected
    // input becomes silence, and one that shares its output's buffer needs no copy.
    for (int c = 0; c < 2; ++c)
    {
        if (inputs[c] == nullptr)
            std::memset (outputs[c], 0, sizeof (float) * frames);
        else if (inputs[c] != outputs[c])
            std::memmove (outputs[c], inputs[c], sizeof (float) * frames);
    }

    juce::AudioBuffer<float> audio (outputs, 2, (int) frames);

    // An unconnected port counts as enabled. A value of 0.5 still processes, 0.49 bypasses.
    if (enabled == nullptr || *enabled >= 0.5f)
        equalizer->processBlock (audio, noMidi);
    else
        equalizer->processBlockBypassed (audio, noMidi);
}

void Lv2Instance::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.latencyChanged)
        reportedLatency = equalizer->getLatencySamples();
}

LV2_State_Status Lv2Instance::store (LV2_State_Store_Function storeValue, LV2_State_Handle handle)
{
    if (map == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;

    juce::MemoryBlock document;
    equalizer->getStateInformation (document);
    return storeValue (handle, documentKey, document.getData(), document.getSize(), chunkType,
                       LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

// A session's state holds the document; a factory preset only where its file lies,
// beside the port values that set the sound. Whatever a state does not hold stays.
LV2_State_Status Lv2Instance::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (map == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;

    size_t size = 0;
    std::uint32_t type = 0, flags = 0;

    // setStateInformation takes an int, so a document larger than an int can count is passed over,
    // as is one of another type.
    if (const void* data = retrieve (handle, documentKey, &size, &type, &flags);
        data != nullptr && type == chunkType && size <= (size_t) std::numeric_limits<int>::max())
        equalizer->setStateInformation (data, (int) size);

    // Comes after the document, so a path held here replaces whatever path is active by then.
    if (const void* data = retrieve (handle, presetPathKey, &size, &type, &flags);
        data != nullptr && type == stringType && size > 0)
    {
        // The stored size counts the terminator: "abc" arrives as 4 bytes, of which 3 are read.
        // The check for size > 0 keeps the subtraction from going below zero.
        equalizer->setActivePresetPath (juce::String::fromUTF8 (static_cast<const char*> (data), (int) size - 1));
        equalizer->presetChanged = true;
        equalizer->refreshNeeded = true;
    }

    return LV2_STATE_SUCCESS;
}
