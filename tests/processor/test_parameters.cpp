/*
 * Checks what a host gets to see of the two products' parameters: names, defaults, step counts and
 * display texts, and which values are stored or passed on to a section. Parameters are addressed
 * by index, so the order of the two name lists is what the numbers in the other tests refer to.
 * The text tables set one value at a time and read its text back, with many values placed right at
 * the bounds between two switch positions. A changed value waits as a pending update until the
 * next block, so the test that follows it into a section has to prepare the processor and run one.
 */
#include "ProcessorFixture.h"

#include <cmath>

namespace
{
    struct TextCase
    {
        int index;
        float value;
        const char* text;
    };

    // One processor serves all the cases and no audio runs, so each text has to follow
    // setParameter at once.
    template <typename Processor>
    void expectTexts (std::initializer_list<TextCase> cases)
    {
        Processor p;

        for (const auto& c : cases)
        {
            p.setParameter (c.index, c.value);
            EXPECT_EQ (p.getParameterText (c.index), juce::String (c.text))
                << p.getParameterName (c.index) << " at " << c.value;
        }
    }
}

TEST (Parameters, NamesAndDefaultsOfBothProducts)
{
    Orvo_q3AudioProcessor q3;
    Orvo_q7AudioProcessor q7;

    const juce::StringArray q3Names { "bypass", "highCutFreq", "highFreq", "highGain", "midFreq", "midQ",
                                      "midGain", "lowFreq", "lowGain", "lowCutFreq", "phaseOn", "outputVol" };
    const juce::StringArray q7Names { "bypass", "highCutFreq", "highFreq", "highShelfPeak", "highGain", "highMidFreq",
                                      "highMidQ", "highMidGain", "lowMidFreq", "lowMidQ", "lowMidGain", "lowFreq",
                                      "lowShelfPeak", "lowGain", "lowCutFreq", "phaseOn", "outputVol" };
    // The defaults leave the sound alone: gains and output at 0.5 are 0 dB, the middle of their
    // range, and switches stand on "Off". For "highCutFreq" that is 1, because its "Off" is the
    // last position.
    const std::vector<float> q3Defaults { 1, 1, 0, 0.5f, 0, 0, 0.5f, 0, 0.5f, 0, 0, 0.5f };
    const std::vector<float> q7Defaults { 1, 1, 0, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0.5f };

    for (auto [p, names, defaults] : { std::tuple<EqualizerProcessor*, juce::StringArray, std::vector<float>> { &q3, q3Names, q3Defaults },
                                       { &q7, q7Names, q7Defaults } })
    {
        // Must hold before the loop, which reads both lists and the product table by the same
        // index.
        ASSERT_EQ (p->getNumParameters(), names.size());

        for (int i = 0; i < names.size(); ++i)
        {
            EXPECT_EQ (p->getParameterName (i), names[i]);
            EXPECT_EQ (p->getParameterDefaultValue (i), defaults[(size_t) i]);
            EXPECT_EQ (p->getParameter (i), defaults[(size_t) i]);

            // Steps are for the formats that show them (VST2 has no such notion): a
            // switch's positions, two for a toggle, none for a gain or the output.
            const auto& row = p->product.parameters[(size_t) i];
            // A switch with 6 steps has 7 positions, since both ends count. The JUCE default count
            // stands for a continuous parameter, and isDiscrete below has to agree with it.
            const int steps = row.kind == ParameterKind::stepped ? row.steps + 1
                            : row.kind == ParameterKind::toggle  ? 2
                                                                 : juce::AudioProcessor::getDefaultNumParameterSteps();
            EXPECT_EQ (p->getParameters()[i]->getNumSteps(), steps) << names[i];
            EXPECT_EQ (p->getParameters()[i]->isDiscrete(), steps != juce::AudioProcessor::getDefaultNumParameterSteps());
            EXPECT_EQ (p->getParameters()[i]->isBoolean(), row.kind == ParameterKind::toggle);
        }

        // Out-of-range indices: empty answers, nothing changes.
        const int n = names.size();
        // The index n is the first one past the end, 12 or 17, and -1 is the nearest one below the
        // start.
        EXPECT_EQ (p->getParameterName (n), juce::String());
        EXPECT_EQ (p->getParameter (n), 0.0f);
        EXPECT_EQ (p->getParameterDefaultValue (-1), 0.0f);
        // Cleared first, so that finding it set afterwards could only come from the two calls with
        // a bad index.
        p->refreshNeeded = false;
        p->setParameter (n, 0.3f);
        p->setParameter (-1, 0.3f);
        EXPECT_FALSE (p->refreshNeeded);
    }

    EXPECT_EQ (q3.getName(), "Tirsal ORVO-Q3");
    EXPECT_EQ (q7.getName(), "Tirsal ORVO-Q7");
}

