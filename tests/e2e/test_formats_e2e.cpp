// The VST3, LV2 and standalone builds, loaded the way their hosts load them:
// identity, parameters as hosts show them, host bypass, state and programs.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q3/Orvo_q3Parameters.h"
#include "orvo-q7/Orvo_q7Parameters.h"
#include "orvo-q3/Orvo_q3FactoryPresets.h"
#include "orvo-q7/Orvo_q7FactoryPresets.h"
#include "host/AudioFiles.h"
#include "host/PluginHost.h"
#include "persistence/PersistenceFixture.h"
#include "widgets/GuiTestSupport.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <csignal>
#include <dlfcn.h>

namespace
{
    struct Product
    {
        const char* name;           // the product's name in VST3 and LV2
        const char* vst2;
        const char* vst3Bundle;
        const char* vst3Binary;
        const char* lv2Bundle;
        const char* lv2Uri;
        const char* standalone;
        const char* componentId;    // VST3 class ids, as hosts print them
        const char* controllerId;
        const char* steppedName;    // a frequency switch, one of its positions and its text
        float steppedValue;
        const char* steppedText;
        int steppedPositions;
        const ProductInfo& (*info)();
        const char* boostSwitch;    // a band set to a frequency at full gain lifts that tone
        float boostPosition;
        const char* boostGain;
        double boostHz;
        const char* clap;
    };

    const Product products[] {
        { "ORVO-Q3", ORVO_Q3_PLUGIN, ORVO_Q3_VST3, ORVO_Q3_VST3_BINARY, ORVO_Q3_LV2, "https://www.tirsal.com/plugins/orvo-q3",
          ORVO_Q3_STANDALONE, "ABCDEF019182FAEB5469727354726F33", "ABCDEF011234ABCD5469727354726F33",
          "midFreq", 3.0f / 6.0f, "1.6 kHz", 7, orvo_q3::productInfo, "midFreq", 0.5f, "midGain", 1595.9, ORVO_Q3_CLAP },
        { "ORVO-Q7", ORVO_Q7_PLUGIN, ORVO_Q7_VST3, ORVO_Q7_VST3_BINARY, ORVO_Q7_LV2, "https://www.tirsal.com/plugins/orvo-q7",
          ORVO_Q7_STANDALONE, "ABCDEF019182FAEB5469727354726F37", "ABCDEF011234ABCD5469727354726F37",
          "lowFreq", 3.0f / 5.0f, "100 Hz", 6, orvo_q7::productInfo, "highMidFreq", 0.5f, "highMidGain", 3300.0, ORVO_Q7_CLAP },
    };

    enum class Format { vst3, lv2 };

    std::unique_ptr<juce::AudioPluginInstance> load (const Product& product, Format format, double rate = 48000.0)
    {
        juce::AudioPluginFormatManager formats;
        formats.addDefaultFormats();
        juce::OwnedArray<juce::PluginDescription> found;

        for (auto* f : formats.getFormats())
        {
            if (format == Format::vst3 && f->getName() == "VST3")
                f->findAllTypesForFile (found, product.vst3Bundle);

            if (format == Format::lv2 && f->getName() == "LV2")
            {
                f->searchPathsForPlugins (juce::File (product.lv2Bundle).getParentDirectory().getFullPathName(), false);
                f->findAllTypesForFile (found, product.lv2Uri);
            }
        }

        if (found.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = formats.createPluginInstance (*found[0], rate, 512, error);
        EXPECT_NE (instance, nullptr) << error;

        if (instance != nullptr)
        {
            instance->setPlayConfigDetails (2, 2, rate, 512);
            instance->prepareToPlay (rate, 512);
        }

        return instance;
    }

    // The VST2 build of the same product, prepared as load() prepares the others.
    std::unique_ptr<juce::AudioPluginInstance> loadVst2 (const Product& product, juce::String& error)
    {
        auto vst2 = host::loadPlugin (product.vst2, 48000.0, 512, error).instance;

        if (vst2 != nullptr)
        {
            vst2->setPlayConfigDetails (2, 2, 48000.0, 512);
            vst2->prepareToPlay (48000.0, 512);
        }

        return vst2;
    }

    // A parameter by its table name, whatever name the format shows.
    juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        const int index = host::findParameter (plugin, name);
        return index >= 0 ? plugin.getParameters()[index] : nullptr;
    }

    // Noise through the plug-in in 512-frame blocks; the same noise on every call.
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, int blocks = 8)
    {
        juce::Random random (7);
        juce::AudioBuffer<float> audio (2, 512 * blocks);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, random.nextFloat() - 0.5f);

        juce::MidiBuffer midi;

        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, b * 512, 512);
            plugin.processBlock (block, midi);
        }

        return audio;
    }

    bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < 2; ++c)
            if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;

        return true;
    }

    // Lets the plug-in's own message thread pass on queued parameter changes and the
    // host deliver them to the audio path, then plays half a second: long enough for
    // any switch to arrive.
    void settle (juce::AudioPluginInstance& plugin)
    {
        for (int i = 0; i < 3; ++i)
        {
            pumpMessages (50);
            render (plugin, 1);
        }

        render (plugin, 48);
    }

    // A stereo tone through the plug-in in 512-frame blocks, at 48 kHz; the level of
    // the last four blocks against the tone's own, in dB.
    double toneGainDb (juce::AudioPluginInstance& plugin, double hz, int blocks)
    {
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        double in = 0.0, out = 0.0;

        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i)
                for (int c = 0; c < 2; ++c)
                    block.setSample (c, i, 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (b * 512 + i) / 48000.0));

            if (b >= blocks - 4)
                in += block.getRMSLevel (0, 0, 512);

            plugin.processBlock (block, midi);

            if (b >= blocks - 4)
                out += block.getRMSLevel (0, 0, 512);
        }

        return juce::Decibels::gainToDecibels (out / in);
    }

    // The host's index of a program: LV2 hosts list the programs as presets in an
    // order of their own, labelled "Program 01" and on; VST3 hosts in program order.
    int hostProgram (juce::AudioPluginInstance& plugin, int program)
    {
        for (int i = 0; i < plugin.getNumPrograms(); ++i)
            if (plugin.getProgramName (i) == "Program " + juce::String (program + 1).paddedLeft ('0', 2))
                return i;

        return program;
    }

    // Runs a program with environment settings before it ("NAME=value", then the
    // program) and arguments after; its exit code, and what it printed in output.
    int runProgram (const juce::StringArray& environmentAndProgram, const juce::StringArray& arguments, juce::String& output)
    {
        juce::StringArray command { "/usr/bin/env" };
        command.addArray (environmentAndProgram);
        command.addArray (arguments);
        juce::ChildProcess child;

        if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return -1;

        output = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);
        return (int) child.getExitCode();
    }

    juce::String readText (const juce::String& path) { return juce::File (path).loadFileAsString(); }

    juce::String hex (const Steinberg::TUID id)
    {
        return juce::String::toHexString (id, 16, 0).toUpperCase();
    }

    void PrintTo (const Product& product, std::ostream* out) { *out << product.name; }

    class Formats : public ::testing::TestWithParam<Product> {};
    class HostedFormats : public ::testing::TestWithParam<std::tuple<Product, Format>> {};
}

