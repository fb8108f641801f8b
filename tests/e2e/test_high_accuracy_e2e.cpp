// The command-line host's --high-accuracy in every format: it goes through the
// instance's state, so it must survive each format's wrapping of the chunk, keep the
// settings made before it, and change nothing but the delay of a flat render.
#include "ToolRun.h"
#include "host/AudioFiles.h"
#include "persistence/PersistenceFixture.h"

#include <cmath>

namespace
{
    struct Plugin
    {
        const char* format;
        const char* path;
    };

    // Q3 in two formats and Q7 in the other two: the route is the format's, not the product's.
    // The sanitizer builds' host loads no VST3 or LV2 (it leaves out JUCE's hosting of them).
    // Under ThreadSanitizer VST2 is left out too: when the latency changes, JUCE's VST2
    // wrapper tells the host from the plug-in's own message thread, and JUCE's VST2
    // hosting reads the new delay there while the host's thread prepares the plug-in,
    // which writes it: a report about the test host's JUCE code, not about ours.
    const Plugin plugins[] {
                            #if ! defined (__SANITIZE_THREAD__)
                             { "VST2", ORVO_Q3_PLUGIN },
                            #endif
                            #if JUCE_PLUGINHOST_VST3 && JUCE_PLUGINHOST_LV2
                             { "VST3", ORVO_Q7_VST3 }, { "LV2", ORVO_Q3_LV2 },
                            #endif
                             { "CLAP", ORVO_Q7_CLAP } };

    // orvo-host with the LV2 bundles on LV2_PATH.
    ToolRun runHost (const juce::StringArray& arguments)
    {
        juce::StringArray command { "/usr/bin/env",
                                    "LV2_PATH=" + juce::File (ORVO_Q3_LV2).getParentDirectory().getFullPathName(),
                                    ORVO_HOST_EXE };
        command.addArray (arguments);
        return runCommand (command);
    }

    // A band-limited click (a windowed sinc up to 0.4 of the rate) and a quieter
    // 1 kHz tone in the other channel: what the resamplers pass unchanged, so the
    // two renders can be compared sample by sample.
    juce::AudioBuffer<float> testSignal (double rate)
    {
        juce::AudioBuffer<float> audio (2, (int) rate / 4);
        audio.clear();
        const int centre = 2000, half = 64;

        for (int i = -half; i <= half; ++i)
        {
            const double x = 0.8 * juce::MathConstants<double>::pi * i;
            const double sinc = i == 0 ? 1.0 : std::sin (x) / x;
            const double window = 0.5 + 0.5 * std::cos (juce::MathConstants<double>::pi * i / half);
            audio.setSample (0, centre + i, (float) (0.5 * sinc * window));
        }

        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (1, i, 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate));

        return audio;
    }

    juce::AudioBuffer<float> read (const juce::File& file)
    {
        juce::AudioBuffer<float> audio;
        double rate = 0.0;
        juce::String error;
        EXPECT_TRUE (host::readAudioFile (file, audio, rate, error)) << error;
        return audio;
    }
}

TEST (HostHighAccuracy, AFlatRenderIsThePlainOneDelayedByTheLatencyInEveryFormat)
{
    TemporaryHome home;

    for (const auto& [rate, latency] : { std::pair { 44100.0, 92 }, std::pair { 48000.0, 54 } })
    {
        const auto input = home.folder.getChildFile ("in" + juce::String ((int) rate) + ".wav");
        juce::String error;
        ASSERT_TRUE (host::writeFloatWav (input, testSignal (rate), rate, error)) << error;

        for (const auto& plugin : plugins)
        {
            SCOPED_TRACE (juce::String (plugin.format) + " at " + juce::String (rate));
            const auto plainFile = home.folder.getChildFile ("plain.wav"), highFile = home.folder.getChildFile ("high.wav");

            const auto plainRun = runHost ({ "render", plugin.path, input.getFullPathName(), "-o", plainFile.getFullPathName() });
            ASSERT_EQ (plainRun.exitCode, 0) << plainRun.output;
            const auto highRun = runHost ({ "render", plugin.path, input.getFullPathName(), "-o", highFile.getFullPathName(),
                                            "--high-accuracy" });
            ASSERT_EQ (highRun.exitCode, 0) << highRun.output;

            const auto plain = read (plainFile), high = read (highFile);
            ASSERT_EQ (plain.getNumSamples(), high.getNumSamples());
            ASSERT_EQ (plain.getNumChannels(), 2);

            // Silent until the delay is over, then the plain render within the
            // resamplers' ripple; one sample off either way would miss by far more.
            for (int c = 0; c < 2; ++c)
            {
                float worst = 0.0f, peak = 0.0f;

                for (int i = 0; i + latency < plain.getNumSamples(); ++i)
                {
                    worst = std::max (worst, std::abs (high.getSample (c, i + latency) - plain.getSample (c, i)));
                    peak = std::max (peak, std::abs (plain.getSample (c, i)));
                }

                EXPECT_GT (peak, 0.2f) << "channel " << c;
                EXPECT_LT (worst, 0.002f) << "channel " << c;
                EXPECT_LT (high.getMagnitude (c, 0, latency / 2), 0.002f) << "channel " << c;
            }
        }
    }
}

TEST (HostHighAccuracy, StateSavedWithItLoadsWithItAndKeepsTheSettings)
{
    TemporaryHome home;

    for (const auto& plugin : plugins)
    {
        SCOPED_TRACE (plugin.format);
        const auto state = home.folder.getChildFile ("state.bin").getFullPathName();

        for (const bool high : { true, false })
        {
            juce::StringArray save { "state", "save", plugin.path, state, "--set", "outputVol=+3" };

            if (high)
                save.add ("--high-accuracy");

            const auto saved = runHost (save);
            ASSERT_EQ (saved.exitCode, 0) << saved.output;

            const auto loaded = runHost ({ "state", "load", plugin.path, state });
            ASSERT_EQ (loaded.exitCode, 0) << loaded.output;
            EXPECT_TRUE (loaded.output.contains (high ? "High accuracy: on\n" : "High accuracy: off\n")) << loaded.output;
            EXPECT_TRUE (loaded.output.contains ("outputVol") && loaded.output.contains (" = 0.575000 ")) << loaded.output;
        }
    }

    // A preset file never carries it: asking for it there is refused, not ignored.
    const auto preset = runHost ({ "preset", "save", ORVO_Q3_PLUGIN, home.folder.getChildFile ("p.to3p").getFullPathName(),
                                   "--high-accuracy" });
    EXPECT_NE (preset.exitCode, 0);
    EXPECT_TRUE (preset.output.contains ("state save")) << preset.output;
    EXPECT_FALSE (home.folder.getChildFile ("p.to3p").exists());
}
