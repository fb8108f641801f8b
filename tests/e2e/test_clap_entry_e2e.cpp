// The CLAP build driven as CLAP hosts drive it, straight through the C interface,
// by a minimal host: the descriptor and parameters it lists, audio with events
// inside the block, flush without audio, the state, the port layouts, sleep on
// silence, threads, and the editor in a host's window.
#include "processor/ProcessorFixture.h"

#include "formats/clap/ClapOutbox.h"
#include "host/ClapHosting.h"
#include "formats/clap/ClapPortsConfig.h"
#include "processor/PanelUnits.h"

#include "widgets/GuiTestSupport.h"

#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/timer-support.h>
#include <clap/plugin-factory.h>
#include <X11/Xlib.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace
{
    struct Product
    {
        const char* name;
        const char* path;
        const char* id;
        std::function<std::unique_ptr<EqualizerProcessor>()> make;
        const char* boostSwitch;     // a band switch, a position and its gain
        double boostPosition;
        const char* boostGain;
    };

    const Product products[] {
        { "ORVO-Q3", ORVO_Q3_CLAP, "com.tirsal.orvo-q3", [] { return std::make_unique<Orvo_q3AudioProcessor>(); },
          "midFreq", 3, "midGain" },
        { "ORVO-Q7", ORVO_Q7_CLAP, "com.tirsal.orvo-q7", [] { return std::make_unique<Orvo_q7AudioProcessor>(); },
          "highMidFreq", 5, "highMidGain" },
    };

    void PrintTo (const Product& p, std::ostream* out) { *out << p.name; }

    // The module stays loaded to the end: it keeps JUCE's singletons of its own.
    void* moduleOf (const Product& product)
    {
        return dlopen (product.path, RTLD_NOW | RTLD_LOCAL);
    }

    const clap_plugin_entry_t* entryOf (const Product& product)
    {
        auto* library = moduleOf (product);
        return library != nullptr ? static_cast<const clap_plugin_entry_t*> (dlsym (library, "clap_entry")) : nullptr;
    }

    const clap_plugin_factory_t* factoryOf (const Product& product)
    {
        auto* entry = entryOf (product);

        if (entry == nullptr || ! entry->init (product.path))
            return nullptr;

        return static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    }

    // The host's side: its timer (the test calls on_timer), its parameter,
    // editor, latency and restart callbacks, counted. Without timers it offers no
    // timer support.
    struct TestHost
    {
        explicit TestHost (bool timers = true) : offersTimers (timers)
        {
            host.host_data = this;
            host.get_extension = [] (const clap_host_t* h, const char* id) -> const void*
            {
                auto& self = *static_cast<TestHost*> (h->host_data);

                if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)        return &self.params;
                if (std::strcmp (id, CLAP_EXT_GUI) == 0)           return &self.gui;
                if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0) return self.offersTimers ? &self.timers : nullptr;
                if (std::strcmp (id, CLAP_EXT_LATENCY) == 0)       return &self.latency;
                return nullptr;
            };
            host.request_process = host.request_callback = [] (const clap_host_t*) {};
            host.request_restart = [] (const clap_host_t* h) { ++of (h).restartRequests; };
        }

        static TestHost& of (const clap_host_t* h)        { return *static_cast<TestHost*> (h->host_data); }

        clap_host_t host { CLAP_VERSION_INIT, nullptr, "test host", "Tirsal", "https://www.tirsal.com", "1.0",
                           nullptr, nullptr, nullptr, nullptr };
        bool offersTimers;
        std::atomic<int> flushRequests { 0 }, rescans { 0 }, restartRequests { 0 }, latencyChanges { 0 };
        std::atomic<std::uint32_t> requestedWidth { 0 }, requestedHeight { 0 };
        clap_id timer = CLAP_INVALID_ID;
        std::uint32_t timerPeriod = 0;

        clap_host_params_t params {
            [] (const clap_host_t* h, clap_param_rescan_flags flags) { if (flags & CLAP_PARAM_RESCAN_VALUES) ++of (h).rescans; },
            [] (const clap_host_t*, clap_id, clap_param_clear_flags) {},
            [] (const clap_host_t* h) { ++of (h).flushRequests; }
        };
        clap_host_latency_t latency { [] (const clap_host_t* h) { ++of (h).latencyChanges; } };
        clap_host_timer_support_t timers {
            [] (const clap_host_t* h, std::uint32_t period, clap_id* id)
            {
                of (h).timerPeriod = period;
                *id = of (h).timer = 7;
                return true;
            },
            [] (const clap_host_t* h, clap_id id) { if (id == of (h).timer) of (h).timer = CLAP_INVALID_ID; return true; }
        };
        clap_host_gui_t gui {
            [] (const clap_host_t*) {},
            [] (const clap_host_t* h, std::uint32_t w, std::uint32_t height)
            {
                of (h).requestedWidth = w;
                of (h).requestedHeight = height;
                return true;
            },
            [] (const clap_host_t*) { return true; },
            [] (const clap_host_t*) { return true; },
            [] (const clap_host_t*, bool) {}
        };
    };

    // Parameter value events in the order of their frames, as a host's input list.
    struct InputEvents
    {
        std::vector<clap_event_param_value_t> events;

        void add (std::uint32_t frame, clap_id id, double value)
        {
            clap_event_param_value_t e {};
            e.header = { sizeof (e), frame, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            e.param_id = id;
            e.note_id = -1;
            e.port_index = e.channel = e.key = -1;
            e.value = value;
            events.push_back (e);
        }

        clap_input_events_t list { this,
            [] (const clap_input_events_t* l) { return (std::uint32_t) static_cast<InputEvents*> (l->ctx)->events.size(); },
            [] (const clap_input_events_t* l, std::uint32_t i)
            -> const clap_event_header_t* { return &static_cast<InputEvents*> (l->ctx)->events[i].header; } };
    };

    // What the plug-in sends the host: (type, parameter, value).
    struct OutputEvents
    {
        struct Event
        {
            std::uint16_t type;
            clap_id parameter;
            double value;
            bool operator== (const Event& o) const { return type == o.type && parameter == o.parameter && value == o.value; }
        };

        std::vector<Event> events;

        clap_output_events_t list { this, [] (const clap_output_events_t* l, const clap_event_header_t* h)
        {
            auto& self = *static_cast<OutputEvents*> (l->ctx);

            if (h->type == CLAP_EVENT_PARAM_VALUE)
            {
                const auto* e = reinterpret_cast<const clap_event_param_value_t*> (h);
                self.events.push_back ({ h->type, e->param_id, e->value });
            }
            else
            {
                self.events.push_back ({ h->type, reinterpret_cast<const clap_event_param_gesture_t*> (h)->param_id, 0.0 });
            }

            return true;
        } };
    };

    using Audio = std::vector<std::vector<float>>;

    // One instance, made and initialised by a host, with its extensions.
    class ClapHostedPlugin
    {
    public:
        ClapHostedPlugin (const clap_plugin_factory_t& factory, const Product& product, TestHost& h)
            : host (h)
        {
            plugin = factory.create_plugin (&factory, &host.host, product.id);

            if (plugin == nullptr || ! plugin->init (plugin))
                return;

            params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
            state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
            ports = extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
            configs = extension<ClapPluginAudioPortsConfig> (clapAudioPortsConfigExtension);
            latency = extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
            gui = extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
            timer = extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
        }

        ~ClapHostedPlugin()
        {
            if (plugin == nullptr)
                return;

            stop();
            plugin->destroy (plugin);
        }

        template <typename Extension>
        const Extension* extension (const char* id) const
        {
            return static_cast<const Extension*> (plugin->get_extension (plugin, id));
        }

        bool start (double rate = 48000.0)
        {
            if (! plugin->activate (plugin, rate, 1, 4096) || ! plugin->start_processing (plugin))
                return false;

            active = true;
            return true;
        }

        void stop()
        {
            if (! active)
                return;

            plugin->stop_processing (plugin);
            plugin->deactivate (plugin);
            active = false;
        }

        // One process call over the whole of `in`, output beside the input.
        clap_process_status process (const Audio& in, Audio& out, const InputEvents* events = nullptr,
                                     OutputEvents* sent = nullptr)
        {
            const auto frames = (std::uint32_t) in[0].size();
            out.assign (outputChannels, std::vector<float> (frames));
            std::vector<float*> inputs, outputs;

            for (auto& c : in)
                inputs.push_back (const_cast<float*> (c.data()));

            for (auto& c : out)
                outputs.push_back (c.data());

            clap_audio_buffer_t input { inputs.data(), nullptr, (std::uint32_t) inputs.size(), 0, 0 };
            clap_audio_buffer_t output { outputs.data(), nullptr, (std::uint32_t) outputs.size(), 0, 0 };
            const InputEvents none;
            OutputEvents ignored;
            const clap_process_t p { steadyTime, frames, nullptr, &input, &output, 1, 1,
                                     &(events != nullptr ? events : &none)->list, &(sent != nullptr ? sent : &ignored)->list };
            steadyTime += frames;
            return plugin->process (plugin, &p);
        }

        // Blocks of `block` frames, events none.
        Audio run (const Audio& in, int block)
        {
            Audio out (in.size() == 1 ? outputChannels : in.size(), std::vector<float> (in[0].size()));

            for (size_t at = 0; at < in[0].size(); at += (size_t) block)
            {
                const auto n = std::min ((size_t) block, in[0].size() - at);
                Audio part, result;

                for (auto& c : in)
                    part.emplace_back (c.begin() + (long) at, c.begin() + (long) (at + n));

                process (part, result);

                for (size_t c = 0; c < result.size(); ++c)
                    std::copy (result[c].begin(), result[c].end(), out[c].begin() + (long) at);
            }

            return out;
        }

        double value (clap_id id) const
        {
            double v = -1000.0;
            params->get_value (plugin, id, &v);
            return v;
        }

        void flush (const InputEvents& in, OutputEvents& out)       { params->flush (plugin, &in.list, &out.list); }

        void pumpTimer (int milliseconds)
        {
            for (int t = 0; t < milliseconds; t += 10)
            {
                timer->on_timer (plugin, host.timer);
                juce::Thread::sleep (10);
            }
        }

        std::string save() const
        {
            std::string bytes;
            const clap_ostream_t stream { &bytes, [] (const clap_ostream_t* s, const void* data, std::uint64_t size) -> std::int64_t
            {
                // A stream that takes at most 100 bytes a call, as some hosts' do.
                const auto n = std::min<std::uint64_t> (size, 100);
                static_cast<std::string*> (s->ctx)->append (static_cast<const char*> (data), n);
                return (std::int64_t) n;
            } };
            EXPECT_TRUE (state->save (plugin, &stream));
            return bytes;
        }

        bool load (const std::string& bytes) const
        {
            struct Reader { const std::string& bytes; size_t at = 0; } reader { bytes };
            const clap_istream_t stream { &reader, [] (const clap_istream_t* s, void* buffer, std::uint64_t size) -> std::int64_t
            {
                auto& r = *static_cast<Reader*> (s->ctx);
                const auto n = std::min<std::uint64_t> ({ size, 100, r.bytes.size() - r.at });
                std::memcpy (buffer, r.bytes.data() + r.at, n);
                r.at += n;
                return (std::int64_t) n;
            } };
            return state->load (plugin, &stream);
        }

        TestHost& host;
        const clap_plugin_t* plugin = nullptr;
        const clap_plugin_params_t* params = nullptr;
        const clap_plugin_state_t* state = nullptr;
        const clap_plugin_audio_ports_t* ports = nullptr;
        const ClapPluginAudioPortsConfig* configs = nullptr;
        const clap_plugin_latency_t* latency = nullptr;
        const clap_plugin_gui_t* gui = nullptr;
        const clap_plugin_timer_support_t* timer = nullptr;
        size_t outputChannels = 2;
        std::int64_t steadyTime = 0;
        bool active = false;
    };

    Audio noiseBlock (int frames, int channels = 2)
    {
        juce::Random random (11);
        Audio audio ((size_t) channels, std::vector<float> ((size_t) frames));

        for (auto& channel : audio)
            for (auto& x : channel)
                x = random.nextFloat() - 0.5f;

        return audio;
    }

    Audio part (const Audio& audio, size_t from, size_t to)
    {
        Audio out;

        for (auto& c : audio)
            out.emplace_back (c.begin() + (long) from, c.begin() + (long) to);

        return out;
    }

    double worst (const Audio& expected, const Audio& actual)
    {
        double w = 0.0;

        for (size_t c = 0; c < expected.size(); ++c)
            w = std::max (w, deviation (expected[c], actual[c]));

        return w;
    }

    class ClapEntry : public ::testing::TestWithParam<Product>
    {
    protected:
        void SetUp() override
        {
            factory = factoryOf (GetParam());
            ASSERT_NE (factory, nullptr) << dlerror();
            reference = GetParam().make();
        }

        const ProductInfo& product() const         { return reference->product; }
        const ParameterRow& row (clap_id id) const  { return product().parameters[id]; }

        clap_id indexOf (const char* name) const
        {
            for (int i = 0; i < product().numParameters(); ++i)
                if (std::string (product().parameters[(size_t) i].name) == name)
                    return (clap_id) i;

            ADD_FAILURE() << "no parameter " << name;
            return 0;
        }

        // The product's processor given the same panel value, the way VST2 takes it.
        void setReference (const char* name, double panelValue)
        {
            const auto i = indexOf (name);
            reference->setParameter ((int) i, panel_units::toValue (row (i), panelValue));
        }

        Audio referenceRun (Audio audio)
        {
            ProcessorDriver { *reference }.process (audio);
            return audio;
        }

        const clap_plugin_factory_t* factory = nullptr;
        std::unique_ptr<EqualizerProcessor> reference;
    };
}