//==============================================================================
// The identity a host files sessions under: it must never change.
TEST_P (Formats, Vst3IdentityIsFixed)
{
    const auto& product = GetParam();
    auto* library = dlopen (product.vst3Binary, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();

    using Entry = bool (*) (void*);
    using Exit = bool (*)();
    using GetFactory = Steinberg::IPluginFactory* (*)();
    auto entry = reinterpret_cast<Entry> (dlsym (library, "ModuleEntry"));
    auto exit = reinterpret_cast<Exit> (dlsym (library, "ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (library, "GetPluginFactory"));
    ASSERT_TRUE (entry != nullptr && exit != nullptr && getFactory != nullptr);
    ASSERT_TRUE (entry (library));

    {
        auto* factory = getFactory();
        ASSERT_NE (factory, nullptr);

        Steinberg::PFactoryInfo info;
        ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
        EXPECT_STREQ (info.vendor, "Tirsal");
        EXPECT_STREQ (info.url, "https://www.tirsal.com");
        EXPECT_STREQ (info.email, "support@tirsal.com");

        juce::StringArray classes;

        for (int i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo c;
            ASSERT_EQ (factory->getClassInfo (i, &c), Steinberg::kResultOk);
            EXPECT_STREQ (c.name, product.name);
            classes.add (juce::String (c.category) + " " + hex (c.cid));
        }

        EXPECT_EQ (classes.joinIntoString ("; "),
                   juce::String ("Audio Module Class ") + product.componentId
                       + "; Component Controller Class " + product.controllerId);
        factory->release();
    }

    EXPECT_TRUE (exit());
    dlclose (library);

    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::OwnedArray<juce::PluginDescription> found;

    for (auto* f : formats.getFormats())
        if (f->getName() == "VST3")
            f->findAllTypesForFile (found, product.vst3Bundle);

    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, product.name);
    EXPECT_EQ (found[0]->manufacturerName, "Tirsal");
    EXPECT_EQ (found[0]->category, "Fx|EQ");
    EXPECT_EQ (found[0]->version, "1.1.5");
}

TEST_P (Formats, Lv2DescriptionNamesTheEqualizer)
{
    const auto& product = GetParam();
    const auto manifest = readText (juce::String (product.lv2Bundle) + "/manifest.ttl");
    const auto plugin = readText (juce::String (product.lv2Bundle) + "/" + product.name + ".ttl");
    const auto presets = readText (juce::String (product.lv2Bundle) + "/presets.ttl");
    const juce::String uri (product.lv2Uri);
    const auto& info = product.info();

    EXPECT_TRUE (manifest.contains ("<" + uri + ">\n    a lv2:Plugin ;\n    lv2:binary <" + product.name + ".so>")) << manifest;
    EXPECT_TRUE (plugin.contains ("    a lv2:EQPlugin , lv2:Plugin , doap:Project ;")) << plugin;
    EXPECT_TRUE (plugin.contains (juce::String ("doap:name \"") + product.name + "\""));
    EXPECT_TRUE (plugin.contains ("lv2:optionalFeature lv2:hardRTCapable , urid:map ;"));
    EXPECT_FALSE (plugin.upToFirstOccurrenceOf ("a ui:X11UI", false, false).contains ("requiredFeature"));   // runs anywhere

    // One control port per parameter: its table name as symbol, a readable name, its
    // default and range in the panel's units, and what kind of control it is.
    for (int i = 0; i < info.numParameters(); ++i)
    {
        const auto& row = info.parameters[(size_t) i];
        const auto port = plugin.fromFirstOccurrenceOf ("lv2:symbol \"" + juce::String (row.name) + "\"", true, false)
                              .upToFirstOccurrenceOf ("\n    ]", false, false);
        EXPECT_TRUE (port.contains ("lv2:name \"" + juce::String (info.readableNames[(size_t) i].name) + "\"")) << port;

        switch (row.kind)
        {
            case ParameterKind::toggle:
                EXPECT_TRUE (port.contains ("lv2:portProperty lv2:toggled")) << port;
                EXPECT_TRUE (port.contains ("[ rdfs:label \"" + juce::String (info.readableNames[(size_t) i].on) + "\" ; rdf:value 1.0 ]"));
                break;
            case ParameterKind::stepped:
                EXPECT_TRUE (port.contains ("lv2:maximum " + juce::String (row.steps) + ".0")) << port;
                EXPECT_TRUE (port.contains ("lv2:portProperty lv2:integer , lv2:enumeration")) << port;
                EXPECT_TRUE (port.contains ("[ rdfs:label \"" + juce::String (row.labels.back().label) + "\" ; rdf:value "
                                            + juce::String (row.steps) + ".0 ]")) << port;
                break;
            case ParameterKind::gain:
                EXPECT_TRUE (port.contains ("lv2:default 0.0 ;\n        lv2:minimum -10.0 ;\n        lv2:maximum 10.0")) << port;
                break;
            case ParameterKind::output:
                EXPECT_TRUE (port.contains ("lv2:minimum -20.0 ;\n        lv2:maximum 20.0 ;\n        units:unit units:db")) << port;
                break;
        }
    }

    EXPECT_TRUE (plugin.contains ("lv2:designation lv2:enabled"));
    EXPECT_TRUE (plugin.contains ("lv2:designation lv2:latency"));

    // The factory presets, Init first and then by label, their URIs in the same order;
    // each sets every port and names its file.
    juce::StringArray labels, uris;

    for (auto line : juce::StringArray::fromLines (manifest))
    {
        if (line.startsWith ("<" + uri + "#preset-"))
            uris.add (line);
        if (line.trim().startsWith ("rdfs:label"))
            labels.add (line.fromFirstOccurrenceOf ("\"", false, false).upToLastOccurrenceOf ("\"", false, false));
    }

    ASSERT_EQ (labels.size(), (int) (juce::String (product.name) == "ORVO-Q3" ? orvo_q3::factoryPresets() : orvo_q7::factoryPresets()).size()) << manifest;
    EXPECT_EQ (labels[0], "Init");
    EXPECT_TRUE (labels.contains ("Bass / Bass Definition"));
    auto sortedLabels = labels;
    sortedLabels.remove (0);
    sortedLabels.sort (false);
    sortedLabels.insert (0, "Init");
    EXPECT_EQ (labels, sortedLabels);
    auto sortedUris = uris;
    sortedUris.sort (false);
    EXPECT_EQ (uris, sortedUris);

    const auto bass = presets.fromFirstOccurrenceOf ("rdfs:label \"Bass / Bass Definition\"", false, false)
                          .upToFirstOccurrenceOf (" .\n", false, false);
    EXPECT_EQ (bass.length() - bass.replace ("lv2:symbol", "").length(), 10 * info.numParameters()) << bass;
    EXPECT_TRUE (bass.contains (juce::String ("#presetPath> \"Bass/Bass Definition") + info.presetExtension + "\"")) << bass;
}

TEST_P (Formats, StandaloneAnswersWithoutADisplay)
{
    const auto& product = GetParam();

    const auto run = [&] (const juce::StringArray& arguments, juce::String& output)
    {
        return runProgram ({ "DISPLAY=:4711", "HOME=/nonexistent", product.standalone }, arguments, output);
    };

    juce::String out;
    EXPECT_EQ (run ({ "--version" }, out), 0);
    EXPECT_EQ (out.trim(), juce::String (product.name) + " 1.1.5");

    EXPECT_EQ (run ({ "--help" }, out), 0);
    EXPECT_TRUE (out.contains ("Usage: ")) << out;

    EXPECT_EQ (run ({ "--frobnicate" }, out), 2);
    EXPECT_TRUE (out.contains ("unknown option")) << out;

    EXPECT_EQ (run ({}, out), 1);
    EXPECT_TRUE (out.contains ("cannot open the X display \":4711\"")) << out;
}

// What lilv, the library most LV2 hosts read bundles with, makes of ours.
TEST_P (Formats, Lv2InfoShowsTheEqualizer)
{
    const auto& product = GetParam();
    juce::ChildProcess lv2info;
    const auto path = juce::File (product.lv2Bundle).getParentDirectory().getFullPathName() + ":/usr/lib/lv2";
    ASSERT_TRUE (lv2info.start (juce::StringArray { "/usr/bin/env", "LV2_PATH=" + path, "lv2info", product.lv2Uri }));
    const auto out = lv2info.readAllProcessOutput();
    ASSERT_TRUE (lv2info.waitForProcessToFinish (20000));

    for (const auto* line : { "Class:             Equaliser Plugin", "Author:            Tirsal",
                              "Author Email:      mailto:support@tirsal.com", "Author Homepage:   https://www.tirsal.com",
                              "Has latency:       yes", "Extension Data:    http://lv2plug.in/ns/ext/state#interface",
                              "Class:  http://lv2plug.in/ns/extensions/ui#X11UI", "Init", "Bass / Bass Definition",
                              "Symbol:      enabled", "Designation: http://lv2plug.in/ns/lv2core#enabled" })
        EXPECT_TRUE (out.contains (line)) << line << "\n" << out;

    EXPECT_TRUE (out.contains (juce::String ("Name:              ") + product.name)) << out;
    EXPECT_FALSE (out.contains ("Required Features")) << out;

    // Every parameter is a control port with its table name as symbol.
    for (const auto& row : product.info().parameters)
        EXPECT_TRUE (out.contains (juce::String ("Symbol:      ") + row.name + "\n")) << row.name;
}

// What the LV2 tools themselves make of the bundles: the validator finds nothing
// to report, and lv2apply, which offers a plug-in no features and runs it one
// frame at a time, renders the same samples as the VST2 build given the same
// settings through its text entry.
TEST_P (Formats, Lv2ToolsAcceptAndRunTheBundle)
{
    const auto& product = GetParam();
    juce::String out;
    juce::StringArray files;

    for (const auto& f : juce::File (product.lv2Bundle).findChildFiles (juce::File::findFiles, false, "*.ttl"))
        files.add (f.getFullPathName());

    ASSERT_EQ (files.size(), 3);
    files.sort (false);
    ASSERT_EQ (runProgram ({ "lv2_validate" }, files, out), 0) << out;
    EXPECT_TRUE (out.contains ("Found 0 errors among")) << out;
    EXPECT_FALSE (out.contains ("error:") || out.containsIgnoreCase ("warning")) << out;

    TemporaryHome home;
    const auto input = home.folder.getChildFile ("in.wav");
    const auto fromLv2 = home.folder.getChildFile ("lv2.wav"), fromVst2 = home.folder.getChildFile ("vst2.wav");
    {
        juce::AudioBuffer<float> audio (2, 24000);
        juce::Random random (5);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));
        juce::String error;
        ASSERT_TRUE (host::writeFloatWav (input, audio, 48000.0, error)) << error;
    }

    int steps = 0;
    for (const auto& row : product.info().parameters)
        if (juce::String (row.name) == product.boostSwitch)
            steps = row.steps;

    const auto lv2Path = "LV2_PATH=" + juce::File (product.lv2Bundle).getParentDirectory().getFullPathName();
    ASSERT_EQ (runProgram ({ lv2Path, "lv2apply" }, { "-i", input.getFullPathName(), "-o", fromLv2.getFullPathName(),
                                                     "-c", product.boostGain, "3", "-c", product.boostSwitch,
                                                     juce::String (juce::roundToInt (product.boostPosition * (float) steps)),
                                                     "-c", "outputVol", "-6", product.lv2Uri }, out), 0) << out;
    ASSERT_EQ (runProgram ({ ORVO_HOST_EXE }, { "render", product.vst2, input.getFullPathName(), "-o", fromVst2.getFullPathName(),
                                                "--set", juce::String (product.boostGain) + "=+3",
                                                "--set", juce::String (product.boostSwitch) + "=" + juce::String (product.boostPosition),
                                                "--set", "outputVol=-6 dB" }, out), 0) << out;

    const auto read = [] (const juce::File& file)
    {
        juce::AudioBuffer<float> audio;
        double rate = 0.0;
        juce::String error;
        EXPECT_TRUE (host::readAudioFile (file, audio, rate, error)) << error;
        return audio;
    };

    const auto lv2 = read (fromLv2), vst2 = read (fromVst2), dry = read (input);
    ASSERT_EQ (lv2.getNumSamples(), vst2.getNumSamples());
    float peak = 0.0f, worst = 0.0f, change = 0.0f;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < lv2.getNumSamples(); ++i)
        {
            peak = std::max (peak, std::abs (vst2.getSample (c, i)));
            worst = std::max (worst, std::abs (vst2.getSample (c, i) - lv2.getSample (c, i)));
            change = std::max (change, std::abs (vst2.getSample (c, i) - dry.getSample (c, i)));
        }

    EXPECT_LT (worst, 1.0e-6f * peak);
    EXPECT_GT (change, 0.05f);   // the switch, the gain and the output are at work
}