TEST (Parameters, DefaultTexts)
{
    Orvo_q3AudioProcessor q3;
    const juce::StringArray expected { "On", "Off", "Off", "0.00", "Off", "Off", "0.00", "Off", "0.00", "Off", "Off", "0.00db" };

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (q3.getParameterText (i), expected[i]) << i;
}

TEST (Parameters, Q3TextsAtPositionsAndBounds)
{
    const float sixth = 1.0f / 6.0f;

    // No single rounding rule gives all the bounds. For parameter 7, 0.125 x 4 = 0.5 goes up to
    // "35 Hz", but for parameter 2, 0.5 x 3 = 1.5 stays on position 1, "10 kHz". Parameter 4 goes
    // up at 0.25 (1.5) and down at 0.75 (4.5). Simplifying the conversion would move some of
    // these.
    expectTexts<Orvo_q3AudioProcessor> ({
        { 7, 0.0f, "Off" }, { 7, 0.25f, "35 Hz" }, { 7, 0.5f, "60 Hz" }, { 7, 0.75f, "110 Hz" }, { 7, 1.0f, "220 Hz" },
        { 7, 0.124999f, "Off" }, { 7, 0.125f, "35 Hz" }, { 7, 0.875f, "220 Hz" },
        { 9, 0.0f, "Off" }, { 9, 0.25f, "45 Hz" }, { 9, 0.5f, "70 Hz" }, { 9, 0.75f, "160 Hz" }, { 9, 1.0f, "360 Hz" },
        { 2, 0.0f, "Off" }, { 2, 1.0f / 3.0f, "10 kHz" }, { 2, 2.0f / 3.0f, "12 kHz" }, { 2, 1.0f, "16 kHz" },
        { 2, 0.166667f, "Off" }, { 2, 0.16667f, "10 kHz" }, { 2, 0.5f, "10 kHz" }, { 2, 0.833334f, "16 kHz" },
        { 4, 0.0f, "Off" }, { 4, sixth, "0.35 kHz" }, { 4, 2 * sixth, "0.7 kHz" }, { 4, 0.5f, "1.6 kHz" },
        { 4, 4 * sixth, "3.2 kHz" }, { 4, 5 * sixth, "4.8 kHz" }, { 4, 1.0f, "7.2 kHz" },
        { 4, 0.0833333f, "Off" }, { 4, 0.0833334f, "0.35 kHz" }, { 4, 0.25f, "0.7 kHz" }, { 4, 0.75f, "3.2 kHz" }, { 4, 0.7500001f, "4.8 kHz" },
        { 1, 0.0f, "6 kHz" }, { 1, 0.2f, "8 kHz" }, { 1, 0.4f, "10 kHz" }, { 1, 0.6f, "14 kHz" }, { 1, 0.8f, "18 kHz" },
        { 1, 1.0f, "Off" }, { 1, 0.1f, "8 kHz" }, { 1, 0.099999994f, "6 kHz" },
        { 3, 0.0f, "-10.00" }, { 3, 1.0f, "10.00" }, { 3, 0.75f, "5.00" }, { 3, 0.5f, "0.00" },
        { 11, 0.0f, "-20.00db" }, { 11, 1.0f, "20.00db" }, { 11, 0.5f, "0.00db" },
        { 5, 0.3f, "On" }, { 5, 0.0f, "Off" }, { 0, 0.0f, "Off" }, { 10, -0.5f, "Off" },   // below the range: limited to 0
    });
}

