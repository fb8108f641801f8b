// The LV2 build driven as LV2 hosts drive it, straight through the C interface:
// with no host features at all, one frame per call, controls changed between
// runs, the host's bypass, and the state interface beside running audio.
#include "processor/ProcessorFixture.h"

#include "formats/lv2/Lv2Ports.h"
#include "processor/PanelUnits.h"

#include "widgets/GuiTestSupport.h"

#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <X11/Xlib.h>

#include <atomic>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace
{
    struct Product
    {
        const char* name;
        const char* bundle;
        std::function<std::unique_ptr<EqualizerProcessor>()> make;
        const char* boostSwitch;     // a band switch, a position and its gain
        double boostPosition;
        const char* boostGain;
    };

    const Product products[] {
        { "ORVO-Q3", ORVO_Q3_LV2, [] { return std::make_unique<Orvo_q3AudioProcessor>(); }, "midFreq", 3, "midGain" },
        { "ORVO-Q7", ORVO_Q7_LV2, [] { return std::make_unique<Orvo_q7AudioProcessor>(); }, "highMidFreq", 5, "highMidGain" },
    };

    void PrintTo (const Product& p, std::ostream* out) { *out << p.name; }

    // The module stays loaded to the end: it keeps JUCE's singletons of its own.
    void* moduleOf (const Product& product)
    {
        const auto path = std::string (product.bundle) + "/" + product.name + ".so";
        return dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }

    const LV2_Descriptor* descriptorOf (const Product& product)
    {
        auto* library = moduleOf (product);
        auto entry = library != nullptr ? reinterpret_cast<const LV2_Descriptor* (*) (std::uint32_t)> (dlsym (library, "lv2_descriptor"))
                                        : nullptr;
        return entry != nullptr ? entry (0) : nullptr;
    }

    const LV2UI_Descriptor* uiDescriptorOf (const Product& product)
    {
        auto* library = moduleOf (product);
        auto entry = library != nullptr ? reinterpret_cast<const LV2UI_Descriptor* (*) (std::uint32_t)> (dlsym (library, "lv2ui_descriptor"))
                                        : nullptr;
        return entry != nullptr ? entry (0) : nullptr;
    }

    struct UridMap
    {
        std::map<std::string, LV2_URID> ids;
        LV2_URID_Map map { this, [] (LV2_URID_Map_Handle handle, const char* uri)
        {
            auto& known = static_cast<UridMap*> (handle)->ids;
            return known.emplace (uri, (LV2_URID) known.size() + 1).first->second;
        } };
        LV2_Feature feature { LV2_URID__map, &map };
        const LV2_Feature* features[2] { &feature, nullptr };
    };

    // The properties a store hands over, by key, for a later restore.
    struct SavedState
    {
        std::map<std::uint32_t, std::pair<std::string, std::uint32_t>> properties;   // key -> (bytes, type)

        static LV2_State_Status store (LV2_State_Handle h, std::uint32_t key, const void* value, size_t size,
                                       std::uint32_t type, std::uint32_t)
        {
            static_cast<SavedState*> (h)->properties[key] = { std::string (static_cast<const char*> (value), size), type };
            return LV2_STATE_SUCCESS;
        }

        static const void* retrieve (LV2_State_Handle h, std::uint32_t key, size_t* size, std::uint32_t* type,
                                     std::uint32_t* flags)
        {
            auto& properties = static_cast<SavedState*> (h)->properties;
            const auto found = properties.find (key);

            if (found == properties.end())
                return nullptr;

            *size = found->second.first.size();
            *type = found->second.second;
            *flags = LV2_STATE_IS_POD;
            return found->second.first.data();
        }
    };

    // One instance with its ports: the controls in the panel's units, the host's
    // bypass and the latency the plug-in reports.
    class Lv2Host
    {
    public:
        Lv2Host (const LV2_Descriptor& d, const ProductInfo& p, const LV2_Feature* const* features, double rate = 48000.0)
            : descriptor (d), product (p)
        {
            for (const auto& row : product.parameters)
                controls.push_back ((float) panel_units::fromValue (row, row.defaultValue));

            handle = descriptor.instantiate (&descriptor, rate, "", features);

            if (handle == nullptr)
                return;

            for (int i = 0; i < product.numParameters(); ++i)
                descriptor.connect_port (handle, lv2_ports::parameterPort (i), &controls[(size_t) i]);

            descriptor.connect_port (handle, lv2_ports::enabledPort (product), &enabled);
            descriptor.connect_port (handle, lv2_ports::latencyPort (product), &latency);
            descriptor.activate (handle);
        }

        ~Lv2Host()
        {
            if (handle != nullptr)
            {
                descriptor.deactivate (handle);
                descriptor.cleanup (handle);
            }
        }

        void set (const char* name, double panelValue)     { controls[(size_t) indexOf (name)] = (float) panelValue; }

        // Processes the stereo audio into out, `frames` per call, ports connected anew each call.
        void run (const std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out, int frames)
        {
            const auto total = in[0].size();
            out = { std::vector<float> (total), std::vector<float> (total) };

            for (size_t at = 0; at < total; at += (size_t) frames)
            {
                const auto n = std::min ((size_t) frames, total - at);

                for (std::uint32_t c = 0; c < 2; ++c)
                {
                    descriptor.connect_port (handle, lv2_ports::inputLeft + c, const_cast<float*> (in[c].data() + at));
                    descriptor.connect_port (handle, lv2_ports::outputLeft + c, out[c].data() + at);
                }

                descriptor.run (handle, (std::uint32_t) n);
            }
        }

        LV2_State_Status store (SavedState& state)
        {
            auto* iface = static_cast<const LV2_State_Interface*> (descriptor.extension_data (LV2_STATE__interface));
            return iface->save (handle, SavedState::store, &state, LV2_STATE_IS_POD, nullptr);
        }

        LV2_State_Status restore (SavedState& state)
        {
            auto* iface = static_cast<const LV2_State_Interface*> (descriptor.extension_data (LV2_STATE__interface));
            return iface->restore (handle, SavedState::retrieve, &state, 0, nullptr);
        }

        int indexOf (const char* name) const
        {
            for (int i = 0; i < product.numParameters(); ++i)
                if (std::string (product.parameters[(size_t) i].name) == name)
                    return i;

            ADD_FAILURE() << "no parameter " << name;
            return 0;
        }

        const LV2_Descriptor& descriptor;
        const ProductInfo& product;
        LV2_Handle handle = nullptr;
        std::vector<float> controls;
        float enabled = 1.0f, latency = -1.0f;
    };

    std::vector<std::vector<float>> stereoNoise (int frames)
    {
        juce::Random random (11);
        std::vector<std::vector<float>> audio (2, std::vector<float> ((size_t) frames));

        for (auto& channel : audio)
            for (auto& x : channel)
                x = random.nextFloat() - 0.5f;

        return audio;
    }

    double worst (const std::vector<std::vector<float>>& expected, const std::vector<std::vector<float>>& actual)
    {
        return std::max (deviation (expected[0], actual[0]), deviation (expected[1], actual[1]));
    }

    // A session state holding the product's document, as a host keeps it.
    SavedState sessionWith (UridMap& urids, const juce::MemoryBlock& document)
    {
        SavedState state;
        state.properties[urids.map.map (urids.map.handle, lv2_ports::documentKey)]
            = { std::string (static_cast<const char*> (document.getData()), document.getSize()),
                urids.map.map (urids.map.handle, "http://lv2plug.in/ns/ext/atom#Chunk") };
        return state;
    }

    juce::MemoryBlock documentOf (EqualizerProcessor& p, bool highAccuracy)
    {
        p.setHighAccuracy (highAccuracy);
        juce::MemoryBlock document;
        p.getStateInformation (document);
        return document;
    }

    class Lv2Entry : public ::testing::TestWithParam<Product>
    {
    protected:
        void SetUp() override
        {
            descriptor = descriptorOf (GetParam());
            ASSERT_NE (descriptor, nullptr) << dlerror();
            reference = GetParam().make();
        }

        // The product's processor given the same panel values, the way VST2 takes them.
        void setReference (const char* name, double panelValue)
        {
            for (int i = 0; i < reference->getNumParameters(); ++i)
                if (std::string (reference->product.parameters[(size_t) i].name) == name)
                    reference->setParameter (i, panel_units::toValue (reference->product.parameters[(size_t) i], panelValue));
        }

        std::vector<std::vector<float>> referenceRun (std::vector<std::vector<float>> audio)
        {
            ProcessorDriver { *reference }.process (audio);
            return audio;
        }

        const LV2_Descriptor* descriptor = nullptr;
        std::unique_ptr<EqualizerProcessor> reference;
    };
}