// Started on a display, the application shows its window; asked to end, it ends
// cleanly and keeps its state for the next start.
TEST_P (Formats, StandaloneShowsItsWindowAndKeepsItsState)
{
    REQUIRE_DISPLAY();
    const auto& product = GetParam();
    TemporaryHome home;

    // Top-level windows whose title holds the text (by default the product's name),
    // with where they stand.
    const auto windows = [&] (const juce::String& title = {})
    {
        juce::Array<juce::Rectangle<int>> found;
        juce::ChildProcess xwininfo;

        if (! xwininfo.start ("xwininfo -root -children"))
            return found;

        for (const auto& line : juce::StringArray::fromLines (xwininfo.readAllProcessOutput()))
        {
            if (! (title.isEmpty() ? line.contains (juce::String ("\"") + product.name + "\"")
                                   : line.upToFirstOccurrenceOf (":", false, false).contains (title)))
                continue;

            // "... 802x366+559+417  +559+417"
            const auto geometry = juce::StringArray::fromTokens (line.fromLastOccurrenceOf (")", false, false).trim()
                                                                     .upToFirstOccurrenceOf (" ", false, false), "x+", "");
            found.add ({ geometry[2].getIntValue(), geometry[3].getIntValue(), geometry[0].getIntValue(), geometry[1].getIntValue() });
        }

        return found;
    };

    // A click on the screen, as a user's mouse makes it.
    const auto click = [] (int x, int y)
    {
        static Display* display = XOpenDisplay (nullptr);
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
    };

    const int before = windows().size();

    // The shell leaves its process number and becomes the application.
    const auto pidFile = home.folder.getChildFile ("app.pid");
    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::StringArray { "/bin/sh", "-c", "echo $$ > \"$1\"; exec env HOME=\"$2\" \"$3\"", "sh",
                                                pidFile.getFullPathName(), home.folder.getFullPathName(), product.standalone },
                            0));
    bool shown = false;

    for (int i = 0; i < 100 && ! shown; ++i)
    {
        juce::Thread::sleep (100);
        shown = windows().size() > before;
    }

    ASSERT_TRUE (shown);
    juce::Thread::sleep (300);

    // Options > Audio Settings... opens the settings inside the window: no window of
    // their own, and the editor below them shaded. The screen is shared while clicking.
    {
        juce::InterProcessLock screen ("orvo-tests-screen");
        screen.enter();
        const auto window = windows().getLast();
        const auto inEditor = window.getBottomLeft() + juce::Point<int> (12, -12);
        const auto unshaded = screenPixelAt (inEditor.x, inEditor.y);
        const auto brightness = [] (unsigned int rgb) { return (rgb >> 16 & 0xff) + (rgb >> 8 & 0xff) + (rgb & 0xff); };

        click (window.getX() + 40, window.getY() + 16);   // the Options button
        juce::Thread::sleep (500);
        click (window.getX() + 60, window.getY() + 40);   // the menu's first item
        bool shaded = false;

        for (int i = 0; i < 50 && ! shaded; ++i)
        {
            juce::Thread::sleep (100);
            shaded = brightness (screenPixelAt (inEditor.x, inEditor.y)) < brightness (unshaded) * 3 / 4;
        }

        EXPECT_TRUE (shaded) << std::hex << unshaded << " " << screenPixelAt (inEditor.x, inEditor.y);
        EXPECT_EQ (windows().size(), before + 1);
        EXPECT_TRUE (windows ("Settings").isEmpty());
        parkRealPointer();
    }
    const auto pid = pidFile.loadFileAsString().trim().getIntValue();
    ASSERT_GT (pid, 0);
    kill ((pid_t) pid, SIGTERM);
    ASSERT_TRUE (app.waitForProcessToFinish (10000));
    EXPECT_EQ (app.getExitCode(), 0u);

    const auto settings = home.folder.getChildFile (".config").getChildFile (juce::String (product.name) + ".settings");
    EXPECT_TRUE (settings.loadFileAsString().contains ("filterState")) << settings.getFullPathName();

    // Closing with a nearly full disk: the state cannot be saved, the previous file
    // stays whole, and the application says so once. The saved state is taken out
    // first, so that closing has something new to save.
    auto previous = juce::parseXML (settings);
    ASSERT_NE (previous, nullptr);
    previous->removeChildElement (previous->getChildByAttribute ("name", "filterState"), true);
    const auto kept = previous->toString();
    SmallDisk disk (settings.getParentDirectory(), "size=256k");

    if (! disk.mounted)
        return;   // no tmpfs here: the checked writer's own tests stand in

    ASSERT_TRUE (settings.replaceWithText (kept));
    disk.fillUp (disk.folder.getChildFile ("filler"), 100);

    juce::ChildProcess full;
    ASSERT_TRUE (full.start (juce::StringArray { "/bin/sh", "-c", "echo $$ > \"$1\"; exec env HOME=\"$2\" \"$3\" 2>&1", "sh",
                                                 pidFile.getFullPathName(), home.folder.getFullPathName(), product.standalone }));
    juce::Thread::sleep (1500);
    kill ((pid_t) pidFile.loadFileAsString().trim().getIntValue(), SIGTERM);
    const auto said = full.readAllProcessOutput();
    ASSERT_TRUE (full.waitForProcessToFinish (10000));
    EXPECT_EQ (full.getExitCode(), 0u);
    EXPECT_EQ (settings.loadFileAsString(), kept);
    EXPECT_EQ (said.upToLastOccurrenceOf ("the previous ones are kept.", true, false).fromFirstOccurrenceOf (": the settings", true, false),
               ": the settings could not be saved to " + settings.getFullPathName() + ": the disk is full; the previous ones are kept.")
        << said;
    EXPECT_EQ (said.indexOf ("could not be saved"), said.lastIndexOf ("could not be saved"));   // once
}