// What a host lists before it makes an instance; the module exports nothing else.
TEST_P (ClapEntry, DescribesTheProductAndExportsOnlyItsEntry)
{
    const auto& p = GetParam();
    auto* entry = entryOf (p);
    ASSERT_NE (entry, nullptr);
    EXPECT_TRUE (clap_version_is_compatible (entry->clap_version));
    EXPECT_EQ (entry->get_factory ("no.such.factory"), nullptr);
    EXPECT_EQ (dlsym (moduleOf (p), "lv2_descriptor"), nullptr);
    EXPECT_EQ (dlsym (moduleOf (p), "_Z18createPluginFilterv"), nullptr);

    ASSERT_EQ (factory->get_plugin_count (factory), 1u);
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 1), nullptr);
    const auto* d = factory->get_plugin_descriptor (factory, 0);
    ASSERT_NE (d, nullptr);
    EXPECT_STREQ (d->id, p.id);
    EXPECT_STREQ (d->name, p.name);
    EXPECT_STREQ (d->vendor, "Tirsal");
    EXPECT_STREQ (d->url, "https://www.tirsal.com");
    EXPECT_TRUE (juce::String (d->manual_url).startsWith ("https://www.tirsal.com"));
    EXPECT_STREQ (d->version, "1.1.5");

    std::vector<std::string> features;

    for (auto** f = d->features; *f != nullptr; ++f)
        features.emplace_back (*f);

    EXPECT_EQ (features, (std::vector<std::string> { "audio-effect", "equalizer", "stereo", "mono" }));

    TestHost host;
    EXPECT_EQ (factory->create_plugin (factory, &host.host, "com.tirsal.other"), nullptr);
}

