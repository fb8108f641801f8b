#pragma once

#include "processor/EqualizerProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loading and driving a plug-in through JUCE's own hosting (a VST2 binary, a VST3
// bundle, or an LV2 bundle or URI) or through the host's own CLAP hosting.
namespace host
{
    enum class Format { vst2, vst3, lv2, clap };

    struct LoadedPlugin
    {
        juce::PluginDescription description;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        Format format = Format::vst2;
    };

    // Loads the plug-in named by path (a VST2 .so, a .vst3 bundle, an .lv2 bundle, an
    // LV2 URI, found on LV2_PATH, or a .clap file), prepared for the rate and block size; on
    // failure the instance is null and error says why.
    LoadedPlugin loadPlugin (const juce::String& path, double sampleRate, int blockSize, juce::String& error);

    // The plug-in's VST2 AEffect (as void*, so this header needs no VST2 types).
    void* vst2Effect (juce::AudioPluginInstance&);

    // Raw VST2 dispatcher call on a hosted plug-in.
    juce::pointer_sized_int dispatch (juce::AudioPluginInstance&, int opcode, int index = 0,
                                      juce::pointer_sized_int value = 0, void* ptr = nullptr, float opt = 0.0f);

    // The plug-in's identity, flags, parameters and programs as readable text.
    juce::String describe (LoadedPlugin&);

    // Whether the plug-in was loaded through VST2 (the chunk and opcode calls below
    // are VST2's).
    bool isVst2 (juce::AudioPluginInstance&);

    // The whole state as the format stores it in a host's project, and back. For
    // VST2 it is the plug-in's own chunk; the other formats wrap it their own way.
    juce::MemoryBlock getState (juce::AudioPluginInstance&);
    void setState (juce::AudioPluginInstance&, const juce::MemoryBlock&);

    // A parameter by name (exact) or by index; -1 when there is none. An ORVO
    // plug-in's parameters also answer to their table names ("midFreq") in the
    // formats that show readable names ("Mid Frequency").
    int findParameter (juce::AudioPluginInstance&, const juce::String& nameOrIndex);

    // The table name of an ORVO plug-in's parameter as the format names it; empty
    // for other plug-ins and names.
    juce::String tableName (juce::AudioPluginInstance&, const juce::String& shownName);

    // A processor of the same ORVO product as the plug-in, for what only the
    // product's own code does the same way in every format (preset documents, text
    // entry); null for other plug-ins.
    std::unique_ptr<EqualizerProcessor> productProcessor (juce::AudioPluginInstance&);

    // Applies "NAME=VALUE" assignments; false with error set on the first bad one. A
    // number from 0 to 1 is a normalised value; anything else ("1.6 kHz", "+3", "On")
    // goes through the plug-in's own text entry, and text it cannot read is refused.
    bool applySettings (juce::AudioPluginInstance&, const juce::StringArray& assignments, juce::String& error);

    // The plug-in's own state chunk (the whole bank, or the current program).
    juce::MemoryBlock getChunk (juce::AudioPluginInstance&, bool currentProgramOnly = false);
    void setChunk (juce::AudioPluginInstance&, const juce::MemoryBlock&, bool currentProgramOnly = false);

    // Processes the buffer in place, block by block, with as many channels as it
    // has (1 or 2). progress receives the fraction done after each block.
    void render (juce::AudioPluginInstance&, juce::AudioBuffer<float>& audio, int blockSize,
                 const std::function<void (double)>& progress = {});
}
