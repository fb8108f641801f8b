#pragma once

#include <clap/plugin.h>
#include <clap/string-sizes.h>

// The audio-ports-config extension of the CLAP 1.x interface, which the header set
// we build against leaves out: the layouts a host may choose between while the
// plug-in is inactive. Only the plug-in's side is declared; the layout of both
// structs is the interface's own and must not change.
constexpr const char* clapAudioPortsConfigExtension = "clap.audio-ports-config";

struct ClapAudioPortsConfig
{
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t inputPortCount;
    uint32_t outputPortCount;

    bool hasMainInput;
    uint32_t mainInputChannelCount;
    const char* mainInputPortType;

    bool hasMainOutput;
    uint32_t mainOutputChannelCount;
    const char* mainOutputPortType;
};

struct ClapPluginAudioPortsConfig
{
    uint32_t (CLAP_ABI* count) (const clap_plugin_t*);
    bool (CLAP_ABI* get) (const clap_plugin_t*, uint32_t index, ClapAudioPortsConfig*);
    bool (CLAP_ABI* select) (const clap_plugin_t*, clap_id configId);
};