// One parameter per table row, its id the index, as the names table names it and
// in the panel's units; switch positions and words round trip through the texts.
TEST_P (ClapEntry, ParametersAreTheTableInPanelUnitsWithTheirTexts)
{
    TestHost host;
    ClapHostedPlugin plugin (*factory, GetParam(), host);
    ASSERT_NE (plugin.params, nullptr);
    ASSERT_EQ (plugin.params->count (plugin.plugin), (std::uint32_t) product().numParameters());

    for (clap_id i = 0; i < (clap_id) product().numParameters(); ++i)
    {
        SCOPED_TRACE (row (i).name);
        clap_param_info_t info {};
        ASSERT_TRUE (plugin.params->get_info (plugin.plugin, i, &info));
        EXPECT_EQ (info.id, i);
        EXPECT_STREQ (info.name, product().readableNames[i].name);
        EXPECT_NE ((info.flags & CLAP_PARAM_IS_AUTOMATABLE), 0u);

        const bool switched = row (i).kind == ParameterKind::stepped || row (i).kind == ParameterKind::toggle;
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, switched);

        const auto range = panel_units::range (row (i));
        EXPECT_EQ (info.min_value, range.minimum);
        EXPECT_EQ (info.max_value, range.maximum);
        EXPECT_EQ (info.default_value, panel_units::fromValue (row (i), row (i).defaultValue));
        EXPECT_EQ (plugin.value (i), info.default_value);

        // A band's controls lie under its name; the rest under the main path.
        const auto module = juce::String (info.module);
        EXPECT_TRUE (row (i).section < 0 ? module == "Main" : juce::String (info.name).startsWith (module + " ")) << module;

        char text[CLAP_NAME_SIZE] {};
        double back = -1000.0;

        if (row (i).kind == ParameterKind::stepped)
        {
            for (int position = 0; position <= row (i).steps; ++position)
            {
                ASSERT_TRUE (plugin.params->value_to_text (plugin.plugin, i, position, text, sizeof (text)));
                EXPECT_EQ (juce::String (text), reference->parameterText ((int) i, (float) position / (float) row (i).steps));
                ASSERT_TRUE (plugin.params->text_to_value (plugin.plugin, i, text, &back));
                EXPECT_EQ (back, position) << text;
            }
        }
        else if (row (i).kind == ParameterKind::toggle)
        {
            const auto& names = product().readableNames[i];

            for (const auto& [position, word] : { std::pair { 0.0, names.off }, std::pair { 1.0, names.on } })
            {
                ASSERT_TRUE (plugin.params->value_to_text (plugin.plugin, i, position, text, sizeof (text)));
                EXPECT_STREQ (text, word);
                ASSERT_TRUE (plugin.params->text_to_value (plugin.plugin, i, word, &back));
                EXPECT_EQ (back, position);
            }
        }
        else
        {
            for (double number : { range.minimum, -3.5, 0.0, 2.25, range.maximum })
            {
                ASSERT_TRUE (plugin.params->value_to_text (plugin.plugin, i, number, text, sizeof (text)));
                ASSERT_TRUE (plugin.params->text_to_value (plugin.plugin, i, text, &back)) << text;
                EXPECT_NEAR (back, number, 1.0e-5) << text;
            }
        }

        EXPECT_FALSE (plugin.params->text_to_value (plugin.plugin, i, "no such text", &back));
    }

    // The texts a person types: the same reading as the editor's entry.
    struct Typed { const char* parameter; const char* text; double value; };
    const Typed typed[] { { "outputVol", "-6 dB", -6.0 }, { "outputVol", "+3.5db", 3.5 }, { "lowCutFreq", "off", 0.0 },
                          { GetParam().boostGain, "4", 4.0 }, { "phaseOn", "ON", 1.0 } };

    for (const auto& t : typed)
    {
        double v = -1000.0;
        EXPECT_TRUE (plugin.params->text_to_value (plugin.plugin, indexOf (t.parameter), t.text, &v)) << t.text;
        EXPECT_NEAR (v, t.value, 1.0e-5) << t.text;
    }

    const auto beyond = (clap_id) product().numParameters();
    clap_param_info_t info {};
    char text[16];
    double v;
    EXPECT_FALSE (plugin.params->get_info (plugin.plugin, beyond, &info));
    EXPECT_FALSE (plugin.params->get_value (plugin.plugin, beyond, &v));
    EXPECT_FALSE (plugin.params->value_to_text (plugin.plugin, beyond, 0.0, text, sizeof (text)));
}