// lv2apply's way: no features, one frame per call, controls set before the first
// run, which plays them from its first frame without a glide.
TEST_P (Lv2Entry, RunsWithoutHostFeaturesFromThePortValuesOneFrameAtATime)
{
    const auto& product = GetParam();
    const LV2_Feature* none[] { nullptr };
    Lv2Host plugin (*descriptor, reference->product, none);
    ASSERT_NE (plugin.handle, nullptr);

    const std::pair<const char*, double> settings[] { { product.boostSwitch, product.boostPosition },
                                                      { product.boostGain, 3.0 }, { "lowCutFreq", 2.0 },
                                                      { "phaseOn", 1.0 }, { "outputVol", -6.0 } };
    for (const auto& [name, value] : settings)
    {
        plugin.set (name, value);
        setReference (name, value);
    }

    ProcessorDriver { *reference }.prepare (48000.0);
    const auto in = stereoNoise (9600);
    std::vector<std::vector<float>> out;
    plugin.run (in, out, 1);

    EXPECT_LT (worst (referenceRun (in), out), 1.0e-6);
    EXPECT_EQ (plugin.latency, 0.0f);
}

// A control changed between runs takes effect at that frame, and a switch then
// steps through its positions in audio time: the result does not depend on how
// the host cuts the audio into runs.
TEST_P (Lv2Entry, ControlChangesTakeEffectInAudioTime)
{
    const auto& product = GetParam();
    const LV2_Feature* none[] { nullptr };
    Lv2Host plugin (*descriptor, reference->product, none);
    ASSERT_NE (plugin.handle, nullptr);
    ProcessorDriver driver { *reference };
    driver.prepare (48000.0);

    const auto in = stereoNoise (48000);
    const auto part = [&] (size_t from, size_t to)
    {
        return std::vector<std::vector<float>> { std::vector<float> (in[0].begin() + (long) from, in[0].begin() + (long) to),
                                                 std::vector<float> (in[1].begin() + (long) from, in[1].begin() + (long) to) };
    };
    const auto first = part (0, 4800), rest = part (4800, in[0].size());
    std::vector<std::vector<float>> out1, out2;

    plugin.run (first, out1, 64);
    plugin.set (product.boostSwitch, product.boostPosition);
    plugin.set (product.boostGain, 10.0);
    plugin.run (rest, out2, 100);

    const auto expected1 = referenceRun (first);
    setReference (product.boostSwitch, product.boostPosition);
    setReference (product.boostGain, 10.0);
    const auto expected2 = referenceRun (rest);

    EXPECT_LT (worst (expected1, out1), 1.0e-6);
    EXPECT_LT (worst (expected2, out2), 1.0e-6);
    EXPECT_GT (deviation (rest[0], out2[0]), 0.1);   // the band is at work
}

