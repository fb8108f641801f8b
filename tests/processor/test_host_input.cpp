// What hosts, chunks and files can throw at a processor: values far outside 0..1,
// text entry, NaN and infinity in the audio, switch values that arrive mid-move.
#include "ProcessorFixture.h"
#include "persistence/PersistenceFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace
{
    // Times a step count above 1 this no longer fits a float, so code that scales it must work in
    // double or leave the value out.
    constexpr float largestFloat = std::numeric_limits<float>::max();
    // One value lies below the range and the rest above it. All are finite, since NaN and infinity
    // are ignored rather than limited; 4294967296 is 2 to the 32nd, more than a 32-bit integer
    // holds.
    const float outOfRange[] = { -5.0f, 1.5f, 2.0f, 100.0f, 4294967296.0f, largestFloat };

    // Every parameter of a processor set to one value through one entry point.
    using EntryPoint = std::function<void (EqualizerProcessor&, float)>;

    // A patch document's text for a value: switches as positions (at most the largest
    // float: a larger number is no float and unreadable), toggles as words.
    juce::String documentText (const ParameterRow& row, float v)
    {
        // The product is formed in double, so even the largest float times the steps stays finite
        // until std::min cuts it back. With 6 steps, 1.5 is written as 9 and -5 as -30, both past
        // the ends of the switch, so limiting is left to the reader.
        if (row.kind == ParameterKind::stepped)
            return persistence::numberText (std::min ((double) v * row.steps, (double) largestFloat));

        return row.kind == ParameterKind::toggle ? persistence::encodeValue (row, v) : persistence::numberText (v);
    }

    // Starts from a document the processor wrote itself, so the structure is valid and just the
    // value texts are odd. The caller owns the result.
    std::unique_ptr<juce::XmlElement> documentWithAllValues (EqualizerProcessor& p, bool presetOnly, float v)
    {
        auto document = persistence::writePatchDocument (p, presetOnly);

        // A std::function, because the lambda has to call itself by name to reach Value elements
        // at any depth.
        std::function<void (juce::XmlElement&)> visit = [&] (juce::XmlElement& e)
        {
            if (e.hasTagName ("Value"))
            {
                // The index goes straight into the table, so this relies on each Value element
                // naming a parameter of this same product.
                const int index = persistence::parameterOfValue (p.product, e);
                // addTextElement appends, so without this the old and the new number would run
                // together into one text.
                e.deleteAllTextElements();
                e.addTextElement (documentText (p.product.parameters[(size_t) index], v));
            }

            for (auto* child : e.getChildIterator())
                visit (*child);
        };

        visit (*document);
        return document;
    }

    // The legacy formats store raw floats, and their power flag means "bypassed"
    // when not 0: it stays 0 (on) so that the rest of the chain is heard.
    std::vector<float> legacyValues (const EqualizerProcessor& p, float v)
    {
        std::vector<float> values ((size_t) p.product.numParameters(), v);
        values[(size_t) p.product.bypassIndex] = 0.0f;
        return values;
    }

    // The names are more than labels: a name starting with "legacy" makes
    // expectValuesBehaveAsTheirLimit leave out the largest float, so a new entry for a raw float
    // format needs that prefix too.
    const std::pair<const char*, EntryPoint> entryPoints[] = {
        { "setParameter", [] (EqualizerProcessor& p, float v)
          {
              for (int i = 0; i < p.getNumParameters(); ++i)
                  p.setParameter (i, v);
          } },
        { "host parameter", [] (EqualizerProcessor& p, float v)
          {
              // Goes through the parameter objects instead of the index-based call, so limiting
              // done in just one of the two paths would show up.
              for (auto* param : p.getParameters())
                  param->setValue (v);
          } },
        { "preset document", [] (EqualizerProcessor& p, float v)
          {
              persistence::readPatchDocument (p, documentWithAllValues (p, true, v), true);
          } },
        { "state chunk", [] (EqualizerProcessor& p, float v)
          {
              juce::MemoryBlock chunk;
              persistence::writeChunk (*documentWithAllValues (p, false, v), chunk);
              p.setStateInformation (chunk.getData(), (int) chunk.getSize());
          } },
        { "legacy program chunk", [] (EqualizerProcessor& p, float v)
          {
              LegacyBytes chunk ((size_t) persistence::legacyProgramSize (p.product));
              const auto values = legacyValues (p, v);
              // Both value arguments get the same list, so the result can't depend on which of
              // them the reader applies.
              writeLegacyRecord (chunk, 0, p, 1, 0, "Init", "Init", values, values);
              p.setCurrentProgramStateInformation (chunk.data(), chunk.size());
          } },
        { "legacy preset file", [] (EqualizerProcessor& p, float v)
          {
              // The preset file lies in this home's folder, so the home has to stay in scope until
              // readBinaryPreset has returned.
              TemporaryHome home;
              const auto preset = legacyPreset (p, legacyValues (p, v));
              const auto file = home.folder.getChildFile ("odd.bin");
              writeBytes (file, preset.data(), (size_t) preset.size());
              persistence::readBinaryPreset (p, file);
          } },
    };

    // Everything two runs are compared by. The audio holds channel 0 and then channel 1 of each
    // block in turn, 6 x 2 x 512 = 6144 samples.
    struct Outcome
    {
        std::vector<float> stored;
        juce::StringArray texts;
        std::vector<float> audio;
    };

    // Applies a value through an entry point, lets every switch arrive, then
    // records what the host would see and hear.
    template <typename Processor>
    Outcome outcome (const EntryPoint& entry, float v)
    {
        Processor p;
        ProcessorDriver driver { p };
        // Prepared before the value goes in, so that it reaches a processor ready to run, and
        // settled afterwards, so that no switch is still moving when the texts and the audio are
        // recorded.
        driver.prepare (44100.0);
        entry (p, v);
        driver.settleSwitches();

        Outcome o;

        for (int i = 0; i < p.getNumParameters(); ++i)
        {
            o.stored.push_back (p.getParameter (i));
            o.texts.add (p.getParameterText (i));
        }

        for (int block = 0; block < 6; ++block)
        {
            // Seeds 11 to 16 and 29 to 34 never meet, so the channels and blocks differ from one
            // another, yet each run hears the same noise. The exact comparison of two outcomes
            // depends on that.
            std::vector<std::vector<float>> audio { noise (512, 11 + (unsigned) block, 0.25f),
                                                    noise (512, 29 + (unsigned) block, 0.25f) };
            driver.process (audio);
            o.audio.insert (o.audio.end(), audio[0].begin(), audio[0].end());
            o.audio.insert (o.audio.end(), audio[1].begin(), audio[1].end());
        }

        return o;
    }

    // Each bad value and its limit go through the same entry point into two new processors, and
    // the outcomes must match exactly: -5 has to act as 0, and 1.5 as 1. Six entry points with six
    // values, less the two legacy skips, make 34 pairs.
    template <typename Processor>
    void expectValuesBehaveAsTheirLimit()
    {
        for (const auto& [name, entry] : entryPoints)
        {
            const bool legacy = juce::String (name).startsWith ("legacy");

            for (float bad : outOfRange)
            {
                // A legacy switch value is multiplied by its steps first; the largest
                // float then overflows, and such a value is dropped as unreadable.
                if (legacy && bad == largestFloat)
                    continue;

                const auto got = outcome<Processor> (entry, bad);
                const auto expected = outcome<Processor> (entry, limitToUnitRange (bad));
                SCOPED_TRACE (juce::String (name) + " with " + juce::String (bad));

                // Equality alone would pass if both runs had stored the same value outside the
                // range.
                for (float v : got.stored)
                    EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << v;

                EXPECT_EQ (got.stored, expected.stored);
                EXPECT_EQ (got.texts, expected.texts);
                // Needed beside the comparison below, because infinity equals infinity and would
                // pass there.
                EXPECT_TRUE (std::all_of (got.audio.begin(), got.audio.end(), [] (float x) { return std::isfinite (x); }));
                EXPECT_EQ (got.audio, expected.audio);
            }
        }
    }
}

