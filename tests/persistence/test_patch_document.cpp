// The patch document: exact text, value encoding, readers and full round trips.
#include "PersistenceFixture.h"

#include <cmath>

namespace
{
    // Every program and channel different; stepped values between positions,
    // switches above 0 but not 1, tiny and six-digit numbers, and a path with
    // characters XML must escape.
    void setKnownState (EqualizerProcessor& processor)
    {
        const auto& product = processor.product;

        for (int k = 0; k < EqualizerProcessor::numPrograms; ++k)
        {
            auto& program = processor.program (k);
            // Odd programs have channel 1 active, so program 5, selected at the end, is one where
            // reading channel 0 by mistake would show.
            program.activeChannel = k % 2;

            for (int c = 0; c < 2; ++c)
            {
                program.setPresetPath (c, k == 0 && c == 0 ? juce::String ("Mix & Master\\Lead \"A\" <1>") + product.presetExtension
                                                          : "Bank " + juce::String (k) + (c == 0 ? "A" : "B") + product.presetExtension);

                for (int i = 0; i < product.numParameters(); ++i)
                {
                    const auto& row = product.parameters[(size_t) i];
                    // All values derive from n. With 4 steps, n = 28 gives 3 / 4 + 0.19 / 4 =
                    // 0.7975, between positions 3 and 4. The same offset on the top position goes
                    // slightly above 1, which the encoding must still write as the top position.
                    const int n = k * 7 + c * 3 + i;
                    float v;

                    if (row.kind == ParameterKind::toggle)
                        v = n % 3 == 0 ? 0.0f : (n % 3 == 1 ? 1.0f : 0.7f);
                    else if (row.kind == ParameterKind::stepped)
                        v = (float) (n % (row.steps + 1)) / (float) row.steps + (n % 4 == 0 ? 0.19f / (float) row.steps : 0.0f);
                    else
                        v = n % 5 == 0 ? 1.0e-5f : (float) (n * 0.1370370370 - std::floor (n * 0.1370370370));

                    program.setValue (c, i, v);
                }
            }
        }

        // Comes last because the loops above fill only the stored programs; selecting one is what
        // makes its values live.
        processor.setCurrentProgram (5);
    }

    // Drops the 8 header bytes in front and the zero byte at the end, hence the 9. The chunk must
    // be at least that long.
    juce::String chunkText (const juce::MemoryBlock& chunk)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
    }

    // Compares with a file in the test data; on a difference the actual text is
    // left beside the temporary files for review.
    void expectGolden (const juce::String& actual, const char* name)
    {
        const auto golden = juce::File (ORVO_SOURCE_DIR).getChildFile ("tests/persistence/data").getChildFile (name);
        juce::MemoryBlock expected;
        // A golden file that is absent leaves the expected block empty, so the comparison fails
        // and the actual text is written out, ready to become the new file.
        golden.loadFileAsData (expected);

        if (expected.toString() != actual)
        {
            const auto review = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (juce::String (name) + ".actual");
            // The flags ask for plain UTF-8 without a byte order mark, and the null line ending
            // leaves line breaks as they are, so the written text can be compared with the golden
            // file byte by byte.
            review.replaceWithText (actual, false, false, nullptr);
            ADD_FAILURE() << name << " differs; actual text in " << review.getFullPathName();
        }
    }

    // The property attribute comes first because readers identify the parameter by the first
    // attribute. The text is inserted without escaping, so it must not contain markup characters.
    juce::String valueXml (const juce::String& name, const juce::String& text)
    {
        return "<Value property=\"" + name + "\" type=\"number\">" + text + "</Value>";
    }
}

