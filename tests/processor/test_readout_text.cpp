// What the editor's readout says of a control: the readable name and the value in
// the panel's units, and for a band's gain what the band does at its frequency,
// which must be what the plug-in itself does to a tone there.
#include "processor/ProcessorFixture.h"

#include "editor/ReadoutText.h"
#include "processor/PanelUnits.h"

#include <cmath>

namespace
{
    int indexOf (const EqualizerProcessor& p, const char* name)
    {
        for (int i = 0; i < p.product.numParameters(); ++i)
            if (std::string (p.product.parameters[(size_t) i].name) == name)
                return i;

        ADD_FAILURE() << name;
        return 0;
    }

    void set (EqualizerProcessor& p, const char* name, double panelValue)
    {
        const int i = indexOf (p, name);
        p.setParameter (i, panel_units::toValue (p.product.parameters[(size_t) i], panelValue));
    }

    // The level change of a tone through the whole plug-in, in dB, once it has settled.
    double measuredDb (EqualizerProcessor& p, double hz)
    {
        ProcessorDriver driver { p };
        driver.prepare (48000.0);
        std::vector<std::vector<float>> tone (2, std::vector<float> (48000));

        for (size_t n = 0; n < tone[0].size(); ++n)
            tone[0][n] = tone[1][n] = (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) n / 48000.0));

        const auto in = tone;
        driver.process (tone);
        double a = 0.0, b = 0.0;

        for (size_t n = 24000; n < tone[0].size(); ++n)
        {
            a += (double) in[0][n] * in[0][n];
            b += (double) tone[0][n] * tone[0][n];
        }

        return 10.0 * std::log10 (b / a);
    }

    const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

    double bandHz (const juce::String& shown)
    {
        return shown.endsWith ("kHz") ? shown.getDoubleValue() * 1000.0 : shown.getDoubleValue();
    }
}

TEST (ReadoutText, NamesTheControlAndItsValueInThePanelsUnits)
{
    Orvo_q3AudioProcessor q3;
    Orvo_q7AudioProcessor q7;
    set (q3, "midFreq", 3);
    set (q3, "midQ", 1);
    set (q3, "outputVol", -6);
    set (q3, "highCutFreq", 2);
    set (q7, "highShelfPeak", 1);
    set (q7, "lowMidFreq", 9);
    set (q7, "phaseOn", 1);

    const struct { EqualizerProcessor& processor; const char* name; juce::String text; } cases[] {
        { q3, "midFreq", "Mid 1.6 kHz" },
        { q3, "midQ", "Mid Q Narrow" },
        { q3, "outputVol", "Output " + minus + "6.0 dB" },
        { q3, "highCutFreq", "High Cut 10 kHz" },
        { q3, "bypass", "Power On" },
        { q3, "lowGain", "Low Gain 0.0 (band off)" },
        { q7, "highShelfPeak", "High Shape Peak" },
        { q7, "lowShelfPeak", "Low Shape Shelf" },
        { q7, "lowMidFreq", "Low-Mid 1000 Hz" },
        { q7, "phaseOn", "Phase Invert On" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readoutText (c.processor, indexOf (c.processor, c.name)), c.text) << c.name;
}

// The band's figure is the plug-in's own response at the band's frequency, for a
// bell and a shelf, a boost and a cut, with the other sections off.
TEST (ReadoutText, AGainTellsWhatItsBandDoesAtItsFrequency)
{
    const struct { bool q7; const char* frequency; double position; const char* gain; double steps; const char* shown; } cases[] {
        { false, "midFreq", 3, "midGain", 3, "1.6 kHz" },
        { false, "lowFreq", 2, "lowGain", -7.5, "60 Hz" },
        { false, "highFreq", 3, "highGain", 10, "16 kHz" },
        { true, "highMidFreq", 5, "highMidGain", -4, "3.3 kHz" },
        { true, "lowFreq", 1, "lowGain", 6, "33 Hz" },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<EqualizerProcessor> p;
        if (c.q7) p = std::make_unique<Orvo_q7AudioProcessor>(); else p = std::make_unique<Orvo_q3AudioProcessor>();
        set (*p, c.frequency, c.position);
        set (*p, c.gain, c.steps);
        p->setRateAndBufferSizeDetails (48000.0, 512);

        const auto text = readoutText (*p, indexOf (*p, c.gain));
        const auto figure = text.fromFirstOccurrenceOf (" = ", false, false);
        ASSERT_TRUE (figure.endsWith (juce::String (" dB at ") + c.shown)) << text;
        const auto number = figure.upToFirstOccurrenceOf (" dB", false, false).replace (minus, "-").getDoubleValue();

        const auto hz = bandHz (c.shown);
        EXPECT_NEAR (number, measuredDb (*p, hz), 0.06) << text;
        EXPECT_EQ (number > 0.0, c.steps > 0.0) << text;
    }
}
