// Sine tones through the built plug-ins: the frequency-response figures of the
// networks, measured the way a user would hear them.
#include <gtest/gtest.h>

#include "host/PluginHost.h"

#include <cmath>

namespace
{
    double toneGainDb (juce::AudioPluginInstance& plugin, double rate, double frequency)
    {
        const int n = (int) rate;   // one second: ramps and transients die out in the first half
        juce::AudioBuffer<float> audio (2, n);

        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                audio.setSample (c, i, (float) (0.25 * std::sin (2.0 * M_PI * frequency * i / rate)));

        const auto input = audio;
        plugin.prepareToPlay (rate, 1024);
        host::render (plugin, audio, 1024);
        plugin.releaseResources();

        const int from = n / 2;
        return 20.0 * std::log10 (audio.getRMSLevel (0, from, n - from) / input.getRMSLevel (0, from, n - from));
    }

    std::unique_ptr<juce::AudioPluginInstance> loadWith (const char* path, double rate, const juce::StringArray& settings)
    {
        juce::String error;
        auto loaded = host::loadPlugin (path, rate, 1024, error);
        EXPECT_NE (loaded.instance, nullptr) << error;

        if (loaded.instance != nullptr)
        {
            EXPECT_TRUE (host::applySettings (*loaded.instance, settings, error)) << error;
        }

        return std::move (loaded.instance);
    }

    double warpedResonance (double E, double C, double rate)
    {
        const double f0 = 1.0 / (2.0 * M_PI * std::sqrt (E * C));
        return rate / M_PI * std::atan (M_PI * f0 / rate);
    }
}

TEST (Tones, NetworkFiguresThroughThePlugins)
{
    struct Case
    {
        const char* plugin;
        juce::StringArray settings;
        double rate, frequency, expectedDb, toleranceDb;
    };

    const double rate = 44100.0;
    const Case cases[] = {
        // Mid band peak: 1 + 23200/Rq at the warped resonance of 1.6 kHz.
        { ORVO_Q3_PLUGIN, { "midFreq=0.5", "midGain=1" }, rate, 1595.9, 20.0 * std::log10 (1.0 + 23200.0 / 6800.0), 0.05 },
        { ORVO_Q3_PLUGIN, { "midFreq=0.5", "midGain=0", "midQ=1" }, rate, 1595.9, -20.0 * std::log10 (1.0 + 23200.0 / 2700.0), 0.05 },
        // Low cut "45 Hz": unity pass band with the make-up gain, -3 dB near 40 Hz.
        { ORVO_Q3_PLUGIN, { "lowCutFreq=0.25" }, rate, 2000.0, 0.0, 0.3 },
        { ORVO_Q3_PLUGIN, { "lowCutFreq=0.25" }, rate, 40.0, -3.0, 0.3 },
        // Both shelves flat at 0.5 whatever their frequencies: exactly transparent network.
        { ORVO_Q3_PLUGIN, { "lowFreq=0.5", "highFreq=0.6666667" }, rate, 1000.0, 0.0, 0.001 },
        // High-mid "8.2 kHz", narrow, full boost: (R3 + Rs)/Rs at its resonance.
        { ORVO_Q7_PLUGIN, { "highMidFreq=1", "highMidQ=1", "highMidGain=1" }, rate,
          warpedResonance (0.1804, 1.6236e-9, rate), 20.0 * std::log10 (34300.0 / 4300.0), 0.1 },
        // Low cut "82 Hz": -3 dB near 84 Hz.
        { ORVO_Q7_PLUGIN, { "lowCutFreq=0.6" }, rate, 84.0, -3.0, 0.3 },
        // Low shelf "33 Hz" at full cut: about -20.4 dB at the bottom.
        { ORVO_Q7_PLUGIN, { "lowFreq=0.2", "lowGain=0" }, rate, 5.0, -20.38, 0.3 },
        // Output volume at +10 dB.
        { ORVO_Q7_PLUGIN, { "outputVol=0.75" }, rate, 1000.0, 10.0, 0.01 },
    };

    for (const auto& c : cases)
    {
        auto plugin = loadWith (c.plugin, c.rate, c.settings);
        ASSERT_NE (plugin, nullptr);
        EXPECT_NEAR (toneGainDb (*plugin, c.rate, c.frequency), c.expectedDb, c.toleranceDb)
            << c.plugin << " " << c.settings.joinIntoString (" ") << " at " << c.frequency << " Hz";
    }
}