TEST (HostInput, OutOfRangeValuesActAsTheNearestLimitThroughEveryEntryPoint_Q3)
{
    expectValuesBehaveAsTheirLimit<Orvo_q3AudioProcessor>();
}

TEST (HostInput, OutOfRangeValuesActAsTheNearestLimitThroughEveryEntryPoint_Q7)
{
    expectValuesBehaveAsTheirLimit<Orvo_q7AudioProcessor>();
}

// The values go directly to getText and are never stored, so the text conversion has to limit them
// by itself. Parameter 11 runs from -20 to 20 db, 3 from -10 to 10, and 4 is a switch whose top
// position reads "7.2 kHz".
TEST (HostInput, TextsOfOutOfRangeValuesAreTheTextsOfTheLimits)
{
    Orvo_q3AudioProcessor p;
    auto& params = p.getParameters();

    EXPECT_EQ (params[11]->getText (100.0f, 100), "20.00db");
    EXPECT_EQ (params[11]->getText (-5.0f, 100), "-20.00db");
    EXPECT_EQ (params[4]->getText (4294967296.0f, 100), "7.2 kHz");
    EXPECT_EQ (params[3]->getText (largestFloat, 100), "10.00");
}

TEST (HostInput, TextEntryInvertsEachParameterDisplay)
{
    Orvo_q3AudioProcessor q3;
    Orvo_q7AudioProcessor q7;

    struct Case
    {
        // A reference, so all rows share the two processors above and each row has to reset its
        // parameter before use.
        EqualizerProcessor& processor;
        const char* parameter;
        const char* text;
        float expected;   // NaN: the text matches nothing, the value stays
    };

    // NaN can't be mistaken for a real expected value, but it also never equals itself, so the
    // loop has to ask std::isnan.
    const float unchanged = std::numeric_limits<float>::quiet_NaN();
    // Switch texts give position over steps: "1.6 kHz" is position 3 of 6, so 0.5, with or without
    // its unit. Gains invert their range: "5" within -10 to 10 is 15 / 20 = 0.75, and "10db"
    // within -20 to 20 is 30 / 40 = 0.75. A number past the range is limited, so "25" gives 1, but
    // "1.7 kHz" is no switch position and matches nothing.
    const Case cases[] = {
        { q3, "midFreq", "1.6 kHz", 0.5f },       { q3, "midFreq", "1.6K", 0.5f },
        { q3, "midFreq", "1.6khz", 0.5f },        { q3, "midFreq", "1600 Hz", 0.5f },
        { q3, "midFreq", "1.6", 0.5f },           { q3, "midFreq", "OFF", 0.0f },
        { q3, "midFreq", "7.2 kHz", 1.0f },       { q3, "midFreq", "1.7 kHz", unchanged },
        { q3, "highCutFreq", "off", 1.0f },       { q3, "highCutFreq", "6 kHz", 0.0f },
        { q3, "lowFreq", "110hz", 0.75f },        { q3, "lowFreq", "110", 0.75f },
        { q7, "lowMidFreq", "1000 Hz", 0.9f },    { q7, "lowMidFreq", "1k", 0.9f },
        { q7, "lowMidFreq", "1.2 kHz", 1.0f },    { q7, "highMidFreq", "3.3k", 0.5f },
        { q3, "midGain", "5", 0.75f },            { q3, "midGain", "-10.00", 0.0f },
        { q3, "midGain", "+2.5 dB", 0.625f },     { q3, "midGain", "25", 1.0f },
        { q3, "midGain", "loud", unchanged },     { q3, "outputVol", "10db", 0.75f },
        { q3, "outputVol", "-20.00db", 0.0f },    { q3, "outputVol", "-99", 0.0f },
        { q3, "midQ", "On", 1.0f },               { q3, "midQ", "off", 0.0f },
        { q3, "midQ", "maybe", unchanged },       { q3, "phaseOn", "", unchanged },
    };

    for (const auto& c : cases)
    {
        auto* param = c.processor.getParameters()[indexOf (c.processor, c.parameter)];
        // No readable row expects 0.25, so a result of 0.25 can only mean that the text was turned
        // down and the current value returned.
        param->setValue (0.25f);
        const float expected = std::isnan (c.expected) ? 0.25f : c.expected;
        EXPECT_EQ (param->getValueForText (c.text), expected) << c.parameter << " \"" << c.text << "\"";
    }
}

