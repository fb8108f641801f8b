// The CLAP entry of a product: the descriptor, the factory, and the plug-in's and
// its extensions' functions over ClapInstance. Each product gives its identity
// (orvoClapIdentity).
#include "formats/clap/ClapEditor.h"
#include "formats/clap/ClapIdentity.h"
#include "formats/clap/ClapInstance.h"
#include "formats/clap/ClapLayouts.h"
#include "formats/clap/ClapParameters.h"
#include "formats/clap/ClapPortsConfig.h"

#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/state.h>
#include <clap/plugin-factory.h>

#include <cstring>

namespace
{
    ClapInstance& instance (const clap_plugin_t* plugin)     { return ClapInstance::of (plugin); }

    // CLAP reads this list up to the null pointer, so a new feature goes before it.
    const char* features[] { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_EQUALIZER,
                             CLAP_PLUGIN_FEATURE_STEREO, CLAP_PLUGIN_FEATURE_MONO, nullptr };

    // The values follow the struct's field order. This one object serves both the factory's
    // listing and the callbacks of each instance, and its id is what the factory compares a host's
    // request with.
    const clap_plugin_descriptor_t descriptor {
        CLAP_VERSION_INIT,
        orvoClapIdentity.id,
        orvoClapIdentity.name,
        orvoClapIdentity.vendor,
        orvoClapIdentity.url,
        orvoClapIdentity.manualUrl,
        orvoClapIdentity.supportUrl,
        orvoClapIdentity.version,
        orvoClapIdentity.description,
        features
    };

    //==============================================================================
    const clap_plugin_audio_ports_t audioPorts {
        [] (const clap_plugin_t*, bool) -> std::uint32_t { return 1; },
        [] (const clap_plugin_t* p, std::uint32_t index, bool isInput, clap_audio_port_info_t* info)
        {
            // There is one port in each direction, so index 0 is the only one that can be
            // described.
            if (index != 0 || info == nullptr)
                return false;

            // The layout is looked up at each call, so after selectLayout the same port can report
            // another channel count.
            const auto& l = clap_layouts::all[instance (p).layoutIndex()];
            const auto channels = isInput ? l.inputs : l.outputs;
            *info = {};
            info->id = 0;
            // The struct was cleared just above and the copy stops one byte short, so the name
            // ends in a zero even when it is cut.
            std::strncpy (info->name, isInput ? "Input" : "Output", sizeof (info->name) - 1);
            info->flags = CLAP_AUDIO_PORT_IS_MAIN;
            info->channel_count = channels;
            info->port_type = channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
            // In-place processing pairs this port with port 0 of the other direction, which needs
            // equal channel counts. A layout with one input and two outputs gets CLAP_INVALID_ID
            // instead. ClapInstance::process handles both cases: it copies the input only where
            // the two buffers differ.
            info->in_place_pair = l.inputs == l.outputs ? 0 : CLAP_INVALID_ID;
            return true;
        }
    };

    // Lets the host choose among the rows of clap_layouts::all. The last function stores the
    // choice through selectLayout; audioPorts then describes that row, and the next activate
    // prepares the processor with its channel counts.
    const ClapPluginAudioPortsConfig audioPortsConfig {
        [] (const clap_plugin_t*) { return clap_layouts::count; },
        [] (const clap_plugin_t*, std::uint32_t index, ClapAudioPortsConfig* config)
        {
            if (index >= clap_layouts::count || config == nullptr)
                return false;

            const auto& l = clap_layouts::all[index];
            *config = {};
            // The id is the row's index, and selectLayout uses it as an index again. Reordering
            // the table would therefore change what an id means.
            config->id = index;
            std::strncpy (config->name, l.name, sizeof (config->name) - 1);
            config->inputPortCount = config->outputPortCount = 1;
            config->hasMainInput = config->hasMainOutput = true;
            config->mainInputChannelCount = l.inputs;
            config->mainInputPortType = l.inputs == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
            config->mainOutputChannelCount = l.outputs;
            config->mainOutputPortType = l.outputs == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
            return true;
        },
        [] (const clap_plugin_t* p, clap_id id) { return instance (p).selectLayout (id); }
    };

