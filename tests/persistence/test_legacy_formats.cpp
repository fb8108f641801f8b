// Program chunks, bank chunks and preset files of earlier versions, built byte by byte.
#include "PersistenceFixture.h"

#include <cmath>
#include <limits>

namespace
{
    // Q3 values as earlier versions stored them: "bypass" was a bypass flag and
    // stepped values could lie between positions.
    std::vector<float> storedQ3Values (float bypassFlag, float highFreq, float gain)
    {
        //       bypass      hiCut hiFreq    hiGain midF  midQ  midG  lowF  lowG  lowCut phase out
        return { bypassFlag, 1.0f, highFreq, gain,  0.0f, 1.0f, 0.5f, 0.6f, 0.5f, 0.0f,  0.0f, 0.25f };
    }

    // Builds a whole program chunk of 696 bytes, the size for this product. Tag and active channel
    // are arguments so that tests can pass ones the reader must refuse or replace.
    LegacyBytes q3ProgramChunk (const EqualizerProcessor& q3, int tag, int activeChannel,
                                const std::vector<float>& a, const std::vector<float>& b)
    {
        LegacyBytes chunk (696);
        writeLegacyRecord (chunk, 0, q3, tag, activeChannel, "Old\\Warm.to3p", "Bright.to3p", a, b);
        return chunk;
    }
}

// A bank is an 8-byte header and 12 program records: 8 + 12 * 696 = 8360 and 8 + 12 * 744 = 8936.
// These sizes are part of the stored format, so a change to a product's parameter table that
// alters them would stop old data from being recognised.
TEST (LegacyFormats, SizesFollowTheProductTables)
{
    Orvo_q3AudioProcessor q3;
    Orvo_q7AudioProcessor q7;
    EXPECT_EQ (persistence::legacyProgramSize (q3.product), 696);
    EXPECT_EQ (persistence::legacyProgramSize (q7.product), 744);
    EXPECT_EQ (persistence::legacyBankSize (q3.product), 8360);
    EXPECT_EQ (persistence::legacyBankSize (q7.product), 8936);
}

TEST (LegacyFormats, ProgramChunkConvertsAndAppliesTheCurrentProgram)
{
    Orvo_q3AudioProcessor q3;
    // A program chunk carries no program number, so selecting program 3 first decides where it
    // lands.
    q3.setCurrentProgram (3);
    const auto chunk = q3ProgramChunk (q3, 1, 1, storedQ3Values (1.0f, 0.9f, 0.25f), storedQ3Values (0.0f, 0.5f, 0.75f));
    q3.setCurrentProgramStateInformation (chunk.data(), chunk.size());

    const auto& program = q3.program (3);
    EXPECT_EQ (program.activeChannel.load(), 1);
    EXPECT_EQ (program.presetPath (0), "Old\\Warm.to3p");
    EXPECT_EQ (program.presetPath (1), "Bright.to3p");
    // The name comes from the path of the active channel, here channel 1, without its extension.
    EXPECT_EQ (q3.getProgramName (3), "Bright");

    const int bypass = indexOf (q3, "bypass"), high = indexOf (q3, "highFreq"), low = indexOf (q3, "lowFreq");
    const int gain = indexOf (q3, "highGain"), out = indexOf (q3, "outputVol");
    EXPECT_EQ (program.value (0, bypass), 0.0f);              // a stored bypass flag switches processing off
    EXPECT_EQ (program.value (1, bypass), 1.0f);              // a stored 0 turns it on
    EXPECT_EQ (program.value (0, high), 2.0f / 3.0f);         // 0.9 lies between positions 2 and 3
    // The switch has 3 steps: 0.5 * 3 = 1.5 is rounded down to position 1, giving 1 / 3.
    EXPECT_EQ (program.value (1, high), 1.0f / 3.0f);
    EXPECT_EQ (program.value (1, low), 0.5f);                 // 0.6 of 4 steps: position 2
    EXPECT_EQ (program.value (0, gain), 0.25f);               // continuous values as stored
    EXPECT_EQ (program.value (1, out), 0.25f);

    // The active channel reached the live values and the host.
    EXPECT_EQ (q3.currentValue (bypass), 1.0f);
    EXPECT_EQ (q3.currentValue (high), 1.0f / 3.0f);
    EXPECT_EQ (q3.getParameter (gain), 0.75f);
}