// Documents already saved by users depend on this text, so a difference in element order,
// attribute order or number format counts as a failure even if the reader would accept it.
TEST (PatchDocument, ExactTextOfTheThreeVariants)
{
    Orvo_q3AudioProcessor q3;
    setKnownState (q3);

    const auto state = stateOf (q3);
    const auto* bytes = static_cast<const juce::uint8*> (state.getData());
    // Stops the test here if the chunk has no text, since the lines below index into the header
    // and the last byte.
    ASSERT_GT (state.getSize(), 9u);
    EXPECT_EQ (juce::String ((const char*) bytes, 4), "VC2!");      // 0x21324356, little-endian
    // The stored length counts neither the 8 header bytes nor the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) state.getSize() - 9);
    EXPECT_EQ (bytes[state.getSize() - 1], 0);
    expectGolden (chunkText (state), "q3-state.xml");

    Orvo_q7AudioProcessor q7;
    setKnownState (q7);
    expectGolden (chunkText (stateOf (q7, true)), "q7-program.xml");

    const auto file = juce::File::createTempFile (".to3p");
    ASSERT_TRUE (persistence::savePreset (q3, file));
    expectGolden (file.loadFileAsString(), "q3-preset.to3p");
    file.deleteFile();
}

TEST (PatchDocument, EncodingFollowsTheParameterKind)
{
    Orvo_q3AudioProcessor q3;
    const auto& params = q3.product.parameters;

    // Text and value read back are listed separately because encoding loses detail. A toggle above
    // 0 becomes "true" and returns as 1; a switch is rounded down, so 0.59 * 5 = 2.95 is written
    // as "2" and returns as 2 / 5 = 0.4; continuous values keep six digits.
    const struct { const char* name; float value; const char* text; float readBack; } cases[] = {
        { "bypass", 1.0f, "true", 1.0f },         { "midQ", 0.7f, "true", 1.0f },
        { "phaseOn", 0.0f, "false", 0.0f },       { "midQ", -0.5f, "false", 0.0f },
        { "highCutFreq", 0.59f, "2", 0.4f },      // between positions: the lower one
        { "highFreq", 1.0f / 3.0f, "1", 1.0f / 3.0f },
        { "lowCutFreq", 0.999f, "3", 0.75f },
        { "highGain", 0.5f, "0.5", 0.5f },        { "midGain", 0.123456789f, "0.123457", 0.123457f },
        { "lowGain", 1.0e-5f, "1e-05", 1.0e-5f }, { "outputVol", 1.0f, "1", 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto& row = params[(size_t) indexOf (q3, c.name)];
        EXPECT_EQ (persistence::encodeValue (row, c.value), c.text) << c.name << " " << c.value;
        EXPECT_EQ (persistence::decodeValue (row, c.text), c.readBack) << c.name << " " << c.text;
    }
}

// Encoding multiplies by the steps and rounds down, so a position such as 1 / 3 that came out just
// below a whole number would be stored one position too low. This goes through every position of
// every switch to rule that out.
TEST (PatchDocument, EveryPositionOfEverySwitchComesBackExactly)
{
    for (const auto& product : bothProducts())
    {
        const auto processor = product.create();

        for (const auto& row : processor->product.parameters)
        {
            if (row.kind != ParameterKind::stepped)
                continue;

            for (int p = 0; p <= row.steps; ++p)
            {
                // Computed with the same float division the result is compared with, so exact
                // equality is the right check here.
                const float position = (float) p / (float) row.steps;
                EXPECT_EQ (persistence::encodeValue (row, position), juce::String (p)) << row.name;
                EXPECT_EQ (persistence::decodeValue (row, juce::String (p)), position) << row.name;
            }
        }
    }
}

TEST (PatchDocument, DecodingTakesOnlyExactTrueAndFiniteNumbers)
{
    Orvo_q3AudioProcessor q3;
    const auto& params = q3.product.parameters;
    const auto& bypass = params[(size_t) indexOf (q3, "bypass")];
    const auto& gain = params[(size_t) indexOf (q3, "midGain")];
    const auto& stepped = params[(size_t) indexOf (q3, "midFreq")];

    // Case, spaces and other words for yes are not accepted; everything except the exact text
    // "true" reads as 0, even "1".
    for (auto* text : { "True", " true", "1", "yes", "" })
        EXPECT_EQ (persistence::decodeValue (bypass, text), 0.0f) << text;

    EXPECT_EQ (persistence::decodeValue (gain, "abc"), 0.0f);
    // Only encoding rounds to a position. A fraction in the text is divided by the 6 steps as it
    // stands.
    EXPECT_EQ (persistence::decodeValue (stepped, "2.5"), 2.5f / 6.0f);

    for (auto* text : { "nan", "inf", "-inf", "1e39" })
    {
        // The result is empty rather than 0, which lets the document reader leave the stored value
        // alone.
        EXPECT_FALSE (persistence::decodeValue (gain, text).has_value()) << text;
        EXPECT_FALSE (persistence::decodeValue (stepped, text).has_value()) << text;
    }
}

// The restored values need not equal the source bit for bit; each parameter kind is compared with
// what its encoding preserves.
TEST (PatchDocument, FullStateRoundTripsOnFreshInstances)
{
    for (const auto& product : bothProducts())
    {
        SCOPED_TRACE (product.name);
        const auto source = product.create();
        setKnownState (*source);
        const auto target = product.create();
        const auto state = stateOf (*source);
        target->setStateInformation (state.getData(), (int) state.getSize());

        // The target began on another program, so this index must have come from the document.
        EXPECT_EQ (target->getCurrentProgram(), 5);
        const auto& params = source->product.parameters;

        for (int k = 0; k < EqualizerProcessor::numPrograms; ++k)
        {
            const auto& from = source->program (k);
            const auto& to = target->program (k);
            EXPECT_EQ (to.activeChannel.load(), from.activeChannel.load()) << k;

            for (int c = 0; c < 2; ++c)
            {
                EXPECT_EQ (to.presetPath (c), from.presetPath (c));

                for (int i = 0; i < (int) params.size(); ++i)
                {
                    const auto& row = params[(size_t) i];
                    // What may differ depends on the kind: toggles collapse to 0 or 1, a switch
                    // falls to the position below (0.7975 with 4 steps returns as 0.75), and
                    // continuous values agree when both give the same six-digit text.
                    const float v = from.value (c, i), back = to.value (c, i);

                    if (row.kind == ParameterKind::toggle)
                        EXPECT_EQ (back, v > 0.0f ? 1.0f : 0.0f);
                    else if (row.kind == ParameterKind::stepped)
                        EXPECT_EQ (back, std::floor (v * (float) row.steps) / (float) row.steps) << row.name;
                    else
                        EXPECT_EQ (persistence::numberText (back), persistence::numberText (v)) << row.name;
                }
            }
        }

        // The current program's active channel is what the host and the audio path see.
        for (int i = 0; i < (int) params.size(); ++i)
        {
            // Program 5 has channel 1 active, as 5 % 2 is 1.
            EXPECT_EQ (target->getParameter (i), target->program (5).value (1, i));
            EXPECT_EQ (target->currentValue (i), target->getParameter (i));
        }

        // Stored again, the restored state gives the same document.
        EXPECT_EQ (stateOf (*target), state);
    }
}

TEST (PatchDocument, CurrentProgramRoundTripsIntoTheTargetsCurrentProgram)
{
    for (const auto& product : bothProducts())
    {
        SCOPED_TRACE (product.name);
        const auto source = product.create();
        setKnownState (*source);

        const auto target = product.create();
        // The source is on program 5 and the target on 2. The chunk holds no program number, so
        // its contents must go to 2 and the selection must stay there.
        target->setCurrentProgram (2);
        const ProgramsSnapshot before (*target);
        const auto chunk = stateOf (*source, true);
        target->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

        const ProgramsSnapshot after (*target);
        EXPECT_EQ (target->getCurrentProgram(), 2);
        EXPECT_EQ (target->program (2).activeChannel.load(), source->program (5).activeChannel.load());

        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (target->program (2).presetPath (c), source->program (5).presetPath (c));

        for (int k = 0; k < EqualizerProcessor::numPrograms; ++k)
        {
            // The current program is meant to change; every other one must equal its snapshot from
            // before the call.
            if (k == 2)
                continue;

            EXPECT_TRUE (after.programs[(size_t) k] == before.programs[(size_t) k]) << k;
        }

        // Rounding happens only in the first encoding, so writing the restored program again gives
        // identical bytes.
        EXPECT_EQ (stateOf (*target, true), chunk);
    }
}

TEST (PatchDocument, ActivePresetSelectsProgramAndChannel)
{
    Orvo_q3AudioProcessor q3;
    const auto vol = juce::String ("outputVol");
    // Four of the twelve programs are described, each with its own paths, and only the last has
    // channel 1 active. Choosing the wrong program or channel would therefore give another path or
    // 0.25 in place of 0.75.
    juce::String presets;

    for (int k = 0; k < 4; ++k)
        presets << "<Preset preset=\"" << k << "\" activeChannel=\"" << (k == 3 ? "1" : "0") << "\">"
                << "<Channel channel=\"0\" presetPath=\"a" << k << ".to3p\">" << valueXml (vol, "0.25") << "</Channel>"
                << "<Channel channel=\"1\" presetPath=\"b" << k << ".to3p\">" << valueXml (vol, "0.75") << "</Channel>"
                << "</Preset>";

    const auto text = "<tirsalPatch version=\"1.0\"><DeviceName>ORVO-Q3</DeviceName>"
                      "<Properties deviceProductID=\"com.tirsal.ORVO-Q3\" deviceVersion=\"1.1.5\" presetVersion=\"2.0\" activePreset=\"3\">"
                      + presets + "</Properties></tirsalPatch>";

    EXPECT_EQ (persistence::readPatchDocument (q3, parse (text), false), persistence::hostStateRead);
    // The document's activePreset of 3 selects the program, and that program's own activeChannel
    // then selects the channel whose path and values go live.
    EXPECT_EQ (q3.getCurrentProgram(), 3);
    EXPECT_EQ (q3.program (3).activeChannel.load(), 1);
    EXPECT_EQ (q3.getActivePresetPath(), "b3.to3p");
    EXPECT_EQ (q3.getParameter (indexOf (q3, "outputVol")), 0.75f);
    EXPECT_EQ (q3.currentValue (indexOf (q3, "outputVol")), 0.75f);
    EXPECT_EQ (q3.getProgramName (3), "b3");
    EXPECT_EQ (q3.getProgramName (4), "Init");                 // no Preset element: untouched
}

// The document offers one program and one channel more than the processor holds. The surplus must
// be dropped, neither written past the arrays nor wrapped around to the start.
TEST (PatchDocument, SurplusElementsAndForeignIndicesStayInBounds)
{
    Orvo_q3AudioProcessor q3;
    const int vol = indexOf (q3, "outputVol");
    juce::String presets;

    // Thirteen programs, three channels each, and channel indices that name no channel.
    for (int k = 0; k < 13; ++k)
        presets << "<Preset preset=\"" << k << "\" activeChannel=\"" << (k == 0 ? "7" : k == 1 ? "-1" : "1") << "\">"
                << "<Channel channel=\"0\" presetPath=\"a.to3p\">" << valueXml ("outputVol", juce::String (k / 100.0)) << "</Channel>"
                << "<Channel channel=\"1\" presetPath=\"b.to3p\">" << valueXml ("outputVol", "0.9") << "</Channel>"
                << "<Channel channel=\"2\" presetPath=\"c.to3p\">" << valueXml ("outputVol", "0.1") << "</Channel>"
                << "</Preset>";

    const auto text = "<tirsalPatch><DeviceName>ORVO-Q3</DeviceName>"
                      "<Properties deviceProductID=\"x\" deviceVersion=\"1\" presetVersion=\"2.0\" activePreset=\"0\">"
                      + presets + "</Properties></tirsalPatch>";

    persistence::readPatchDocument (q3, parse (text), false);

    // The documents say 7 and -1 here; neither names a channel, so both become 0, while the valid
    // 1 of program 2 is kept.
    EXPECT_EQ (q3.program (0).activeChannel.load(), 0);
    EXPECT_EQ (q3.program (1).activeChannel.load(), 0);
    EXPECT_EQ (q3.program (2).activeChannel.load(), 1);
    EXPECT_EQ (q3.program (0).value (0, vol), 0.0f);           // the 13th program did not wrap onto the first
    // The last program that fits still gets its own value, 11 / 100. The surplus one carried 0.12,
    // which would have shown up in program 0 above.
    EXPECT_EQ (q3.program (11).value (0, vol), 0.11f);
    EXPECT_EQ (q3.program (11).value (1, vol), 0.9f);          // the third channel did not land on either
    EXPECT_EQ (q3.program (11).presetPath (1), "b.to3p");
    EXPECT_EQ (q3.getCurrentProgram(), 0);
}

TEST (PatchDocument, UnknownActivePresetFallsBackToTheFirstProgramsChannelA)
{
    Orvo_q3AudioProcessor q3;
    const auto text = "<tirsalPatch><DeviceName>ORVO-Q3</DeviceName><Properties a=\"\" b=\"\" c=\"\" activePreset=\"99\">"
                      "<Preset preset=\"0\" activeChannel=\"1\"><Channel/><Channel/></Preset>"
                      "</Properties></tirsalPatch>";

    // Starts on another program, so that ending on 0 is a result of the document and not the
    // initial state.
    q3.setCurrentProgram (6);
    persistence::readPatchDocument (q3, parse (text), false);
    EXPECT_EQ (q3.getCurrentProgram(), 0);
    // The Preset element asks for channel 1, but an activePreset that names no program resets the
    // channel to 0 as well.
    EXPECT_EQ (q3.program (0).activeChannel.load(), 0);
}

TEST (PatchDocument, ValueElementsAreFoundByTheirFirstAttribute)
{
    Orvo_q3AudioProcessor q3;
    const int vol = indexOf (q3, "outputVol"), gain = indexOf (q3, "highGain"), low = indexOf (q3, "lowGain");
    const int q = indexOf (q3, "midQ"), freq = indexOf (q3, "lowFreq");
    // Set to something other than the default, because the document doesn't mention this parameter
    // and its value must be kept, not reset.
    q3.program (0).setValue (0, low, 0.3f);

    // Any order, unknown names, a wrong case, "type" first, no attributes at all,
    // and case-insensitive element names around them.
    const auto text = "<TIRSALPATCH><properties a=\"\" b=\"\" c=\"\" activeChannel=\"0\"><Channel channel=\"0\" presetPath=\"p.to3p\">"
                      "<Value property=\"midQ\" type=\"boolean\">true</Value>"
                      + valueXml ("outputVol", "0.8") + valueXml ("noSuchParameter", "0.1") + valueXml ("HighGain", "0.9")
                      + "<Value type=\"number\" property=\"lowFreq\">3</Value><Value>0.2</Value>"
                      + "<Value name=\"highGain\" type=\"number\">0.6</Value>"
                      + "</Channel></properties></TIRSALPATCH>";

    EXPECT_TRUE (persistence::readProgramDocument (q3, parse (text)));
    EXPECT_EQ (q3.getParameter (q), 1.0f);
    // The Value elements stand in a different order from the parameter table, so they must be
    // matched by name and not by position.
    EXPECT_EQ (q3.getParameter (vol), 0.8f);
    // "HighGain" with 0.9 was skipped because parameter names are case-sensitive, unlike the
    // element names around them, and only the later element with the exact name applies.
    EXPECT_EQ (q3.getParameter (gain), 0.6f);                  // the first attribute names it, whatever it is called
    EXPECT_EQ (q3.getParameter (freq), 0.0f);                  // "type" came first
    EXPECT_EQ (q3.getParameter (low), 0.3f);                   // no Value element: kept
    EXPECT_EQ (q3.getActivePresetPath(), "p.to3p");
}

TEST (PatchDocument, ProgramDocumentFillsOnlyTheCurrentProgram)
{
    Orvo_q3AudioProcessor q3;
    q3.setCurrentProgram (4);
    const ProgramsSnapshot before (q3);
    const int vol = indexOf (q3, "outputVol");

    // A root with another name is refused with false before anything is written, which the
    // snapshot confirms.
    EXPECT_FALSE (persistence::readProgramDocument (q3, parse ("<otherPatch><Properties/></otherPatch>")));
    EXPECT_TRUE (ProgramsSnapshot (q3) == before);

    const auto text = "<tirsalPatch><Properties a=\"\" b=\"\" c=\"\" activeChannel=\"2\">"
                      "<Channel channel=\"0\" presetPath=\"x.to3p\">" + valueXml ("outputVol", "0.1") + "</Channel>"
                      "<Channel channel=\"1\" presetPath=\"y.to3p\">" + valueXml ("outputVol", "0.2") + "</Channel>"
                      "<Channel channel=\"2\" presetPath=\"z.to3p\">" + valueXml ("outputVol", "0.3") + "</Channel>"
                      "</Properties></tirsalPatch>";

    EXPECT_TRUE (persistence::readProgramDocument (q3, parse (text)));
    EXPECT_EQ (q3.getCurrentProgram(), 4);
    EXPECT_EQ (q3.program (4).activeChannel.load(), 0);        // "2" names no channel
    // The third Channel element carried 0.3; neither of the two channels may receive it.
    EXPECT_EQ (q3.program (4).value (0, vol), 0.1f);
    EXPECT_EQ (q3.program (4).value (1, vol), 0.2f);
    EXPECT_EQ (q3.program (4).presetPath (1), "y.to3p");
    // As the active channel fell back to 0, the audio path gets that channel's value and not the
    // 0.2 of channel 1.
    EXPECT_EQ (q3.currentValue (vol), 0.1f);

    const ProgramsSnapshot after (q3);

    for (int k = 0; k < EqualizerProcessor::numPrograms; ++k)
    {
        if (k == 4)
            continue;

        EXPECT_TRUE (after.programs[(size_t) k] == before.programs[(size_t) k]) << k;
    }
}

TEST (PatchDocument, NonFiniteNumbersLeaveStoredValues)
{
    Orvo_q3AudioProcessor q3;
    const int gain = indexOf (q3, "midGain"), freq = indexOf (q3, "midFreq");
    // Neither value is what the document would give if its numbers were read as 0 or limited to
    // the range, so only a value left alone passes.
    q3.program (0).setValue (0, gain, 0.3f);
    q3.program (0).setValue (0, freq, 0.5f);

    const auto text = "<tirsalPatch><Properties a=\"\" b=\"\" c=\"\" activeChannel=\"0\"><Channel channel=\"0\" presetPath=\"\">"
                      + valueXml ("midGain", "nan") + valueXml ("midFreq", "1e39") + valueXml ("midGain", "inf")
                      + "</Channel></Properties></tirsalPatch>";

    // midGain occurs twice, as "nan" and as "inf"; each occurrence is skipped by itself, and the
    // rest of the document is still read.
    persistence::readProgramDocument (q3, parse (text));
    EXPECT_EQ (q3.getParameter (gain), 0.3f);
    EXPECT_EQ (q3.getParameter (freq), 0.5f);
    EXPECT_EQ (q3.getProgramName (0), "ORVO-Q3");              // an empty path names the preset folder
}
