// Chunks and preset files from anywhere: hand-made attacks, then thousands of
// mutations of valid inputs. Nothing may crash, read or write out of bounds,
// or leave an index or value the processor cannot use.
#include "PersistenceFixture.h"

#include <cmath>
#include <fstream>
#include <random>

namespace
{
    // Builds the frame the chunk reader expects: a four-byte mark (the bytes V, C, 2, ! in
    // little-endian order), a four-byte length, the text and one zero byte. The length is a
    // separate argument so that a test can state one that doesn't match the text.
    juce::MemoryBlock chunkOf (const juce::String& text, juce::uint32 length)
    {
        juce::MemoryBlock chunk;
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) length);
        out << text;
        out.writeByte (0);
        return chunk;
    }

    // States the true length: the UTF-8 bytes of the text without the closing zero, so the whole
    // chunk is that length plus 9.
    juce::MemoryBlock chunkOf (const juce::String& text)
    {
        return chunkOf (text, (juce::uint32) text.getNumBytesAsUTF8());
    }

    // Opens depth elements inside the root and closes none, so a caller that wants a well-formed
    // text must append the closing tags itself. The root counts as a level too: depth =
    // maxDocumentDepth is one level too many, and maxDocumentDepth - 1 just fits.
    juce::String nested (int depth, const juce::String& open = "<a>")
    {
        return "<tirsalPatch>" + juce::String::repeatedString (open, depth);
    }

    // Every index names a program or channel, every value is finite.
    ::testing::AssertionResult isSane (EqualizerProcessor& processor)
    {
        // Checked first because the current program serves as an index into the programs; a
        // failure returns at once with the offending number.
        if (! juce::isPositiveAndBelow (processor.getCurrentProgram(), EqualizerProcessor::numPrograms))
            return ::testing::AssertionFailure() << "current program " << processor.getCurrentProgram();

        for (int k = 0; k < EqualizerProcessor::numPrograms; ++k)
        {
            const auto& program = processor.program (k);
            const int active = program.activeChannel.load();

            // The active channel selects one of two value sets, so anything but 0 or 1 would index
            // past them.
            if (active != 0 && active != 1)
                return ::testing::AssertionFailure() << "program " << k << " active channel " << active;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < program.size(); ++i)
                    if (! std::isfinite (program.value (c, i)))
                        return ::testing::AssertionFailure() << "program " << k << " value " << i;
        }

        // The value the audio path uses and the value the host sees can differ, for example after
        // a bank import, so both are checked for each parameter.
        for (int i = 0; i < processor.product.numParameters(); ++i)
            if (! std::isfinite (processor.currentValue (i)) || ! std::isfinite (processor.getParameter (i)))
                return ::testing::AssertionFailure() << "live value " << i;

        return ::testing::AssertionSuccess();
    }

    // The block holds its own copy of the bytes, so it may outlive the legacy buffer it was made
    // from.
    juce::MemoryBlock toBlock (const LegacyBytes& bytes)
    {
        return juce::MemoryBlock (bytes.data(), (size_t) bytes.size());
    }
}