// The command-line host speaks every format: the same settings, given as the panel
// shows them, render the same samples through VST2, VST3, LV2 and CLAP.
TEST_P (Formats, CommandLineHostRendersEveryFormatAlike)
{
    const auto& product = GetParam();
    TemporaryHome home;
    const juce::StringArray settings { "--set", juce::String (product.steppedName) + "=" + product.steppedText,
                                       "--set", "lowGain=+3", "--set", "phaseOn=On", "--set", "outputVol=-6 dB" };

    const auto run = [&] (const juce::StringArray& arguments, juce::String& output)
    {
        const auto lv2Path = "LV2_PATH=" + juce::File (product.lv2Bundle).getParentDirectory().getFullPathName();
        return runProgram ({ lv2Path, ORVO_HOST_EXE }, arguments, output);
    };

    juce::String out;
    juce::MemoryBlock rendered[4];
    const juce::String plugins[] { product.vst2, product.vst3Bundle, product.lv2Uri, product.clap };

    for (int i = 0; i < 4; ++i)
    {
        const auto wav = home.folder.getChildFile ("out" + juce::String (i) + ".wav");
        auto arguments = juce::StringArray { "render", plugins[i], "-o", wav.getFullPathName() };
        arguments.addArray (settings);
        ASSERT_EQ (run (arguments, out), 0) << plugins[i] << "\n" << out;
        ASSERT_TRUE (wav.loadFileAsData (rendered[i]));
    }

    EXPECT_EQ (rendered[1], rendered[0]) << "VST3";
    EXPECT_EQ (rendered[2], rendered[0]) << "LV2";
    EXPECT_EQ (rendered[3], rendered[0]) << "CLAP";

    EXPECT_EQ (run ({ "info", product.vst3Bundle }, out), 0);
    EXPECT_TRUE (out.contains (juce::String ("name: ") + product.name) && out.contains ("vendor: Tirsal")) << out;
    EXPECT_TRUE (out.contains (juce::String (product.steppedName) + " (")) << out;   // and the name VST3 hosts show
    EXPECT_EQ (run ({ "info", product.lv2Bundle }, out), 0);
    EXPECT_TRUE (out.contains (juce::String ("identifier: ") + product.lv2Uri)) << out;

    // State files of each format go back into the same format.
    const auto state = home.folder.getChildFile ("vst3.state");
    EXPECT_EQ (run ({ "state", "save", product.vst3Bundle, state.getFullPathName(), "--set", "outputVol=+6 dB" }, out), 0) << out;
    EXPECT_EQ (run ({ "state", "load", product.vst3Bundle, state.getFullPathName() }, out), 0) << out;
    EXPECT_TRUE (out.contains ("outputVol (Output) = 0.65")) << out;

    // CLAP stores the very bytes VST2 does: its state files go into either.
    const auto clapState = home.folder.getChildFile ("clap.state"), vst2State = home.folder.getChildFile ("vst2.state");
    EXPECT_EQ (run ({ "state", "save", product.clap, clapState.getFullPathName(), "--set", "outputVol=+6 dB" }, out), 0) << out;
    EXPECT_EQ (run ({ "state", "save", product.vst2, vst2State.getFullPathName(), "--set", "outputVol=+6 dB" }, out), 0) << out;
    juce::MemoryBlock clapBytes, vst2Bytes;
    EXPECT_TRUE (clapState.loadFileAsData (clapBytes) && vst2State.loadFileAsData (vst2Bytes) && clapBytes.getSize() > 0);
    EXPECT_EQ (clapBytes, vst2Bytes);
    EXPECT_EQ (run ({ "state", "load", product.vst2, clapState.getFullPathName() }, out), 0) << out;
    EXPECT_TRUE (out.contains ("outputVol = 0.65")) << out;
    EXPECT_EQ (run ({ "info", product.clap }, out), 0);
    EXPECT_TRUE (out.contains ("format: CLAP") && out.contains (juce::String ("name: ") + product.name)
                 && out.contains (juce::String (product.steppedName) + " (")) << out;

    // A preset written through one format sounds the same through every other.
    const auto preset = home.folder.getChildFile (juce::String ("made-in-vst3") + product.info().presetExtension);
    auto save = juce::StringArray { "preset", "save", product.vst3Bundle, preset.getFullPathName() };
    save.addArray (settings);
    ASSERT_EQ (run (save, out), 0) << out;

    for (int i = 0; i < 4; ++i)
    {
        const auto wav = home.folder.getChildFile ("preset" + juce::String (i) + ".wav");
        ASSERT_EQ (run ({ "render", plugins[i], "-o", wav.getFullPathName(), "--preset", preset.getFullPathName() }, out), 0)
            << plugins[i] << "\n" << out;
        ASSERT_TRUE (wav.loadFileAsData (rendered[i]));
    }

    EXPECT_EQ (rendered[1], rendered[0]) << "VST3";
    EXPECT_EQ (rendered[2], rendered[0]) << "LV2";
    EXPECT_EQ (rendered[3], rendered[0]) << "CLAP";

    // Text the plug-in cannot read stops the command and says what it reads.
    for (const auto& bad : { juce::String (product.steppedName) + "=1.7kHz", juce::String ("phaseOn=maybe"), juce::String ("lowGain=loud") })
    {
        EXPECT_EQ (run ({ "render", product.vst3Bundle, "-o", home.folder.getChildFile ("x.wav").getFullPathName(), "--set", bad }, out), 1) << bad;
        EXPECT_TRUE (out.contains ("does not read") && out.contains ("1.6 kHz")) << out;
    }
}