// The host's bypass port passes the audio untouched and leaves the power switch alone.
TEST_P (Lv2Entry, HostBypassPassesTheAudioUntouched)
{
    const auto& product = GetParam();
    UridMap urids;
    Lv2Host plugin (*descriptor, reference->product, urids.features);
    ASSERT_NE (plugin.handle, nullptr);
    plugin.set (product.boostSwitch, product.boostPosition);
    plugin.set (product.boostGain, 10.0);
    plugin.enabled = 0.0f;

    const auto in = stereoNoise (4096);
    std::vector<std::vector<float>> out;
    plugin.run (in, out, 512);
    EXPECT_EQ (out, in);

    SavedState state;
    ASSERT_EQ (plugin.store (state), LV2_STATE_SUCCESS);
    const auto& document = state.properties.begin()->second.first;
    reference->setStateInformation (document.data(), (int) document.size());
    EXPECT_EQ (reference->getParameter (reference->product.bypassIndex), 1.0f);
}

// The state is the product's whole document: another instance restored from it
// stores the same document and sounds the same. A factory preset's state holds only
// where its file lies, which names the preset and changes no value; a state with
// nothing of ours changes nothing; without the host's URI map there is no state.
TEST_P (Lv2Entry, StateCarriesTheWholeDocument)
{
    const auto& product = GetParam();
    UridMap urids;
    Lv2Host saved (*descriptor, reference->product, urids.features);
    ASSERT_NE (saved.handle, nullptr);
    saved.set (product.boostSwitch, product.boostPosition);
    saved.set (product.boostGain, -4.0);
    saved.set ("outputVol", 6.0);

    const auto in = stereoNoise (4800);
    std::vector<std::vector<float>> playedBefore, played;
    saved.run (in, playedBefore, 512);
    saved.run (in, playedBefore, 512);

    SavedState session;
    ASSERT_EQ (saved.store (session), LV2_STATE_SUCCESS);
    ASSERT_EQ (session.properties.size(), 1u);
    const auto document = session.properties.begin()->second.first;
    reference->setStateInformation (document.data(), (int) document.size());
    EXPECT_EQ (reference->getParameter (saved.indexOf ("outputVol")), 0.65f);

    // A host restores the session into a fresh instance, its ports as saved.
    Lv2Host restored (*descriptor, reference->product, urids.features);
    restored.controls = saved.controls;
    ASSERT_EQ (restored.restore (session), LV2_STATE_SUCCESS);
    restored.run (in, played, 512);
    restored.run (in, played, 512);
    EXPECT_EQ (played, playedBefore);

    SavedState again;
    restored.store (again);
    EXPECT_EQ (again.properties, session.properties);

    // A factory preset: the name only.
    SavedState preset;
    preset.properties[urids.map.map (urids.map.handle, lv2_ports::presetPathKey)]
        = { std::string ("Bass/Bass Definition") + reference->product.presetExtension + '\0',
            urids.map.map (urids.map.handle, "http://lv2plug.in/ns/ext/atom#String") };
    ASSERT_EQ (restored.restore (preset), LV2_STATE_SUCCESS);
    SavedState named;
    restored.store (named);
    const auto& namedDocument = named.properties.begin()->second.first;
    reference->setStateInformation (namedDocument.data(), (int) namedDocument.size());
    EXPECT_EQ (reference->getActivePresetPath(), juce::String ("Bass/Bass Definition") + reference->product.presetExtension);
    EXPECT_EQ (reference->getParameter (saved.indexOf ("outputVol")), 0.65f);

    SavedState empty, unchanged;
    ASSERT_EQ (restored.restore (empty), LV2_STATE_SUCCESS);
    restored.store (unchanged);
    EXPECT_EQ (unchanged.properties, named.properties);

    const LV2_Feature* none[] { nullptr };
    Lv2Host unmapped (*descriptor, reference->product, none);
    SavedState nothing;
    EXPECT_EQ (unmapped.store (nothing), LV2_STATE_ERR_NO_FEATURE);
    EXPECT_TRUE (nothing.properties.empty());
}