    // These functions are plain C pointers, so the lambdas capture nothing and find their object
    // through the plug-in pointer. A parameter's id is its index in the product's table, and its
    // value crosses in panel units, converted by panel_units on the way in and out. Null output
    // pointers for the info and the values are refused here, before the instance is asked. The
    // last function carries changes both ways when no block is being processed.
    const clap_plugin_params_t params {
        [] (const clap_plugin_t* p) { return (std::uint32_t) instance (p).processor().product.numParameters(); },
        [] (const clap_plugin_t* p, std::uint32_t index, clap_param_info_t* info)
        { return info != nullptr && clap_parameters::describe (instance (p).processor(), index, *info); },
        [] (const clap_plugin_t* p, clap_id id, double* value) { return value != nullptr && instance (p).parameterValue (id, *value); },
        [] (const clap_plugin_t* p, clap_id id, double value, char* text, std::uint32_t size)
        { return clap_parameters::valueToText (instance (p).processor(), id, value, text, size); },
        [] (const clap_plugin_t* p, clap_id id, const char* text, double* value)
        { return value != nullptr && clap_parameters::textToValue (instance (p).processor(), id, text, *value); },
        [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out) { instance (p).flush (in, out); }
    };

    // Both directions use the processor's own state document. The streams may move fewer bytes
    // than asked, so save and load loop until the document is through, and a stream error returns
    // false to the host.
    const clap_plugin_state_t state {
        [] (const clap_plugin_t* p, const clap_ostream_t* stream) { return instance (p).save (stream); },
        [] (const clap_plugin_t* p, const clap_istream_t* stream) { return instance (p).load (stream); }
    };

    // While active this is the latency noted at activation, even if a setting has changed it
    // since; a restart brings in the new one.
    const clap_plugin_latency_t latency { [] (const clap_plugin_t* p) { return instance (p).latency(); } };

    // Each tick runs JUCE's waiting messages on the host's main thread. The id is passed on
    // because onTimer ignores any timer but the one registered in init.
    const clap_plugin_timer_support_t timerSupport { [] (const clap_plugin_t* p, clap_id id) { instance (p).onTimer (id); } };

    // The one window arrangement on offer: X11, embedded in the host's window. Both the support
    // query and create ask here, so the two cannot disagree.
    bool embeddedX11 (const char* api, bool floating)
    {
        return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && ! floating;
    }

    // The host creates the editor first, then sizes it, gives it a parent window and shows it. The
    // functions that work on an editor look it up afresh at each call and return false when there
    // is none, so a call before create or after destroy does no harm. Floating windows are not
    // offered, which leaves the transient and title functions with nothing to do.
    const clap_plugin_gui_t gui {
        [] (const clap_plugin_t*, const char* api, bool floating) { return embeddedX11 (api, floating); },
        [] (const clap_plugin_t*, const char** api, bool* floating)
        {
            *api = CLAP_WINDOW_API_X11;
            *floating = false;
            return true;
        },
        [] (const clap_plugin_t* p, const char* api, bool floating) { return embeddedX11 (api, floating) && instance (p).createEditor(); },
        [] (const clap_plugin_t* p) { instance (p).destroyEditor(); },
        // X11 windows are in physical pixels; the zoom is the editor's own.
        [] (const clap_plugin_t*, double) { return false; },
        [] (const clap_plugin_t* p, std::uint32_t* width, std::uint32_t* height)
        {
            auto* editor = instance (p).editor();

            if (editor == nullptr)
                return false;

            *width = editor->width();
            *height = editor->height();
            return true;
        },
        [] (const clap_plugin_t* p) { return instance (p).editor() != nullptr; },
        [] (const clap_plugin_t*, clap_gui_resize_hints_t* hints)
        {
            *hints = { true, true, true, 8, 3 };
            // The 8 to 3 ratio is that of the editor's 800 × 300 pixels, which each zoom step
            // keeps, apart from rounding.
            return true;
        },
        [] (const clap_plugin_t* p, std::uint32_t* width, std::uint32_t* height)
        {
            // Replaces the host's proposal with the size of the nearest zoom step, for example 810
            // × 500 with 800 × 300 if 100 percent is the nearest step.
            auto* editor = instance (p).editor();
            return editor != nullptr && editor->adjustSize (*width, *height);
        },
        [] (const clap_plugin_t* p, std::uint32_t width, std::uint32_t height)
        {
            // Unlike the adjustment above, this refuses a size that is not exactly a zoom step's.
            auto* editor = instance (p).editor();
            return editor != nullptr && editor->setSizeFromHost (width, height);
        },
        [] (const clap_plugin_t* p, const clap_window_t* window)
        {
            auto* editor = instance (p).editor();
            return editor != nullptr && window != nullptr && editor->setParent (*window);
        },
        [] (const clap_plugin_t*, const clap_window_t*) { return false; },
        [] (const clap_plugin_t*, const char*) {},
        [] (const clap_plugin_t* p) { auto* editor = instance (p).editor(); return editor != nullptr && editor->showInHost (true); },
        [] (const clap_plugin_t* p) { auto* editor = instance (p).editor(); return editor != nullptr && editor->showInHost (false); }
    };