INSTANTIATE_TEST_SUITE_P (Products, Formats, ::testing::ValuesIn (products),
                          [] (const auto& info) { return juce::String (info.param.name).removeCharacters ("-").toStdString(); });

//==============================================================================
TEST_P (HostedFormats, ParametersShowTheirPositionsAndTexts)
{
    const auto& [product, format] = GetParam();
    auto plugin = load (product, format);
    ASSERT_NE (plugin, nullptr);

    auto* stepped = parameter (*plugin, product.steppedName);
    auto* toggle = parameter (*plugin, "phaseOn");
    auto* gain = parameter (*plugin, "lowGain");
    auto* output = parameter (*plugin, "outputVol");
    ASSERT_TRUE (stepped != nullptr && toggle != nullptr && gain != nullptr && output != nullptr);

    EXPECT_TRUE (stepped->isDiscrete());
    EXPECT_EQ (stepped->getNumSteps(), product.steppedPositions);
    EXPECT_TRUE (toggle->isDiscrete());
    EXPECT_EQ (toggle->getNumSteps(), 2);
    EXPECT_FALSE (gain->isDiscrete());
    EXPECT_FALSE (output->isDiscrete());

    if (format == Format::lv2)
    {
        EXPECT_TRUE (toggle->isBoolean());   // VST3 has no toggles, only two steps
    }

    // Names and switch words a person reads, the power switch among them.
    const auto& info = product.info();
    EXPECT_EQ (parameter (*plugin, "bypass")->getName (64), "Power");
    for (size_t i = 0; i < info.parameters.size(); ++i)
        if (juce::String (info.parameters[i].name) == product.steppedName)
            EXPECT_EQ (stepped->getName (64), juce::String (info.readableNames[i].name));
    juce::AudioProcessorParameter* shape = nullptr;
    const ReadableName* words = nullptr;

    for (size_t i = 0; i < info.readableNames.size() && shape == nullptr; ++i)
        if (juce::String (info.readableNames[i].off) != "Off")
        {
            shape = parameter (*plugin, info.parameters[i].name);
            words = &info.readableNames[i];
        }

    ASSERT_TRUE (shape != nullptr);
    shape->setValueNotifyingHost (1.0f);

    stepped->setValueNotifyingHost (product.steppedValue);
    gain->setValueNotifyingHost (0.75f);
    toggle->setValueNotifyingHost (1.0f);
    settle (*plugin);

    // The words are ours in VST3; an LV2 host reads them from the toggle's scale
    // points (Lv2DescriptionNamesTheEqualizer), where JUCE's own hosting says On/Off.
    if (format == Format::vst3)
    {
        EXPECT_EQ (shape->getCurrentValueAsText(), juce::String (words->on));
        EXPECT_EQ (shape->getText (0.0f, 64), juce::String (words->off));
    }

    EXPECT_EQ (stepped->getCurrentValueAsText(), juce::String (product.steppedText));
    EXPECT_EQ (toggle->getCurrentValueAsText(), "On");

    // LV2 has no texts for continuous values: hosts show the number, in the same scale.
    if (format == Format::vst3)
    {
        EXPECT_EQ (gain->getCurrentValueAsText(), "5.00");
        EXPECT_EQ (output->getCurrentValueAsText(), "0.00db");
    }
    else
    {
        EXPECT_FLOAT_EQ (gain->getCurrentValueAsText().getFloatValue(), 5.0f);
        EXPECT_FLOAT_EQ (output->getCurrentValueAsText().getFloatValue(), 0.0f);
    }
}