// Saving and restoring on another thread while the audio thread runs with
// changing controls, the states turning high accuracy and with it the latency port
// on and off (ThreadSanitizer watches this in its build).
TEST_P (Lv2Entry, StateCallsBesideRunningAudioAreRaceFree)
{
    const auto& product = GetParam();
    UridMap urids;
    Lv2Host plugin (*descriptor, reference->product, urids.features);
    ASSERT_NE (plugin.handle, nullptr);
    std::atomic<bool> done { false };

    std::thread audio ([&]
    {
        const auto in = stereoNoise (256);
        std::vector<std::vector<float>> out;

        for (int k = 0; k < 400; ++k)
        {
            plugin.set (product.boostGain, (k % 21) - 10.0);
            plugin.set (product.boostSwitch, k % 3);
            plugin.run (in, out, 64);
        }

        done = true;
    });

    int rounds = 0;
    auto high = sessionWith (urids, documentOf (*reference, true));
    auto plain = sessionWith (urids, documentOf (*reference, false));

    while (! done.load() || rounds < 20)
    {
        SavedState state;
        EXPECT_EQ (plugin.store (state), LV2_STATE_SUCCESS);
        EXPECT_EQ (plugin.restore (state), LV2_STATE_SUCCESS);
        EXPECT_EQ (plugin.restore (rounds % 2 == 0 ? high : plain), LV2_STATE_SUCCESS);   // the latency port changes
        ++rounds;

        if (done.load() && rounds >= 20)
            break;
    }

    audio.join();
}