// The first block plays the values its first frame sets at once; events inside a
// block take effect at their frames, a switch then moving in audio time from
// there: the same samples as the processor given the values at those frames.
TEST_P (ClapEntry, RendersAsTheProcessorWithEventsAtTheirFrames)
{
    const auto& p = GetParam();
    TestHost host;
    ClapHostedPlugin plugin (*factory, p, host);
    ASSERT_TRUE (plugin.start());
    ASSERT_NE (plugin.latency, nullptr);
    EXPECT_EQ (plugin.latency->get (plugin.plugin), 0u);

    const std::pair<const char*, double> settings[] { { "lowCutFreq", 2.0 }, { "phaseOn", 1.0 }, { "outputVol", -6.0 } };
    InputEvents first;

    for (const auto& [name, value] : settings)
    {
        first.add (0, indexOf (name), value);
        setReference (name, value);
    }

    ProcessorDriver { *reference }.prepare (48000.0);
    const auto in = noiseBlock (24000);
    Audio out1, out2;
    plugin.process (part (in, 0, 4800), out1, &first);

    // A band's switch at frame 1000 and its gain at frame 3001 of the next block.
    InputEvents inside;
    inside.add (1000, indexOf (p.boostSwitch), p.boostPosition);
    inside.add (3001, indexOf (p.boostGain), 10.0);
    OutputEvents sent;
    plugin.process (part (in, 4800, in[0].size()), out2, &inside, &sent);

    const auto expected1 = referenceRun (part (in, 0, 4800));
    auto expected2 = referenceRun (part (in, 4800, 5800));
    setReference (p.boostSwitch, p.boostPosition);
    const auto middle = referenceRun (part (in, 5800, 7801));
    setReference (p.boostGain, 10.0);
    const auto rest = referenceRun (part (in, 7801, in[0].size()));

    for (size_t c = 0; c < 2; ++c)
    {
        expected2[c].insert (expected2[c].end(), middle[c].begin(), middle[c].end());
        expected2[c].insert (expected2[c].end(), rest[c].begin(), rest[c].end());
    }

    EXPECT_LT (worst (expected1, out1), 1.0e-6);
    EXPECT_LT (worst (expected2, out2), 1.0e-6);
    EXPECT_GT (deviation (part (in, 4800, in[0].size())[0], out2[0]), 0.1);   // the band is at work
    EXPECT_TRUE (sent.events.empty());   // the host's own changes are not echoed back
    EXPECT_EQ (plugin.value (indexOf (p.boostGain)), 10.0);
}