// The same settings give the same samples in every format.
TEST_P (HostedFormats, RendersTheSameSamplesAsVst2)
{
    const auto& [product, format] = GetParam();
    auto plugin = load (product, format);
    juce::String error;
    auto vst2 = loadVst2 (product, error);
    ASSERT_TRUE (plugin != nullptr && vst2 != nullptr) << error;

    const std::pair<const char*, float> settings[] { { product.steppedName, product.steppedValue }, { "lowGain", 0.8f },
                                                     { "highCutFreq", 0.2f }, { "outputVol", 0.6f }, { "phaseOn", 1.0f } };

    for (auto* p : vst2->getParameters())
        for (const auto& row : product.info().parameters)
            if (p->getName (64) == row.name)
                p->setValue (row.defaultValue);   // VST2 hosts know no defaults

    for (auto* instance : { plugin.get(), vst2.get() })
    {
        for (const auto& [name, value] : settings)
            parameter (*instance, name)->setValueNotifyingHost (value);

        settle (*instance);

        // Preparing again loads every section at once, so both start from rest.
        instance->releaseResources();
        instance->prepareToPlay (48000.0, 512);
    }

    EXPECT_TRUE (sameSamples (render (*plugin), render (*vst2)));
}

// An offline render in a host that never runs a message loop: a switch set once
// reaches its position within the audio, in every format.
TEST_P (HostedFormats, SwitchesMoveInAudioTimeWithoutAMessageLoop)
{
    const auto& [product, format] = GetParam();
    auto plugin = load (product, format);
    juce::String error;
    auto vst2 = loadVst2 (product, error);
    ASSERT_TRUE (plugin != nullptr && vst2 != nullptr) << error;

    for (auto* instance : { plugin.get(), vst2.get() })
    {
        parameter (*instance, product.boostSwitch)->setValueNotifyingHost (product.boostPosition);
        parameter (*instance, product.boostGain)->setValueNotifyingHost (1.0f);
        EXPECT_GT (toneGainDb (*instance, product.boostHz, 60), 10.0) << instance->getPluginDescription().pluginFormatName;
    }
}