// The latency port: 0 until a state turns high accuracy on, then the delay the
// processor reports at the instance's rate, on every run; a state restored while
// deactivated is there from the first run after activation. The bundle declares
// the port where the entry reads it, with a range that holds what it reports.
TEST_P (Lv2Entry, LatencyPortReportsTheDelayOfHighAccuracy)
{
    const auto& product = GetParam();
    UridMap urids;
    const auto in = stereoNoise (1024);
    std::vector<std::vector<float>> out;
    const auto high = sessionWith (urids, documentOf (*reference, true));
    const auto plain = sessionWith (urids, documentOf (*reference, false));
    int largest = 0;

    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        auto expected = product.make();
        ProcessorDriver { *expected }.prepare (rate);
        expected->setHighAccuracy (true);
        const auto delay = expected->getLatencySamples();
        ASSERT_GT (delay, 0);
        largest = std::max (largest, delay);

        Lv2Host plugin (*descriptor, reference->product, urids.features, rate);
        ASSERT_NE (plugin.handle, nullptr);
        plugin.run (in, out, 512);
        EXPECT_EQ (plugin.latency, 0.0f);

        auto session = high;
        ASSERT_EQ (plugin.restore (session), LV2_STATE_SUCCESS);
        plugin.run (in, out, 512);
        EXPECT_EQ (plugin.latency, (float) delay);

        plugin.latency = -1.0f;   // written anew each run, bypassed too
        plugin.enabled = 0.0f;
        plugin.run (in, out, 512);
        EXPECT_EQ (plugin.latency, (float) delay);
        plugin.enabled = 1.0f;

        session = plain;
        ASSERT_EQ (plugin.restore (session), LV2_STATE_SUCCESS);
        plugin.run (in, out, 512);
        EXPECT_EQ (plugin.latency, 0.0f);

        plugin.descriptor.deactivate (plugin.handle);
        session = high;
        ASSERT_EQ (plugin.restore (session), LV2_STATE_SUCCESS);
        plugin.descriptor.activate (plugin.handle);
        plugin.run (in, out, 512);
        EXPECT_EQ (plugin.latency, (float) delay);
    }

    const auto ttl = juce::File (juce::String (product.bundle) + "/" + product.name + ".ttl").loadFileAsString();
    const auto at = ttl.indexOf ("lv2:index " + juce::String (lv2_ports::latencyPort (reference->product)) + " ;");
    ASSERT_GE (at, 0) << ttl;
    const auto block = ttl.substring (0, at).fromLastOccurrenceOf ("[", false, false)
                     + ttl.substring (at).upToFirstOccurrenceOf ("]", false, false);
    EXPECT_TRUE (block.contains ("a lv2:OutputPort , lv2:ControlPort ;")) << block;
    EXPECT_TRUE (block.contains ("lv2:symbol \"latency\"")) << block;
    EXPECT_TRUE (block.contains ("lv2:designation lv2:latency")) << block;
    EXPECT_TRUE (block.contains ("lv2:portProperty lv2:integer , lv2:reportsLatency")) << block;
    EXPECT_TRUE (block.contains ("lv2:minimum 0 ;")) << block;
    EXPECT_GE (block.fromFirstOccurrenceOf ("lv2:maximum ", false, false).getIntValue(), largest) << block;
}