// Each refused text is tried twice: the parser must return null for it, and the same text in a
// correctly framed chunk must leave a processor exactly as it was.
TEST (HostileInput, DocumentsBeyondTheLimitsAreNotParsed)
{
    // One such element is 53 bytes long, so maxDocumentBytes / 50 copies come to about 1.06 times
    // the limit. A much shorter element would no longer push the document over it.
    const auto value = juce::String ("<Value property=\"outputVol\" type=\"number\">0.5</Value>");
    const auto huge = "<tirsalPatch><Properties>" + juce::String::repeatedString (value, persistence::maxDocumentBytes / 50)
                    + "</Properties></tirsalPatch>";

    // The 200000 open tags would exhaust the stack of a parser that recurses for each element, so
    // depth has to be bounded before descending, even where the tags follow broken markup. Of the
    // references, "nbsp" is not among the five names XML predefines, and 0x110000 is one past the
    // last code point, 0x10FFFF.
    const struct { const char* what; juce::String text; } refused[] = {
        { "too deep", nested (persistence::maxDocumentDepth) + juce::String::repeatedString ("</a>", persistence::maxDocumentDepth) + "</tirsalPatch>" },
        { "unclosed nesting", nested (200000) },
        { "nesting after a broken attribute", "<tirsalPatch b'" + juce::String::repeatedString ("<a>", 200000) },
        { "nesting inside a reference", "<tirsalPatch>&" + juce::String::repeatedString ("<a>", 200000) + ";" },
        { "recursive entity", "<!DOCTYPE p [<!ENTITY x \"&x;\">]><tirsalPatch>&x;</tirsalPatch>" },
        { "entity expansion", "<!DOCTYPE p [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><tirsalPatch>&b;</tirsalPatch>" },
        { "external entity", "<!DOCTYPE p SYSTEM \"/dev/zero\"><tirsalPatch>&x;</tirsalPatch>" },
        { "larger than any patch document", huge },
        { "no root", "   " },
        { "text before the root", "x<tirsalPatch/>" },
        { "unknown reference", "<tirsalPatch a=\"&nbsp;\"/>" },
        { "reference past the code points", "<tirsalPatch>&#x110000;</tirsalPatch>" },
    };

    for (const auto& c : refused)
    {
        EXPECT_EQ (persistence::parseDocument (c.text), nullptr) << c.what;

        // A new processor for each text keeps a change made by one case from hiding or causing a
        // difference in the next.
        Orvo_q3AudioProcessor q3;
        const ProgramsSnapshot before (q3);
        const auto chunk = chunkOf (c.text);
        // Both host entry points get the same chunk before the comparison, so a change made by
        // either of them shows.
        q3.setStateInformation (chunk.getData(), (int) chunk.getSize());
        q3.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_TRUE (ProgramsSnapshot (q3) == before) << c.what;
    }

    // Within the limits, comments, instructions, character data and references are fine.
    const juce::String accepted[] = {
        nested (persistence::maxDocumentDepth - 1) + juce::String::repeatedString ("</a>", persistence::maxDocumentDepth - 1) + "</tirsalPatch>",
        "<?xml version=\"1.0\"?>\n<!-- saved --><tirsalPatch a='&amp;&#60;&#x3E;'><x><![CDATA[<y>]]></x>&lt;</tirsalPatch>trailing",
    };

    // Only the first 80 characters go into the message, as the nested text can be very long. The
    // second text also shows that characters after the closed root are tolerated, while text
    // before the root is refused.
    for (const auto& text : accepted)
        EXPECT_NE (persistence::parseDocument (text), nullptr) << text.substring (0, 80);
}