// flush sets values without audio, inactive or between blocks; a later block plays
// them as the processor does with the same values.
TEST_P (ClapEntry, FlushAppliesEventsWithoutAudio)
{
    const auto& p = GetParam();
    TestHost host;
    ClapHostedPlugin plugin (*factory, p, host);
    ASSERT_NE (plugin.params, nullptr);

    InputEvents before;
    before.add (0, indexOf ("outputVol"), 4.0);
    before.add (0, indexOf (p.boostGain), -7.0);
    OutputEvents sent;
    plugin.flush (before, sent);
    EXPECT_EQ (plugin.value (indexOf ("outputVol")), 4.0);
    EXPECT_TRUE (sent.events.empty());

    ASSERT_TRUE (plugin.start());
    setReference ("outputVol", 4.0);
    setReference (p.boostGain, -7.0);
    ProcessorDriver { *reference }.prepare (48000.0);
    const auto in = noiseBlock (19200);
    const auto out1 = plugin.run (part (in, 0, 4800), 480);

    InputEvents between;
    between.add (0, indexOf (p.boostSwitch), p.boostPosition);
    plugin.flush (between, sent);
    EXPECT_EQ (plugin.value (indexOf (p.boostSwitch)), p.boostPosition);
    const auto out2 = plugin.run (part (in, 4800, in[0].size()), 480);

    EXPECT_LT (worst (referenceRun (part (in, 0, 4800)), out1), 1.0e-6);
    setReference (p.boostSwitch, p.boostPosition);
    EXPECT_LT (worst (referenceRun (part (in, 4800, in[0].size())), out2), 1.0e-6);
}

// The state is the document VST2 stores, byte for byte; another instance restored
// from it plays and saves the same, tells the host to read the values again and
// reports the values it changed as gestures of their own.
TEST_P (ClapEntry, StateIsTheProductsDocument)
{
    const auto& p = GetParam();
    TestHost host;
    ClapHostedPlugin saved (*factory, p, host);
    ASSERT_NE (saved.state, nullptr);

    InputEvents settings;
    settings.add (0, indexOf (p.boostSwitch), p.boostPosition);
    settings.add (0, indexOf (p.boostGain), -4.0);
    settings.add (0, indexOf ("outputVol"), 6.0);
    OutputEvents ignored;
    saved.flush (settings, ignored);
    setReference (p.boostSwitch, p.boostPosition);
    setReference (p.boostGain, -4.0);
    setReference ("outputVol", 6.0);

    const auto document = saved.save();
    juce::MemoryBlock expected;
    reference->getStateInformation (expected);
    EXPECT_EQ (document, std::string (static_cast<const char*> (expected.getData()), expected.getSize()));

    ASSERT_TRUE (saved.start());
    const auto in = noiseBlock (9600);
    const auto playedBefore = saved.run (in, 512);

    TestHost otherHost;
    ClapHostedPlugin restored (*factory, p, otherHost);
    ASSERT_TRUE (restored.load (document));
    EXPECT_EQ (otherHost.rescans.load(), 1);
    EXPECT_EQ (restored.value (indexOf ("outputVol")), 6.0);
    EXPECT_EQ (restored.save(), document);

    // The restore reaches the host from the message timer: each changed value
    // inside a gesture, the unchanged ones as they are.
    restored.pumpTimer (300);
    EXPECT_GT (otherHost.flushRequests.load(), 0);
    OutputEvents reported;
    restored.flush (InputEvents(), reported);
    const auto gain = indexOf ("outputVol");
    const std::vector<OutputEvents::Event> gesture { { CLAP_EVENT_PARAM_GESTURE_BEGIN, gain, 0.0 },
                                                    { CLAP_EVENT_PARAM_VALUE, gain, 6.0 },
                                                    { CLAP_EVENT_PARAM_GESTURE_END, gain, 0.0 } };
    EXPECT_NE (std::search (reported.events.begin(), reported.events.end(), gesture.begin(), gesture.end()), reported.events.end());

    ASSERT_TRUE (restored.start());
    EXPECT_EQ (restored.run (in, 512), playedBefore);

    EXPECT_FALSE (restored.load (std::string()));
    EXPECT_TRUE (restored.load ("not a document"));
    EXPECT_EQ (restored.save(), document);   // what it cannot read changes nothing
}

// The latency high accuracy adds: 0 to start with; a state turning it on while
// active asks the host for a restart and keeps the latency the host was told until
// then, the reactivated plug-in reports the processor's; inactive, the host hears
// the latency changed. A state that leaves the latency as it is asks for nothing.
TEST_P (ClapEntry, LatencyChangesReachTheHostThroughARestart)
{
    const auto& p = GetParam();
    const auto documentOf = [this] (bool high)
    {
        reference->setHighAccuracy (high);
        juce::MemoryBlock document;
        reference->getStateInformation (document);
        return std::string (static_cast<const char*> (document.getData()), document.getSize());
    };
    const auto high = documentOf (true), plain = documentOf (false);

    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        auto expected = p.make();
        ProcessorDriver { *expected }.prepare (rate);
        expected->setHighAccuracy (true);
        const auto delay = (std::uint32_t) expected->getLatencySamples();
        ASSERT_GT (delay, 0u);

        TestHost host;
        ClapHostedPlugin plugin (*factory, p, host);
        ASSERT_NE (plugin.latency, nullptr);
        ASSERT_TRUE (plugin.start (rate));
        EXPECT_EQ (plugin.latency->get (plugin.plugin), 0u);
        const auto in = noiseBlock (2048);
        plugin.run (in, 512);

        ASSERT_TRUE (plugin.load (high));
        EXPECT_EQ (host.restartRequests.load(), 1);
        EXPECT_EQ (host.latencyChanges.load(), 0);
        EXPECT_EQ (plugin.latency->get (plugin.plugin), 0u);   // unchanged while active
        plugin.run (in, 512);

        // The host's restart.
        plugin.stop();
        ASSERT_TRUE (plugin.start (rate));
        EXPECT_EQ (plugin.latency->get (plugin.plugin), delay);
        ASSERT_TRUE (plugin.load (high));
        EXPECT_EQ (host.restartRequests.load(), 1);

        plugin.stop();
        const auto changesBefore = host.latencyChanges.load();
        ASSERT_TRUE (plugin.load (plain));
        EXPECT_EQ (host.latencyChanges.load(), changesBefore + 1);
        EXPECT_EQ (host.restartRequests.load(), 1);
        EXPECT_EQ (plugin.latency->get (plugin.plugin), 0u);
        ASSERT_TRUE (plugin.start (rate));
        EXPECT_EQ (plugin.latency->get (plugin.plugin), 0u);
    }
}