// The editor embedded in a host's window: what changes the plug-in's values
// without the host (here a restored state, as a preset load or an A/B switch in the
// editor does) reaches the host's ports through the UI's write function, from the
// host's idle calls on its own thread; the size the editor takes is the window's.
TEST_P (Lv2Entry, EditorWritesTheValuesItChangesToTheHostsPorts)
{
    REQUIRE_DISPLAY();
    const auto& product = GetParam();
    UridMap urids;
    Lv2Host plugin (*descriptor, reference->product, urids.features);
    ASSERT_NE (plugin.handle, nullptr);
    const auto* ui = uiDescriptorOf (product);
    ASSERT_NE (ui, nullptr);
    EXPECT_EQ (std::string (ui->URI), std::string (reference->product.productName == std::string ("ORVO-Q3")
                                                       ? "https://www.tirsal.com/plugins/orvo-q3#ui"
                                                       : "https://www.tirsal.com/plugins/orvo-q7#ui"));

    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1200, 600, 0, 0, 0);
    XMapWindow (display, window);
    XFlush (display);

    struct Host
    {
        std::map<std::uint32_t, float> ports;
        int width = 0, height = 0;
    } host;

    LV2UI_Resize resize { &host, [] (LV2UI_Feature_Handle h, int w, int hgt)
    {
        static_cast<Host*> (h)->width = w;
        static_cast<Host*> (h)->height = hgt;
        return 0;
    } };
    LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, plugin.handle };
    LV2_Feature parent { LV2_UI__parent, (void*) (std::uintptr_t) window };
    LV2_Feature resizing { LV2_UI__resize, &resize };
    const LV2_Feature* features[] { &instanceAccess, &parent, &resizing, &urids.feature, nullptr };

    LV2UI_Widget widget = nullptr;
    auto handle = ui->instantiate (ui, "", "", [] (LV2UI_Controller c, std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* data)
    {
        if (size == sizeof (float) && format == 0)
            static_cast<Host*> (c)->ports[port] = *static_cast<const float*> (data);
    }, &host, &widget, features);
    ASSERT_NE (handle, nullptr);
    EXPECT_NE (widget, nullptr);
    EXPECT_GT (host.width, 500);
    EXPECT_GT (host.height, 200);

    auto* idle = static_cast<const LV2UI_Idle_Interface*> (ui->extension_data (LV2_UI__idleInterface));
    ASSERT_NE (idle, nullptr);
    const auto idleFor = [&] (int milliseconds)
    {
        for (int t = 0; t < milliseconds; t += 10)
        {
            idle->idle (handle);
            juce::Thread::sleep (10);
        }
    };

    idleFor (300);
    host.ports.clear();

    // A document made by the product itself, with the output at +6 dB and a band set.
    reference->setParameter (plugin.indexOf ("outputVol"), panel_units::toValue (reference->product.parameters[(size_t) plugin.indexOf ("outputVol")], 6.0));
    reference->setParameter (plugin.indexOf (product.boostSwitch),
                             panel_units::toValue (reference->product.parameters[(size_t) plugin.indexOf (product.boostSwitch)], product.boostPosition));
    juce::MemoryBlock document;
    reference->getStateInformation (document);
    SavedState state;
    state.properties[urids.map.map (urids.map.handle, lv2_ports::documentKey)]
        = { std::string (static_cast<const char*> (document.getData()), document.getSize()),
            urids.map.map (urids.map.handle, "http://lv2plug.in/ns/ext/atom#Chunk") };
    ASSERT_EQ (plugin.restore (state), LV2_STATE_SUCCESS);
    idleFor (500);

    EXPECT_EQ (host.ports[lv2_ports::parameterPort (plugin.indexOf ("outputVol"))], 6.0f);
    EXPECT_EQ (host.ports[lv2_ports::parameterPort (plugin.indexOf (product.boostSwitch))], (float) product.boostPosition);
    EXPECT_EQ (host.ports.count (lv2_ports::enabledPort (reference->product)), 0u);

    ui->cleanup (handle);
    XDestroyWindow (display, window);
    XCloseDisplay (display);
}

INSTANTIATE_TEST_SUITE_P (Products, Lv2Entry, ::testing::ValuesIn (products),
                          [] (const auto& info) { return juce::String (info.param.name).removeCharacters ("-").toStdString(); });