// The host's bypass is a wire, whatever the curve, and leaves the product's own
// power switch as it was.
TEST_P (HostedFormats, HostBypassPassesTheAudioUntouched)
{
    const auto& [product, format] = GetParam();
    auto plugin = load (product, format);
    ASSERT_NE (plugin, nullptr);
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    // Never to be mistaken for the product's "bypass", the power switch.
    if (format == Format::vst3)
    {
        EXPECT_EQ (bypass->getName (64), "Host Bypass");
    }

    parameter (*plugin, product.steppedName)->setValueNotifyingHost (product.steppedValue);
    parameter (*plugin, "lowGain")->setValueNotifyingHost (1.0f);
    parameter (*plugin, "outputVol")->setValueNotifyingHost (0.8f);
    settle (*plugin);

    const auto dry = [&]
    {
        juce::Random random (7);
        juce::AudioBuffer<float> audio (2, 512 * 8);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, random.nextFloat() - 0.5f);
        return audio;
    }();

    EXPECT_FALSE (sameSamples (render (*plugin), dry));

    bypass->setValueNotifyingHost (1.0f);
    render (*plugin, 1);
    EXPECT_TRUE (sameSamples (render (*plugin), dry));
    EXPECT_EQ (parameter (*plugin, "bypass")->getValue(), 1.0f);

    bypass->setValueNotifyingHost (0.0f);
    render (*plugin, 1);
    EXPECT_FALSE (sameSamples (render (*plugin), dry));
}

// A session saved and opened again: every program comes back with the current one,
// and what the host shows is what the plug-in plays. The restoring host sets the
// session's program first, as some hosts do, which loads that program's values as a
// fresh instance holds them. Each program is told apart by its output level.
TEST_P (HostedFormats, SessionRestoresEveryProgramAndTheHostShowsIt)
{
    const auto& [product, format] = GetParam();

    // LV2 hosts see no programs, only the factory presets: there the state carries
    // the programs (Lv2Entry.StateCarriesTheWholeDocument), and what the host shows
    // is its own ports (Lv2Session below).
    if (format == Format::lv2)
        return;
    auto saved = load (product, format);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getNumPrograms(), 12);

    if (format == Format::vst3)   // twelve "Init" would tell a host's list nothing
    {
        EXPECT_EQ (saved->getProgramName (11), "12 Init");
    }

    const auto choose = [] (juce::AudioPluginInstance& plugin, int program)
    {
        plugin.setCurrentProgram (hostProgram (plugin, program));
        settle (plugin);
    };

    // Output level in dB of the last of a few blocks of noise: the filters are flat.
    const auto level = [] (juce::AudioPluginInstance& plugin)
    {
        juce::Random random (3);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        float in = 0.0f;

        for (int b = 0; b < 8; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    audio.setSample (c, i, random.nextFloat() - 0.5f);

            in = audio.getRMSLevel (0, 0, 512);
            plugin.processBlock (audio, midi);
        }

        return juce::Decibels::gainToDecibels (audio.getRMSLevel (0, 0, 512) / in);
    };

    choose (*saved, 2);
    parameter (*saved, "outputVol")->setValueNotifyingHost (0.75f);   // +10 dB
    parameter (*saved, product.steppedName)->setValueNotifyingHost (product.steppedValue);
    settle (*saved);
    choose (*saved, 5);
    parameter (*saved, "outputVol")->setValueNotifyingHost (0.25f);   // -10 dB
    settle (*saved);
    ASSERT_NEAR (level (*saved), -10.0f, 0.01f);

    juce::MemoryBlock session;
    saved->getStateInformation (session);

    auto restored = load (product, format);
    ASSERT_NE (restored, nullptr);
    restored->setCurrentProgram (hostProgram (*restored, 5));
    restored->setStateInformation (session.getData(), (int) session.getSize());
    settle (*restored);

    EXPECT_NEAR (level (*restored), -10.0f, 0.01f);

    // VST3 hosts show the restored values. (LV2 hosts read them from the session
    // itself, where JUCE's hosting keeps none.)
    if (format == Format::vst3)
    {
        EXPECT_EQ (restored->getCurrentProgram(), 5);

        for (const auto& row : product.info().parameters)
        {
            const float expected = juce::String (row.name) == "outputVol" ? 0.25f : row.defaultValue;
            EXPECT_EQ (parameter (*restored, row.name)->getValue(), expected) << row.name;
        }
    }

    // The other program is there too, and choosing it twice changes nothing.
    choose (*restored, 2);
    choose (*restored, 2);
    EXPECT_NEAR (level (*restored), 10.0f, 0.01f);

    if (format == Format::vst3)
    {
            EXPECT_EQ (parameter (*restored, "outputVol")->getValue(), 0.75f);
    }
    choose (*restored, 0);
    EXPECT_NEAR (level (*restored), 0.0f, 0.01f);
}