TEST (HostInput, ParametersCarryTheirTableNamesAsIdentifiers)
{
    for (const auto& product : bothProducts())
    {
        auto p = product.create();

        for (int i = 0; i < p->getNumParameters(); ++i)
        {
            auto* param = dynamic_cast<juce::AudioProcessorParameterWithID*> (p->getParameters()[i]);
            // Stops here if the parameter has no identifier, before the pointer is used.
            ASSERT_NE (param, nullptr);
            EXPECT_EQ (param->getParameterID(), p->product.parameters[(size_t) i].name);
        }
    }
}

// The new value equals where the switch stands but not where it is heading. Dropping it as "no
// change" would let the switch travel on to "7.2 kHz".
TEST (HostInput, AValueAtThePositionAMovingSwitchStandsOnStopsTheMoveThere)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0);
    p.setParameter (4, 1.0f);   // "midFreq" from "Off" towards "7.2 kHz"
    // The switch moves one position at a time, and one spacing plus a sample is long enough for
    // two moves, from 0 over 1/6 to 2/6.
    driver.run (p.switchStepSpacing() + 1);   // standing on position 2, "0.7 kHz"

    const float position2 = (float) (2.0 / 6.0);
    p.setParameter (4, position2);
    // Gives a move that was not stopped the time to go on, so that the checks below would see it.
    driver.settleSwitches();

    EXPECT_EQ (p.sectionSetting (4), position2);
    EXPECT_EQ (p.appliedValue (4), position2);
    EXPECT_EQ (p.getParameterText (4), "0.7 kHz");
}