// Our command-line host answers the restart: after a state with high accuracy it
// reports the plug-in's new latency to whoever listens and plays on; inactive, it
// reads the latency the plug-in says changed.
TEST_P (ClapEntry, CommandLineHostReportsTheLatencyAfterARestart)
{
    const auto& p = GetParam();
    auto expected = p.make();
    ProcessorDriver { *expected }.prepare (48000.0);
    expected->setHighAccuracy (true);
    const auto delay = expected->getLatencySamples();
    juce::MemoryBlock high, plain;
    expected->getStateInformation (high);
    expected->setHighAccuracy (false);
    expected->getStateInformation (plain);

    juce::String error;
    auto plugin = host::loadClapPlugin (juce::File (p.path), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 512);
    EXPECT_EQ (plugin->getLatencySamples(), 0);

    struct Listener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                told.push_back (processor->getLatencySamples());
        }
        std::vector<int> told;
    } listener;
    plugin->addListener (&listener);

    plugin->setStateInformation (high.getData(), (int) high.getSize());
    EXPECT_EQ (plugin->getLatencySamples(), delay);
    EXPECT_EQ (listener.told, std::vector<int> { delay });

    // Still playing, the band at work through the raised rate.
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    float peak = 0.0f;

    for (int b = 0; b < 8; ++b)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (audio.getWritePointer (c), 0.5f, 512);

        plugin->processBlock (audio, midi);
        peak = std::max (peak, audio.getMagnitude (0, 512));
    }

    EXPECT_GT (peak, 0.1f);

    plugin->releaseResources();
    plugin->setStateInformation (plain.getData(), (int) plain.getSize());
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    plugin->removeListener (&listener);
}

// The layouts the processor plays: stereo to start with, mono and mono to stereo
// where the host chooses them, each rendering as the processor in that layout.
TEST_P (ClapEntry, AudioPortsOfferStereoMonoAndMonoToStereo)
{
    const auto& p = GetParam();
    TestHost host;
    ClapHostedPlugin plugin (*factory, p, host);
    ASSERT_NE (plugin.ports, nullptr);
    ASSERT_NE (plugin.configs, nullptr);

    const auto portOf = [&] (bool input)
    {
        clap_audio_port_info_t info {};
        EXPECT_EQ (plugin.ports->count (plugin.plugin, input), 1u);
        EXPECT_TRUE (plugin.ports->get (plugin.plugin, 0, input, &info));
        EXPECT_EQ (info.flags & CLAP_AUDIO_PORT_IS_MAIN, (std::uint32_t) CLAP_AUDIO_PORT_IS_MAIN);
        EXPECT_STREQ (info.port_type, info.channel_count == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO);
        return info.channel_count;
    };

    EXPECT_EQ (portOf (true), 2u);
    EXPECT_EQ (portOf (false), 2u);
    ASSERT_EQ (plugin.configs->count (plugin.plugin), 3u);
    EXPECT_FALSE (plugin.configs->select (plugin.plugin, 3));

    struct Layout { std::uint32_t inputs, outputs; };
    const Layout layouts[] { { 2, 2 }, { 1, 1 }, { 1, 2 } };

    for (std::uint32_t id = 0; id < 3; ++id)
    {
        ClapAudioPortsConfig config {};
        ASSERT_TRUE (plugin.configs->get (plugin.plugin, id, &config));
        EXPECT_EQ (config.id, id);
        EXPECT_EQ (config.mainInputChannelCount, layouts[id].inputs);
        EXPECT_EQ (config.mainOutputChannelCount, layouts[id].outputs);
    }

    // Mono to stereo, then mono: a band boosted, against the processor so laid out.
    for (std::uint32_t id : { 2u, 1u })
    {
        SCOPED_TRACE (id);
        ASSERT_TRUE (plugin.configs->select (plugin.plugin, id));
        EXPECT_EQ (portOf (true), layouts[id].inputs);
        EXPECT_EQ (portOf (false), layouts[id].outputs);

        plugin.outputChannels = layouts[id].outputs;
        ASSERT_TRUE (plugin.start());
        InputEvents boost;
        boost.add (0, indexOf (p.boostSwitch), p.boostPosition);
        boost.add (0, indexOf (p.boostGain), 8.0);
        const auto in = noiseBlock (4800, 1);
        Audio out;
        plugin.process (in, out, &boost);
        plugin.stop();

        auto local = p.make();
        ProcessorDriver driver { *local };
        local->setParameter ((int) indexOf (p.boostSwitch), panel_units::toValue (row (indexOf (p.boostSwitch)), p.boostPosition));
        local->setParameter ((int) indexOf (p.boostGain), panel_units::toValue (row (indexOf (p.boostGain)), 8.0));
        driver.prepare (48000.0, 1, (int) layouts[id].outputs);
        Audio expected (layouts[id].outputs, in[0]);
        driver.process (expected);

        ASSERT_EQ (out.size(), expected.size());
        EXPECT_LT (worst (expected, out), 1.0e-6);
        EXPECT_GT (deviation (in[0], out[0]), 0.1);
    }
}