// High accuracy turned on by a state reaches the host through JUCE's wrappers:
// VST2's initial delay at once and audioMasterIOChanged from the plug-in's message
// thread, on which JUCE's VST2 hosting rereads it; VST3's restartComponent with
// kLatencyChanged, on which JUCE's VST3 hosting asks the processor. Each host's
// listeners then hear the processor's latency at the rate it was prepared at.
TEST (HostLatency, Vst2AndVst3HostsHearTheLatencyOfHighAccuracy)
{
    struct Listener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                told = processor->getLatencySamples();
        }
        std::atomic<int> told { -1 };
    };

    const auto& product = products[0];   // the wrappers are the same for both products

    for (const double rate : { 44100.0, 48000.0 })
    {
        auto expected = std::make_unique<Orvo_q3AudioProcessor>();
        expected->setPlayConfigDetails (2, 2, rate, 512);
        expected->prepareToPlay (rate, 512);
        expected->setHighAccuracy (true);
        const int delay = expected->getLatencySamples();
        ASSERT_GT (delay, 0);

        for (const auto* format : { "VST2", "VST3" })
        {
            SCOPED_TRACE (juce::String (format) + " at " + juce::String (rate));
            const bool vst2 = juce::String (format) == "VST2";
            std::unique_ptr<juce::AudioPluginInstance> plugin;
            juce::String error;

            if (vst2)
            {
                plugin = host::loadPlugin (product.vst2, rate, 512, error).instance;
                ASSERT_NE (plugin, nullptr) << error;
                plugin->setPlayConfigDetails (2, 2, rate, 512);
                plugin->prepareToPlay (rate, 512);
            }
            else
            {
                plugin = load (product, Format::vst3, rate);
                ASSERT_NE (plugin, nullptr);
            }

            EXPECT_EQ (plugin->getLatencySamples(), 0);
            Listener listener;
            plugin->addListener (&listener);

            juce::MemoryBlock document;
            expected->getStateInformation (document);

            if (vst2)
            {
                host::setChunk (*plugin, document);
                EXPECT_EQ (static_cast<AEffect*> (host::vst2Effect (*plugin))->initialDelay, delay);
            }
            else
            {
                juce::XmlElement session ("VST3PluginState");
                session.createNewChildElement ("IComponent")->addTextElement (document.toBase64Encoding());
                juce::MemoryBlock sessionData;
                juce::AudioProcessor::copyXmlToBinary (session, sessionData);
                plugin->setStateInformation (sessionData.getData(), (int) sessionData.getSize());
            }

            for (int waited = 0; waited < 5000 && listener.told.load() != delay; waited += 20)
                pumpMessages (20);

            EXPECT_EQ (listener.told.load(), delay);
            EXPECT_EQ (plugin->getLatencySamples(), delay);
            plugin->removeListener (&listener);
        }
    }
}

// An LV2 session saved and opened again in JUCE's hosting, which keeps the ports
// and our state: the sound and the values the host shows come back.
TEST (Lv2Session, RestoresTheSoundAndTheValuesShown)
{
    for (const auto& product : products)
    {
        auto saved = load (product, Format::lv2);
        ASSERT_NE (saved, nullptr);
        parameter (*saved, "outputVol")->setValueNotifyingHost (0.25f);   // -10 dB
        parameter (*saved, product.steppedName)->setValueNotifyingHost (product.steppedValue);
        settle (*saved);

        juce::MemoryBlock session;
        saved->getStateInformation (session);
        auto restored = load (product, Format::lv2);
        ASSERT_NE (restored, nullptr);
        restored->setStateInformation (session.getData(), (int) session.getSize());
        settle (*restored);

        EXPECT_EQ (parameter (*restored, "outputVol")->getValue(), 0.25f) << product.name;
        EXPECT_EQ (parameter (*restored, product.steppedName)->getCurrentValueAsText(), product.steppedText);
        EXPECT_TRUE (sameSamples (render (*restored), render (*saved))) << product.name;
    }
}

// Every format stores the same state document: one the processor wrote, with
// channel B of program 5 active, restores into a VST3 host with the program, the
// channel and both channels' values.
TEST (Vst3State, TheSameDocumentRestoresProgramAndChannels)
{
    Orvo_q3AudioProcessor source;
    source.setCurrentProgram (4);
    source.switchChannel (1);
    source.setParameter (source.product.outputIndex, 0.75f);   // B: +10 dB
    source.switchChannel (0);
    source.setParameter (source.product.outputIndex, 0.25f);   // A: -10 dB
    source.switchChannel (1);
    juce::MemoryBlock document;
    source.getStateInformation (document);

    // JUCE's VST3 hosting keeps the plug-in's component state under "IComponent".
    juce::XmlElement session ("VST3PluginState");
    session.createNewChildElement ("IComponent")->addTextElement (document.toBase64Encoding());
    juce::MemoryBlock sessionData;
    juce::AudioProcessor::copyXmlToBinary (session, sessionData);

    auto plugin = load (products[0], Format::vst3);
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (sessionData.getData(), (int) sessionData.getSize());
    settle (*plugin);

    EXPECT_EQ (plugin->getCurrentProgram(), 4);
    EXPECT_EQ (parameter (*plugin, "outputVol")->getValue(), 0.75f);

    // And back out: the plug-in's state holds the same programs and channels.
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const auto head = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (head, nullptr);
    juce::MemoryBlock component;
    ASSERT_TRUE (component.fromBase64Encoding (head->getChildByName ("IComponent")->getAllSubText()));

    Orvo_q3AudioProcessor reader;
    reader.setStateInformation (component.getData(), (int) component.getSize());
    EXPECT_EQ (reader.getCurrentProgram(), 4);
    EXPECT_EQ (reader.program (4).active(), 1);
    EXPECT_EQ (reader.program (4).value (1, reader.product.outputIndex), 0.75f);
    EXPECT_EQ (reader.program (4).value (0, reader.product.outputIndex), 0.25f);
}

INSTANTIATE_TEST_SUITE_P (Products, HostedFormats,
                          ::testing::Combine (::testing::ValuesIn (products), ::testing::Values (Format::vst3, Format::lv2)),
                          [] (const auto& info)
                          {
                              return juce::String (std::get<0> (info.param).name).removeCharacters ("-").toStdString()
                                     + (std::get<1> (info.param) == Format::vst3 ? "Vst3" : "Lv2");
                          });