// The tag and the exact size are both conditions for reading; failing either one must leave all
// programs untouched.
TEST (LegacyFormats, ProgramChunkOfWrongSizeOrTagChangesNothing)
{
    Orvo_q3AudioProcessor q3;
    const ProgramsSnapshot before (q3);
    const auto values = storedQ3Values (0.0f, 0.5f, 0.9f);

    auto wrongTag = q3ProgramChunk (q3, 2, 0, values, values);
    q3.setCurrentProgramStateInformation (wrongTag.data(), wrongTag.size());

    auto chunk = q3ProgramChunk (q3, 1, 0, values, values);

    // One byte too few, one too many, and the size of the other product's record. Resizing leaves
    // the start of the chunk with its valid tag in place, so only the size can be the ground for
    // refusal.
    for (int size : { 695, 697, 744 })
    {
        chunk.bytes.resize ((size_t) size);
        q3.setCurrentProgramStateInformation (chunk.data(), chunk.size());
    }

    EXPECT_TRUE (ProgramsSnapshot (q3) == before);
}

TEST (LegacyFormats, ForeignChannelIndicesNonFiniteValuesAndOddPaths)
{
    Orvo_q3AudioProcessor q3;
    const int gain = indexOf (q3, "highGain"), high = indexOf (q3, "highFreq");
    // Both values differ from the defaults (0.5 and 0), so a value that was kept can be told from
    // one that was reset.
    q3.program (0).setValue (0, gain, 0.3f);
    q3.program (0).setValue (0, high, 1.0f);

    // Not finite, or (for a switch position) not finite once multiplied by the steps.
    auto values = storedQ3Values (0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN());
    // 3.0e38 still fits a float, whose limit is about 3.4e38, but multiplied by this switch's 5
    // steps it becomes infinite. Checking only the stored number would let it through.
    values[(size_t) indexOf (q3, "highCutFreq")] = 3.0e38f;
    auto chunk = q3ProgramChunk (q3, 1, 7, values, values);

    // A path filling its whole field without a terminator, and one in an 8-bit code page.
    std::fill (chunk.bytes.begin() + 8, chunk.bytes.begin() + 268, (juce::uint8) 'a');
    // The first path field is bytes 8 to 267 and the second 268 to 527, 260 bytes each. The second
    // is cleared before the shorter text is written, or the tail of the earlier path could remain.
    // The first path then runs straight into the next field, so only the field width can end it.
    std::fill (chunk.bytes.begin() + 268, chunk.bytes.begin() + 528, (juce::uint8) 0);
    chunk.text (268, "Caf\xe9.to3p");

    q3.setCurrentProgramStateInformation (chunk.data(), chunk.size());

    // The stored index 7 names no channel, so the first one becomes active.
    EXPECT_EQ (q3.program (0).activeChannel.load(), 0);
    EXPECT_EQ (q3.getParameter (gain), 0.3f);
    EXPECT_EQ (q3.getParameter (high), 1.0f);
    // This parameter was not set beforehand, so its default of 1 has to survive the unusable
    // number.
    EXPECT_EQ (q3.getParameter (indexOf (q3, "highCutFreq")), 1.0f);
    EXPECT_EQ (q3.program (0).presetPath (0), juce::String::repeatedString ("a", 260));
    // The byte 0xe9 is an e with an acute accent in the 8-bit page and is not valid UTF-8 here, so
    // it must arrive as the two bytes 0xc3 0xa9.
    EXPECT_EQ (q3.program (0).presetPath (1), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9.to3p")));
}

TEST (LegacyFormats, BankChunkFillsEveryProgramWithoutApplyingIt)
{
    for (const auto& product : bothProducts())
    {
        SCOPED_TRACE (product.name);
        const auto processor = product.create();
        const auto& info = processor->product;
        const int n = info.numParameters(), out = info.outputIndex;
        const size_t record = (size_t) persistence::legacyProgramSize (info);
        LegacyBytes bank (8 + 12 * record);
        bank.int32 (4, 0x00010000);

        for (int k = 0; k < 12; ++k)
        {
            std::vector<float> a ((size_t) n, 0.0f), b ((size_t) n, 0.0f);
            // Each program and channel gets its own output value, so a record read from the wrong
            // offset shows: program 3 holds 0.03 in channel 0 and 0.53 in channel 1.
            a[(size_t) out] = (float) k / 100.0f;
            b[(size_t) out] = 0.5f + (float) k / 100.0f;
            // Records inside a bank carry tag 0, while a program chunk on its own needs tag 1.
            writeLegacyRecord (bank, 8 + (size_t) k * record, *processor, 0, k % 2, "A.x", "B.x", a, b);
        }

        processor->setStateInformation (bank.data(), bank.size());

        for (int k = 0; k < 12; ++k)
        {
            const auto& program = processor->program (k);
            EXPECT_EQ (program.activeChannel.load(), k % 2);
            EXPECT_EQ (program.value (0, out), (float) k / 100.0f);
            EXPECT_EQ (program.value (1, out), 0.5f + (float) k / 100.0f);
            // The stored bypass flag is 0 in every record, which converts to 1, processing on.
            EXPECT_EQ (program.value (0, info.bypassIndex), 1.0f);
            EXPECT_EQ (program.presetPath (1), "B.x");
        }

        // The host sees the imported values, the audio path keeps its own until the next program change.
        EXPECT_EQ (processor->getParameter (out), 0.0f);
        EXPECT_EQ (processor->currentValue (out), 0.5f);
        // Program 1 has channel 1 active, so selecting it brings 0.5 + 0.01 to the audio path.
        processor->setCurrentProgram (1);
        EXPECT_EQ (processor->currentValue (out), 0.5f + 1.0f / 100.0f);
    }
}

TEST (LegacyFormats, BankChunkWithAnotherVersionIsTreatedAsADocumentAndIgnored)
{
    Orvo_q3AudioProcessor q3;
    const ProgramsSnapshot before (q3);
    LegacyBytes bank (8360);
    bank.int32 (4, 0x00020001);
    // The first record is filled with values unlike the defaults, so an import despite the other
    // version would show in the snapshot.
    writeLegacyRecord (bank, 8, q3, 1, 1, "A.to3p", "B.to3p", storedQ3Values (0, 1, 1), storedQ3Values (0, 1, 1));

    q3.setStateInformation (bank.data(), bank.size());
    EXPECT_TRUE (ProgramsSnapshot (q3) == before);
}

TEST (LegacyFormats, BinaryPresetInEitherByteOrderOfItsVersion)
{
    // A new folder name for each run keeps files of other runs out of the way, and everything in
    // it is removed at the end.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("orvo-legacy", "");
    folder.createDirectory();

    // 0x0100 is 1 with its two low bytes swapped, and both must load. The sizes below 84 cut the
    // file, which must be noticed before anything is applied.
    const struct { int version; size_t size; int status; } cases[] = {
        { 1, 84, persistence::legacyPresetLoaded },
        { 0x0100, 84, persistence::legacyPresetLoaded },
        { 2, 84, persistence::notLegacyPreset },
        { 1, 83, persistence::notLegacyPreset },        // too short to hold every value
        { 1, 7, persistence::notLegacyPreset },
    };

    for (const auto& c : cases)
    {
        Orvo_q3AudioProcessor q3;
        auto preset = legacyPreset (q3, storedQ3Values (1.0f, 0.7f, 0.8f), c.version);
        // The preset is built complete and then cut, so a short file differs from a valid one only
        // in its length.
        preset.bytes.resize (c.size);
        const auto file = folder.getChildFile ("p.to3p");
        writeBytes (file, preset.data(), (size_t) preset.size());

        SCOPED_TRACE (c.version);
        EXPECT_EQ (persistence::readBinaryPreset (q3, file), c.status);
        const bool loaded = c.status == persistence::legacyPresetLoaded;
        // 0.7 lies between positions of a switch with 3 steps: 0.7 * 3 = 2.1, so position 2. Where
        // nothing is loaded, this line and the next two expect the defaults 0, 0.5 and 1.
        EXPECT_EQ (q3.getParameter (indexOf (q3, "highFreq")), loaded ? 2.0f / 3.0f : 0.0f);
        EXPECT_EQ (q3.currentValue (indexOf (q3, "highGain")), loaded ? 0.8f : 0.5f);
        EXPECT_EQ (q3.getParameter (indexOf (q3, "bypass")), loaded ? 0.0f : 1.0f);
    }

    // The other product's magic is no preset of this one.
    Orvo_q7AudioProcessor q7;
    EXPECT_EQ (persistence::readBinaryPreset (q7, folder.getChildFile ("p.to3p")), persistence::notLegacyPreset);
    // A file that doesn't exist gives the same status as one in a foreign format.
    EXPECT_EQ (persistence::readBinaryPreset (q7, folder.getChildFile ("missing.to7p")), persistence::notLegacyPreset);
    folder.deleteRecursively();
}