// The stated length is only an upper bound on what is read. One that exceeds the data is cut to
// the data present, while zero or a value that is negative as a signed integer is refused.
TEST (HostileInput, ChunkFramesThatLieAboutTheirLength)
{
    const auto text = juce::String ("<tirsalPatch><Properties a=\"\" b=\"\" c=\"\" activePreset=\"1\"/></tirsalPatch>");

    // A length of 20 leaves "<tirsalPatch><Proper", which has no complete element and so gives no
    // document. The last case announces 16 bytes of text but ends after the 8 header bytes.
    const struct { const char* what; juce::MemoryBlock chunk; bool read; } cases[] = {
        { "exact", chunkOf (text), true },
        { "length beyond the data", chunkOf (text, 0x7fffffff), true },
        { "negative length", chunkOf (text, 0xffffffff), false },
        { "zero length", chunkOf (text, 0), false },
        { "cut inside the text", chunkOf (text, 20), false },
        { "header only", juce::MemoryBlock ("VC2!\x10\0\0\0", 8), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (persistence::readChunk (c.chunk.getData(), (int) c.chunk.getSize()) != nullptr, c.read) << c.what;

    // A null pointer with size 0 must be turned away before the header is looked at.
    EXPECT_EQ (persistence::readChunk (nullptr, 0), nullptr);

    // A chunk ending inside a multi-byte character is decoded without reading past it.
    const juce::uint8 cut[] = { 0x56, 0x43, 0x32, 0x21, 5, 0, 0, 0, '<', 'a', '/', '>', 0xf0 };
    // The copy is exactly 13 bytes on the heap, so a memory checker can notice a read of even one
    // byte past it. The stated length 5 covers "<a/>" and the byte 0xf0, which announces a
    // four-byte character whose other three bytes are absent.
    auto* copy = new juce::uint8[sizeof (cut)];
    std::memcpy (copy, cut, sizeof (cut));
    // The root is complete before the broken character, so a document is still returned.
    EXPECT_NE (persistence::readChunk (copy, (int) sizeof (cut)), nullptr);
    delete[] copy;
}

// Valid inputs of both products are collected as seeds, and each run damages a copy of one and
// hands it to a processor. Being refused and being read are both acceptable results; what must
// hold after each run is isSane.
TEST (HostileInput, MutatedChunksAndPresetFiles)
{
    // The constant seed makes the generator give the same numbers every time, so the run number in
    // a failure message leads back to the same input. Adding, removing or reordering calls that
    // draw numbers changes all inputs after that point.
    std::mt19937 random (20240611);
    // Gives an index from 0 to n - 1, and 0 for an empty range, where the remainder would divide
    // by zero. Callers must therefore still check for an empty block before using the result as an
    // index.
    auto pick = [&] (size_t n) { return n == 0 ? (size_t) 0 : (size_t) (random() % n); };

    // Pieces that stay close to valid markup, to get past the parser and reach the readers:
    // indices that name no channel or program, numbers outside single precision, unbalanced tags,
    // and the byte 0xc3, which begins a two-byte character without finishing it.
    const juce::String fragments[] = {
        "<Preset preset=\"0\" activeChannel=\"1\">", "<Channel channel=\"5\" presetPath=\"../../x\">", "</Properties>",
        "<Value property=\"outputVol\" type=\"number\">nan</Value>", "<Value property=\"midFreq\">1e39</Value>",
        "activeChannel=\"99\" ", "activePreset=\"-7\" ", "&", "\"", "<", "<!DOCTYPE a [<!ENTITY x \"&x;\">]>",
        juce::String::repeatedString ("<a>", 300), "&#0;", "\xc3", "<![CDATA[",
    };

    // Seeds: documents and legacy data of both products.
    std::vector<std::pair<juce::MemoryBlock, bool>> chunks;      // chunk, is a document
    // No flag is kept here, because preset files have no chunk header whose length could need
    // adjusting.
    std::vector<juce::MemoryBlock> files;

    for (const auto& product : bothProducts())
    {
        const auto processor = product.create();
        const auto n = (size_t) processor->product.numParameters();

        // Every program gets different values, spread over 0 to 1 in sixths: k = 2 and i = 3 give
        // 13 % 7 = 6 and so 1, while i = 4 gives 0.
        for (int k = 0; k < EqualizerProcessor::numPrograms; ++k)
        {
            processor->setCurrentProgram (k);
            processor->switchChannel (k % 2);

            for (int i = 0; i < (int) n; ++i)
                processor->setParameter (i, (float) ((k * 5 + i) % 7) / 6.0f);
        }

        chunks.push_back ({ stateOf (*processor), true });
        chunks.push_back ({ stateOf (*processor, true), true });

        LegacyBytes program ((size_t) persistence::legacyProgramSize (processor->product));
        writeLegacyRecord (program, 0, *processor, 1, 1, "A.x", "B.x", std::vector<float> (n, 0.5f), std::vector<float> (n, 0.25f));
        chunks.push_back ({ toBlock (program), false });

        // The word at offset 4 is what makes the block count as a bank; with another value there
        // it would be handled as a document.
        LegacyBytes bank ((size_t) persistence::legacyBankSize (processor->product));
        bank.int32 (4, 0x00010000);
        chunks.push_back ({ toBlock (bank), false });

        // Saving goes through a file, so the preset's bytes are read back from a temporary one,
        // which is deleted as soon as they are in memory.
        const auto file = juce::File::createTempFile (processor->product.presetExtension);
        persistence::savePreset (*processor, file);
        juce::MemoryBlock document;
        file.loadFileAsData (document);
        file.deleteFile();
        files.push_back (document);
        files.push_back (toBlock (legacyPreset (*processor, std::vector<float> (n, 0.5f))));
    }

    // The block is taken by value: the seeds are drawn again and again and must stay intact.
    auto mutate = [&] (juce::MemoryBlock block, bool document)
    {
        // A document chunk starts with 8 header bytes. Inserted fragments go behind them, since
        // damage to the header would mostly get the chunk refused before its text is parsed.
        const size_t textStart = document ? 8 : 0;
        const size_t size = block.getSize();

        switch (random() % 6)
        {
            case 0:
                // Flips 1 to 8 single bits; the count is decremented before the test, so the loop
                // runs exactly as often as its starting value says.
                for (int flips = 1 + (int) pick (8); --flips >= 0;)
                    if (size > 0)
                        block[(int) pick (size)] ^= (char) (1 << pick (8));
                break;

            case 1:
                // The new size runs from 0 to the full size, so empty and unchanged blocks both
                // occur.
                block.setSize (pick (size + 1));
                break;

            case 2:
            {
                // Noise, sometimes of exactly the size a legacy reader accepts.
                const size_t sizes[] = { pick (2048), 696, 744, 8360, 8936, 84, 108 };
                block.setSize (sizes[pick (std::size (sizes))]);

                for (size_t i = 0; i < block.getSize(); ++i)
                    block[(int) i] = (char) random();

                // Pure noise would hardly match a legacy header. In little-endian order a first
                // word of 1 has its 1 in byte 0, and the bank's 0x00010000 at offset 4 has its 1
                // in byte 6.
                if (block.getSize() > 8 && pick (2) == 0)
                    block[pick (2) == 0 ? 0 : 6] = 1;
                break;
            }

            case 3:
                // Overwrites at most 63 bytes in place and stops at the end of the block; for an
                // empty block start and end are both 0 and nothing is written.
                for (size_t i = pick (size), end = juce::jmin (size, i + pick (64)); i < end; ++i)
                    block[(int) i] = (char) random();
                break;

            case 4:
            {
                const auto& fragment = fragments[pick (std::size (fragments))];
                // If the block has no text after the header, the offset may lie beyond its end,
                // which is why the insertion below limits it to the block's size.
                const size_t at = textStart + pick (size > textStart ? size - textStart : 1);
                block.insert (fragment.toRawUTF8(), fragment.getNumBytesAsUTF8(), juce::jmin (at, block.getSize()));
                break;
            }

            default:
            {
                // The length may be 0 and reaches at most the end of the block, and start has to
                // be drawn first because it bounds the length.
                const size_t start = pick (size), length = pick (juce::jmin ((size_t) 4096, size - start) + 1);
                // The span is copied out first, because inserting may move the block's memory and
                // would leave a pointer into it dangling.
                const juce::MemoryBlock span (static_cast<const char*> (block.getData()) + start, length);

                for (int copies = 1 + (int) pick (20); --copies >= 0;)
                    block.insert (span.getData(), span.getSize(), start);
                break;
            }
        }

        // Half of the mutated documents get a length that covers their text again.
        if (document && block.getSize() > 8 && pick (2) == 0)
            static_cast<juce::uint32*> (block.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) block.getSize() - 8);

        return block;
    };

    // The same two processors serve all runs of both loops, so inputs also meet the state that
    // earlier ones left behind.
    Orvo_q3AudioProcessor q3;
    Orvo_q7AudioProcessor q7;
    EqualizerProcessor* processors[] = { &q3, &q7 };

    int changes = 0;

    for (int run = 0; run < 3000; ++run)
    {
        // The seed is drawn without regard to the processor, so data of one product also reaches
        // the other.
        const auto& seed = chunks[pick (chunks.size())];
        const auto chunk = mutate (seed.first, seed.second);
        auto& processor = *processors[run % 2];
        const ProgramsSnapshot before (processor);

        // The entry point is drawn independently of the seed too: a single program may arrive
        // where a full state is expected, and the other way round.
        if (pick (2) == 0)
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        else
            processor.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

        ASSERT_TRUE (isSane (processor)) << "chunk run " << run;
        changes += ProgramsSnapshot (processor) == before ? 0 : 1;
    }

    // Most mutations are refused, but enough get through to reach the readers.
    EXPECT_GT (changes, 100);

    const auto file = juce::File::createTempFile (".to3p");

    for (int run = 0; run < 1500; ++run)
    {
        // Passing false lets the damage fall anywhere in the file and keeps the length adjustment,
        // meant for chunk headers, away from it.
        const auto bytes = mutate (files[pick (files.size())], false);
        {
            // Written without the sync to disk that File::replaceWithData waits for.
            std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
            // The stream is closed at the end of this block, which has to happen before the
            // readers below open the file.
            out.write (static_cast<const char*> (bytes.getData()), (std::streamsize) bytes.getSize());
        }

        auto& processor = *processors[run % 2];

        // The results are dropped because loading and refusing are equally acceptable. The two
        // comparisons run on the same damaged file, as they parse it as well.
        persistence::loadPreset (processor, file);
        persistence::presetDocumentDiffers (processor, persistence::readDocumentFile (file));
        persistence::binaryPresetDiffers (processor, file);
        ASSERT_TRUE (isSane (processor)) << "file run " << run;
    }

    file.deleteFile();
}