// Silence through a chain at rest lets the host stop calling; sound, a ringing
// tail or a change keeps it going.
TEST_P (ClapEntry, SleepsOnSilenceOnceTheChainIsAtRest)
{
    const auto& p = GetParam();
    TestHost host;
    ClapHostedPlugin plugin (*factory, p, host);
    ASSERT_TRUE (plugin.start());

    const Audio silence (2, std::vector<float> (256));
    Audio out;
    const auto statusesOver = [&] (int blocks, const InputEvents* events = nullptr)
    {
        std::vector<clap_process_status> statuses;

        for (int b = 0; b < blocks; ++b)
            statuses.push_back (plugin.process (silence, out, b == 0 ? events : nullptr));

        return statuses;
    };

    // 48 kHz settles within 2048 frames: eight blocks of 256.
    const auto fresh = statusesOver (10);
    EXPECT_EQ (fresh.front(), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ (fresh.back(), CLAP_PROCESS_SLEEP);

    InputEvents boost;
    boost.add (10, indexOf (p.boostGain), 10.0);
    boost.add (10, indexOf (p.boostSwitch), p.boostPosition);
    const auto changed = statusesOver (1, &boost);
    EXPECT_EQ (changed.front(), CLAP_PROCESS_CONTINUE);

    const auto sound = noiseBlock (256);
    EXPECT_EQ (plugin.process (sound, out), CLAP_PROCESS_CONTINUE);

    // The tail rings on, and the switch steps on through silence, before rest comes.
    const auto after = statusesOver (200);
    EXPECT_EQ (after.front(), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ (after.back(), CLAP_PROCESS_SLEEP);
    EXPECT_EQ (out, silence);
}

// A host's threads: activation and audio on one, flush from another while no
// block runs (ThreadSanitizer watches this in its build), and the editor-side
// changes from the message thread meanwhile.
TEST_P (ClapEntry, FlushFromAnotherThreadBetweenActivationsIsRaceFree)
{
    const auto& p = GetParam();
    TestHost host (false);
    ClapHostedPlugin plugin (*factory, p, host);
    ASSERT_NE (plugin.params, nullptr);

    std::mutex turn;                 // the host's own: process and flush never overlap
    std::atomic<bool> done { false };

    std::thread audio ([&]
    {
        const auto in = noiseBlock (256);
        Audio out;

        for (int round = 0; round < 20; ++round)
        {
            const std::lock_guard<std::mutex> hold (turn);
            plugin.start (round % 2 == 0 ? 48000.0 : 44100.0);

            for (int k = 0; k < 20; ++k)
            {
                InputEvents events;
                events.add ((std::uint32_t) (k * 11 % 256), indexOf (p.boostGain), (k % 21) - 10.0);
                events.add ((std::uint32_t) (k * 7 % 256), indexOf (p.boostSwitch), k % 3);
                std::sort (events.events.begin(), events.events.end(),
                           [] (auto& a, auto& b) { return a.header.time < b.header.time; });
                plugin.process (in, out, &events);
            }

            plugin.stop();
        }

        done = true;
    });

    int flushes = 0;

    while (! done.load() || flushes == 0)
    {
        const std::lock_guard<std::mutex> hold (turn);
        InputEvents events;
        events.add (0, indexOf ("outputVol"), (flushes % 41) - 20.0);
        OutputEvents sent;
        plugin.flush (events, sent);
        EXPECT_EQ (plugin.value (indexOf ("outputVol")), (flushes % 41) - 20.0);
        ++flushes;
    }

    audio.join();
}

// The editor in a host's X11 window, its messages pumped from the host's timer:
// its size is a zoom step, the host may choose another, and a restored state
// reaches the host as value events. Without the host's timers no editor is made,
// though a scanner still sees that there is one.
TEST_P (ClapEntry, EditorEmbedsInTheHostsWindowOnTheHostsTimer)
{
    REQUIRE_DISPLAY();
    const auto& p = GetParam();

    {
        TestHost timerless (false);
        ClapHostedPlugin plugin (*factory, p, timerless);
        ASSERT_NE (plugin.gui, nullptr);
        EXPECT_TRUE (plugin.gui->is_api_supported (plugin.plugin, CLAP_WINDOW_API_X11, false));
        EXPECT_FALSE (plugin.gui->create (plugin.plugin, CLAP_WINDOW_API_X11, false));
    }

    TestHost host;
    ClapHostedPlugin plugin (*factory, p, host);
    ASSERT_NE (plugin.gui, nullptr);
    ASSERT_NE (plugin.timer, nullptr);
    EXPECT_NE (host.timer, CLAP_INVALID_ID);
    EXPECT_GT (host.timerPeriod, 0u);

    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (plugin.gui->get_preferred_api (plugin.plugin, &api, &floating));
    EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (floating);
    EXPECT_FALSE (plugin.gui->is_api_supported (plugin.plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (plugin.gui->is_api_supported (plugin.plugin, CLAP_WINDOW_API_WAYLAND, false));

    // The screen is shared: test programs running side by side take turns.
    juce::InterProcessLock screen ("orvo-tests-screen");
    const juce::InterProcessLock::ScopedLockType onScreen (screen);
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1600, 600, 0, 0, 0);
    XMapWindow (display, window);
    XFlush (display);

    ASSERT_TRUE (plugin.gui->create (plugin.plugin, CLAP_WINDOW_API_X11, false));
    clap_window_t parent {};
    parent.api = CLAP_WINDOW_API_X11;
    parent.x11 = window;
    ASSERT_TRUE (plugin.gui->set_parent (plugin.plugin, &parent));
    EXPECT_TRUE (plugin.gui->show (plugin.plugin));
    plugin.pumpTimer (300);

    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE (plugin.gui->get_size (plugin.plugin, &width, &height));
    EXPECT_EQ (width * 3, height * 8);
    EXPECT_GE (width, 800u);

    // The host proposes sizes: the nearest zoom step is what it gets.
    std::uint32_t w = 1010, h = 100;
    ASSERT_TRUE (plugin.gui->adjust_size (plugin.plugin, &w, &h));
    EXPECT_EQ (std::make_pair (w, h), std::make_pair (1000u, 375u));
    EXPECT_FALSE (plugin.gui->set_size (plugin.plugin, 1010, 375));
    ASSERT_TRUE (plugin.gui->set_size (plugin.plugin, 1200, 450));
    plugin.pumpTimer (100);
    ASSERT_TRUE (plugin.gui->get_size (plugin.plugin, &width, &height));
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (1200u, 450u));
    EXPECT_EQ (host.requestedWidth.load(), 0u);   // the host's own choice is not asked back

    // A document with the output at +6 dB, as a preset load or A/B in the editor
    // changes it, reaches the host inside a gesture.
    OutputEvents drained;
    plugin.flush (InputEvents(), drained);
    reference->setParameter ((int) indexOf ("outputVol"), panel_units::toValue (row (indexOf ("outputVol")), 6.0));
    juce::MemoryBlock document;
    reference->getStateInformation (document);
    ASSERT_TRUE (plugin.load (std::string (static_cast<const char*> (document.getData()), document.getSize())));
    plugin.pumpTimer (400);

    OutputEvents sent;
    plugin.flush (InputEvents(), sent);
    const auto gain = indexOf ("outputVol");
    const std::vector<OutputEvents::Event> gesture { { CLAP_EVENT_PARAM_GESTURE_BEGIN, gain, 0.0 },
                                                    { CLAP_EVENT_PARAM_VALUE, gain, 6.0 },
                                                    { CLAP_EVENT_PARAM_GESTURE_END, gain, 0.0 } };
    EXPECT_NE (std::search (sent.events.begin(), sent.events.end(), gesture.begin(), gesture.end()), sent.events.end());

    EXPECT_TRUE (plugin.gui->hide (plugin.plugin));
    plugin.gui->destroy (plugin.plugin);
    XDestroyWindow (display, window);
    XCloseDisplay (display);
}

// The queue of the plug-in's own changes: in order, and a change that finds it
// full marks its parameter instead of being lost without trace.
TEST (ClapOutbox, KeepsOrderAndMarksWhatAFullQueueLost)
{
    ClapOutbox outbox (3, 4);

    for (int k = 0; k < 6; ++k)
        outbox.post ({ k % 3, ClapOutbox::Kind::value, (float) k });

    ClapOutbox::Change change;
    std::vector<float> taken;

    while (outbox.pop (change))
        taken.push_back (change.normalised);

    EXPECT_EQ (taken, (std::vector<float> { 0.0f, 1.0f, 2.0f, 3.0f }));
    EXPECT_FALSE (outbox.takeOverflow (0));
    EXPECT_TRUE (outbox.takeOverflow (1));
    EXPECT_TRUE (outbox.takeOverflow (2));
    EXPECT_FALSE (outbox.takeOverflow (2));

    // Room again once taken, round the ring.
    outbox.post ({ 1, ClapOutbox::Kind::begin, 0.0f });
    ASSERT_TRUE (outbox.pop (change));
    EXPECT_EQ (change.kind, ClapOutbox::Kind::begin);
    EXPECT_FALSE (outbox.pop (change));
}

// Producers on several threads and a consumer on another (ThreadSanitizer watches
// this in its build): each producer's changes arrive whole and in its order, or
// are marked as lost.
TEST (ClapOutbox, ManyProducersOneConsumerLoseNothingUnmarked)
{
    constexpr int producers = 4, perProducer = 5000;
    ClapOutbox outbox (producers, 256);
    std::atomic<int> running { producers };
    std::vector<std::thread> threads;

    for (int t = 0; t < producers; ++t)
        threads.emplace_back ([&, t]
        {
            for (int k = 0; k < perProducer; ++k)
                outbox.post ({ t, ClapOutbox::Kind::value, (float) k });

            --running;
        });

    std::vector<float> last (producers, -1.0f);
    std::vector<int> received (producers, 0);
    bool ordered = true;
    ClapOutbox::Change change;

    for (bool more = true; more;)
    {
        more = running.load() > 0;

        while (outbox.pop (change))
        {
            ordered = ordered && change.normalised > last[(size_t) change.parameter];
            last[(size_t) change.parameter] = change.normalised;
            ++received[(size_t) change.parameter];
        }
    }

    for (auto& thread : threads)
        thread.join();

    EXPECT_TRUE (ordered);

    for (int t = 0; t < producers; ++t)
        EXPECT_TRUE (received[(size_t) t] == perProducer || outbox.takeOverflow (t)) << t;
}

INSTANTIATE_TEST_SUITE_P (Products, ClapEntry, ::testing::ValuesIn (products),
                          [] (const auto& info) { return juce::String (info.param.name).removeCharacters ("-").toStdString(); });