//==============================================================================
namespace
{
    // Every section of a product switched on with a clear curve.
    void switchEverythingOn (EqualizerProcessor& p)
    {
        for (int i = 0; i < p.getNumParameters(); ++i)
        {
            const auto& row = p.product.parameters[(size_t) i];

            if (i == p.product.bypassIndex || i == p.product.phaseIndex)
                continue;

            // Position 2 is a real frequency on each switch, also on "highCutFreq", where "Off" is
            // the last position and not the first. A gain of 0.8 is +6 within -10 to 10, and the
            // 0.4 left for the output is -4 db.
            const float v = row.kind == ParameterKind::stepped ? (float) (2.0 / row.steps)
                          : row.kind == ParameterKind::toggle  ? 1.0f
                          : row.kind == ParameterKind::gain    ? 0.8f
                                                               : 0.4f;
            p.setParameter (i, v);
        }
    }

    // Compares a processor that met the poison with one that starts right after it. They can only
    // agree if nothing from before or during the poisoned block lives on in the first one's state.
    template <typename Processor>
    void expectRecoveryFrom (float poison, double rate)
    {
        // With block 20 poisoned, 28 blocks still leave 22 to 27 to compare.
        constexpr int blockSize = 256, numBlocks = 28;

        // The poisoned block while the first settings still ramp in, and once every
        // block runs steady; the poison at the edges of the block and inside it.
        const std::pair<int, int> cases[] = { { 3, 0 },  { 3, 1 },    { 3, 117 }, { 3, blockSize - 1 },
                                              { 20, 0 }, { 20, 117 }, { 20, blockSize - 1 } };

        for (auto [poisonedBlock, position] : cases)
        {
            Processor hit, fresh;
            switchEverythingOn (hit);
            switchEverythingOn (fresh);
            ProcessorDriver hitDriver { hit }, freshDriver { fresh };
            hitDriver.prepare (rate, 2, 2, blockSize);
            freshDriver.prepare (rate, 2, 2, blockSize);
            SCOPED_TRACE (juce::String (poison) + " at " + juce::String (position) + " of block " + juce::String (poisonedBlock)
                          + ", " + juce::String (rate) + " Hz");

            for (int block = 0; block < numBlocks; ++block)
            {
                std::vector<std::vector<float>> audio { noise (blockSize, 100 + (unsigned) block, 0.5f),
                                                        noise (blockSize, 200 + (unsigned) block, 0.5f) };

                // Just channel 1 is hit, while the silence check below reads channel 0: one bad
                // sample has to silence both channels.
                if (block == poisonedBlock)
                    audio[1][(size_t) position] = poison;

                // Copied before processing, because the driver overwrites its input with the
                // output.
                auto freshAudio = audio;
                hitDriver.process (audio);

                for (const auto& channel : audio)
                    for (float x : channel)
                        ASSERT_TRUE (std::isfinite (x)) << "block " << block;

                if (block == poisonedBlock)
                {
                    EXPECT_EQ (audio[0], std::vector<float> (blockSize, 0.0f)) << "the poisoned block is silent";
                    continue;
                }

                if (block < poisonedBlock)
                    continue;

                // The fresh instance joins after the poisoned block and hears the same from then on.
                freshDriver.process (freshAudio);

                // Both have processed this block, but here the output only has to be finite.
                // Agreement is required from the second block after the poison on.
                if (block == poisonedBlock + 1)
                    continue;

                for (size_t c = 0; c < 2; ++c)
                {
                    for (int i = 0; i < blockSize; ++i)
                    {
                        // A failed ASSERT leaves the whole function, so one broken block doesn't
                        // report hundreds of samples, but the remaining cases of this call don't
                        // run either.
                        ASSERT_NEAR (audio[c][(size_t) i], freshAudio[c][(size_t) i], 1e-6f) << "block " << block;
                    }
                }
            }
        }
    }
}

TEST (HostInput, ANonFiniteInputSampleSilencesOnlyItsOwnBlock)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        for (float poison : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        {
            expectRecoveryFrom<Orvo_q3AudioProcessor> (poison, rate);
            expectRecoveryFrom<Orvo_q7AudioProcessor> (poison, rate);
        }
    }
}

TEST (HostInput, ANonFiniteSampleWithTheSectionsOffAndInMono)
{
    // All parameters keep their defaults, so no section is switched on and the bad sample has to
    // be caught without one. Output 1 has no input of its own and must be silent as well.
    Orvo_q7AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (48000.0, 1, 2, 64);

    std::vector<std::vector<float>> audio { std::vector<float> (64, 0.5f), std::vector<float> (64, 0.0f) };
    audio[0][10] = std::numeric_limits<float>::quiet_NaN();
    driver.process (audio);
    EXPECT_EQ (audio[1], std::vector<float> (64, 0.0f));

    // Each of the next 64 samples must have a gain of exactly 1, which rules out a fade back in
    // after the silent block.
    EXPECT_EQ (driver.gains (64), std::vector<float> (64, 1.0f)) << "defaults are transparent again at once";
}