TEST (Parameters, Q7TextsAtPositionsAndBounds)
{
    // For parameter 5, 0.05 x 10 = 0.5 goes up to "1.5 kHz", while a value just below it stays
    // "Off".
    expectTexts<Orvo_q7AudioProcessor> ({
        { 1, 0.0f, "3.9 kHz" }, { 1, 0.2f, "5.6 kHz" }, { 1, 0.4f, "8.2 kHz" }, { 1, 0.6f, "12 kHz" }, { 1, 0.8f, "18 kHz" }, { 1, 1.0f, "Off" },
        { 2, 0.0f, "Off" }, { 2, 0.2f, "3.3 kHz" }, { 2, 0.4f, "4.7 kHz" }, { 2, 0.6f, "6.8 kHz" }, { 2, 0.8f, "10 kHz" }, { 2, 1.0f, "15 kHz" },
        { 5, 0.0f, "Off" }, { 5, 0.1f, "1.5 kHz" }, { 5, 0.5f, "3.3 kHz" }, { 5, 0.9f, "6.8 kHz" }, { 5, 1.0f, "8.2 kHz" },
        { 5, 0.05f, "1.5 kHz" }, { 5, 0.049999997f, "Off" }, { 5, 0.95f, "8.2 kHz" },
        { 8, 0.0f, "Off" }, { 8, 0.1f, "220 Hz" }, { 8, 0.2f, "270 Hz" }, { 8, 0.3f, "330 Hz" }, { 8, 0.4f, "390 Hz" },
        { 8, 0.5f, "470 Hz" }, { 8, 0.6f, "560 Hz" }, { 8, 0.7f, "680 Hz" }, { 8, 0.8f, "820 Hz" }, { 8, 0.9f, "1000 Hz" }, { 8, 1.0f, "1200 Hz" },
        { 11, 0.0f, "Off" }, { 11, 0.2f, "33 Hz" }, { 11, 0.4f, "56 Hz" }, { 11, 0.6f, "100 Hz" }, { 11, 0.8f, "180 Hz" }, { 11, 1.0f, "330 Hz" },
        { 14, 0.0f, "Off" }, { 14, 0.2f, "27 Hz" }, { 14, 0.4f, "47 Hz" }, { 14, 0.6f, "82 Hz" }, { 14, 0.8f, "150 Hz" }, { 14, 1.0f, "270 Hz" },
        { 3, 1.0f, "On" }, { 12, 0.0f, "Off" }, { 13, 0.25f, "-5.00" }, { 16, 0.75f, "10.00db" },
    });
}

TEST (Parameters, NonFiniteHostValuesAreIgnored)
{
    Orvo_q3AudioProcessor p;
    // Set away from the default of 0.5, so that a bad value falling back to the default would be
    // noticed.
    p.setParameter (3, 0.75f);

    for (float bad : { std::nanf (""), INFINITY, -INFINITY })
    {
        // Infinity must not be limited to 1 like a large finite value; the stored value has to
        // stay.
        p.setParameter (3, bad);
        p.setParameter (11, bad);
        EXPECT_EQ (p.getParameter (3), 0.75f);
        EXPECT_EQ (p.currentValue (3), 0.75f);
        EXPECT_EQ (p.getParameter (11), 0.5f);
    }
}

TEST (Parameters, GainsAndSwitchesReachTheirSectionOnlyWhenChanged)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0);

    p.setParameter (6, 0.5f);            // the value it already has
    EXPECT_FALSE (p.hasPendingSectionUpdates());

    p.setParameter (5, 0.3f);            // "midQ" above 0 is on, passed on unchanged
    EXPECT_TRUE (p.hasPendingSectionUpdates());
    EXPECT_EQ (p.getParameterText (5), "On");

    driver.gains (0);                    // the next block applies it
    EXPECT_FALSE (p.hasPendingSectionUpdates());
    // The section gets 0.3 as it was set, not rounded up to 1, although the text just says "On".
    EXPECT_EQ (p.sections.mid.midQ, 0.3f);
    EXPECT_EQ (p.appliedValue (5), 0.3f);
}

TEST (Parameters, HostSeesStoredValueAndLiveText)
{
    Orvo_q7AudioProcessor p;
    auto* param = p.getParameters()[4];
    param->setValue (0.75f);
    EXPECT_EQ (param->getValue(), 0.75f);
    EXPECT_EQ (param->getCurrentValueAsText(), "5.00");
    // Formats the value passed in, not the stored 0.75, so it gives the bottom of the range. The
    // name below is cut to the 5 characters asked for.
    EXPECT_EQ (param->getText (0.0f, 100), "-10.00");
    EXPECT_EQ (param->getName (5), "highG");
    EXPECT_EQ (param->getDefaultValue(), 0.5f);
}