    // The host asks for each extension by name and keeps the pointer, so the tables are constants
    // that outlive every instance. A new extension needs its table above and a line here; without
    // the line the host never learns of it.
    const void* extension (const clap_plugin_t* p, const char* id)
    {
        if (id == nullptr)                                        return nullptr;
        if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0)          return &audioPorts;
        if (std::strcmp (id, clapAudioPortsConfigExtension) == 0) return &audioPortsConfig;
        if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)               return &params;
        if (std::strcmp (id, CLAP_EXT_STATE) == 0)                return &state;
        if (std::strcmp (id, CLAP_EXT_LATENCY) == 0)              return &latency;
        if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)        return &timerSupport;

        // Offered always, so that a host's scanner (which may ask before it offers
        // timers, or never offers them) lists the editor. Creating one still needs
        // the host's main thread as JUCE's message thread, which only the host's
        // timer gives it: without that, create says no.
        if (std::strcmp (id, CLAP_EXT_GUI) == 0)
            return &gui;

        // Null tells the host that the plug-in does not have this extension.
        return nullptr;
    }

    //==============================================================================
    const clap_plugin_t callbacks {
        &descriptor,
        nullptr,
        [] (const clap_plugin_t* p) { return instance (p).init(); },
        [] (const clap_plugin_t* p) { delete &instance (p); },
        [] (const clap_plugin_t* p, double rate, std::uint32_t, std::uint32_t maxFrames) { return instance (p).activate (rate, maxFrames); },
        [] (const clap_plugin_t* p) { instance (p).deactivate(); },
        [] (const clap_plugin_t*) { return true; },
        [] (const clap_plugin_t*) {},
        [] (const clap_plugin_t* p) { instance (p).reset(); },
        [] (const clap_plugin_t* p, const clap_process_t* process)
        { return process != nullptr ? instance (p).process (*process) : CLAP_PROCESS_ERROR; },
        extension,
        [] (const clap_plugin_t*) {}
    };

    // Lists a single plug-in and makes instances of it. Ownership of a new instance passes to the
    // host, which gives it back through the destroy callback, where it is deleted.
    const clap_plugin_factory_t factory {
        [] (const clap_plugin_factory_t*) -> std::uint32_t { return 1; },
        [] (const clap_plugin_factory_t*, std::uint32_t index) { return index == 0 ? &descriptor : nullptr; },
        [] (const clap_plugin_factory_t*, const clap_host_t* host, const char* id) -> const clap_plugin_t*
        {
            // Refused before anything is built: a missing host or id, an id other than the
            // descriptor's, which must match to the letter, or a host with an incompatible CLAP
            // version.
            if (host == nullptr || id == nullptr || std::strcmp (id, descriptor.id) != 0
                || ! clap_version_is_compatible (host->clap_version))
                return nullptr;

            // The host calls through a C interface, which no exception may cross.
            // createEntryProcessor throws when the entry makes no equalizer, and an allocation can
            // fail; either way the host gets a null plug-in.
            try
            {
                // The callbacks serve as a template: the instance sets plugin_data to itself in
                // its own copy, which is how the functions above find their way back to it.
                return (new ClapInstance (host, callbacks))->plugin();
            }
            catch (...)
            {
                return nullptr;
            }
        }
    };
}

// The symbol a host looks up by name after loading the library. A const object at namespace scope
// would otherwise be private to this source; extern "C" gives it external linkage and an
// undecorated name. Loading and unloading need no work, and the plug-in factory is the only one
// handed out.
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry {
    CLAP_VERSION_INIT,
    [] (const char*) { return true; },
    [] {},
    [] (const char* id) -> const void* { return id != nullptr && std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr; }
};
