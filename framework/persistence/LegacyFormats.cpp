/*
 * Turns the bytes of fixed-size binary records into program values. A program record is an 8-byte
 * header, two 260-byte paths and one block per channel; the block length depends on the product,
 * and the size functions, the chunk imports and the preset reader all rest on blockSize for it.
 * The imports check the exact size before they read, since the low-level readers check no bounds.
 * Stored numbers pass through convertLegacyValue, and a NaN from it means that the present value
 * stays.
 */
#include "persistence/LegacyFormats.h"

#include "persistence/DocumentText.h"
#include "persistence/PatchDocument.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace persistence
{
    namespace
    {
        constexpr int pathBytes = 260;
        constexpr int pathsOffset = 8;
        constexpr int blocksOffset = pathsOffset + 2 * pathBytes;     // 528
        constexpr int valuesInBlock = 36;
        constexpr int bankHeaderBytes = 8;

        using Bytes = const juce::uint8*;

        // A channel block holds the header and every value, whatever the table says.
        int blockSize (const ProductInfo& product)
        {
            // With 20 parameters the values need 36 + 80 = 116 bytes, so a table entry of 100 is
            // raised to 116 and one of 200 stands.
            return juce::jmax (product.files.legacyBlockSize, valuesInBlock + 4 * product.numParameters());
        }

        int readInt16 (Bytes p)    { return (int) juce::ByteOrder::littleEndianShort (p); }
        int readInt32 (Bytes p)    { return (int) juce::ByteOrder::littleEndianInt (p); }

        float readFloat (Bytes p)
        {
            const auto bits = juce::ByteOrder::littleEndianInt (p);
            float v;
            std::memcpy (&v, &bits, sizeof (v));
            return v;
        }

        // Zero-terminated 8-bit text within its field: UTF-8 when it is valid,
        // otherwise one character per byte.
        juce::String readPath (Bytes p)
        {
            // A path that fills the field has no zero; all 260 bytes then count, and the extra
            // element of text keeps the copy terminated.
            const auto* end = static_cast<Bytes> (std::memchr (p, 0, pathBytes));
            const auto length = (int) (end != nullptr ? end - p : pathBytes);

            char text[pathBytes + 1] = {};
            std::memcpy (text, p, (size_t) length);

            if (juce::CharPointer_UTF8::isValidString (text, length))
                return juce::String::fromUTF8 (text, length);

            juce::juce_wchar wide[pathBytes + 1] = {};

            // Byte 0xE9, for example, becomes character U+00E9.
            for (int i = 0; i < length; ++i)
                wide[i] = (juce::juce_wchar) p[i];

            return juce::String (juce::CharPointer_UTF32 (wide));
        }

        void readValues (const ProductInfo& product, Bytes values, float* destination)
        {
            for (int i = 0; i < product.numParameters(); ++i)
                destination[i] = convertLegacyValue (product, i, readFloat (values + 4 * i));
        }

        // The caller has checked that a whole record lies at this address. The program is filled
        // in place and not selected here.
        void readRecord (EqualizerProcessor& processor, int programIndex, Bytes record)
        {
            const auto& product = processor.product;
            auto& program = processor.program (programIndex);
            const int block = blockSize (product);
            std::vector<float> values ((size_t) product.numParameters());

            // Only 0 and 1 name a channel.
            program.activeChannel = readInt32 (record + 4) == 1 ? 1 : 0;

            for (int c = 0; c < 2; ++c)
            {
                program.setPresetPath (c, readPath (record + pathsOffset + pathBytes * c));
                readValues (product, record + blocksOffset + block * c + valuesInBlock, values.data());

                // A value that is not finite is skipped, so the program keeps the one it had.
                for (int i = 0; i < product.numParameters(); ++i)
                    if (std::isfinite (values[(size_t) i]))
                        program.setValue (c, i, values[(size_t) i]);
            }
        }
    }

    float convertLegacyValue (const ProductInfo& product, int index, float stored)
    {
        if (! std::isfinite (stored))
            return std::numeric_limits<float>::quiet_NaN();

        // The sense is turned round: a stored 0 gives 1, and any other number gives 0.
        if (index == product.bypassIndex)
            return stored == 0.0f ? 1.0f : 0.0f;

        const auto& row = product.parameters[(size_t) index];

        if (row.kind == ParameterKind::stepped)
        {
            // With 10 steps a stored 0.57 gives x = 5.7, position 5 and so 0.5. The product can
            // overflow for a huge number, hence the second check for finiteness.
            const float x = stored * (float) row.steps;
            const float position = std::floor (x) / (float) row.steps;
            return std::isfinite (position) ? position : std::numeric_limits<float>::quiet_NaN();
        }

        return stored;
    }

    int legacyProgramSize (const ProductInfo& product)
    {
        return blocksOffset + 2 * blockSize (product);
    }

    int legacyBankSize (const ProductInfo& product)
    {
        return bankHeaderBytes + EqualizerProcessor::numPrograms * legacyProgramSize (product);
    }

    bool importLegacyProgram (EqualizerProcessor& processor, const void* data, int sizeInBytes)
    {
        const auto* bytes = static_cast<Bytes> (data);

        // The order matters: the tag is read only after the pointer and the size have passed.
        if (bytes == nullptr || sizeInBytes != legacyProgramSize (processor.product) || readInt16 (bytes) != 1)
            return false;

        const int current = processor.getCurrentProgram();
        readRecord (processor, current, bytes);
        // Selecting the program again, though its number is unchanged, puts the new content into
        // use.
        processor.setCurrentProgram (current);
        return true;
    }

    bool importLegacyBank (EqualizerProcessor& processor, const void* data, int sizeInBytes)
    {
        const auto* bytes = static_cast<Bytes> (data);

        // A bank carries its version at byte 6, where a single program has its tag at byte 0.
        if (bytes == nullptr || sizeInBytes != legacyBankSize (processor.product) || readInt16 (bytes + 6) != 1)
            return false;

        for (int k = 0; k < EqualizerProcessor::numPrograms; ++k)
            readRecord (processor, k, bytes + bankHeaderBytes + k * legacyProgramSize (processor.product));

        return true;
    }

    std::vector<float> readBinaryPresetValues (const ProductInfo& product, const juce::File& file)
    {
        const int size = blockSize (product);

        if (! isPresetCandidate (file))
            return {};

        std::vector<juce::uint8> bytes ((size_t) size);
        juce::FileInputStream in (file);

        if (! in.openedOk() || in.read (bytes.data(), 8) != 8)
            return {};

        const auto* magic = product.files.legacyPresetMagic;
        // The mark and its terminating zero must fit into the six bytes before the version.
        const auto magicLength = std::strlen (magic);
        // The number is read as unsigned, so a 1 stored high byte first comes out as 256.
        const int version = readInt16 (bytes.data() + 6);

        // The version was written in either byte order.
        if (magicLength + 1 > 6 || std::memcmp (bytes.data(), magic, magicLength + 1) != 0
            || (version != 1 && version != 256))
            return {};

        // A file shorter than the block is rejected; bytes beyond the block are not looked at.
        if (in.read (bytes.data() + 8, size - 8) != size - 8)
            return {};

        std::vector<float> values ((size_t) product.numParameters());
        readValues (product, bytes.data() + valuesInBlock, values.data());
        return values;
    }

    int readBinaryPreset (EqualizerProcessor& processor, const juce::File& file)
    {
        const auto values = readBinaryPresetValues (processor.product, file);

        if (values.empty())
            return notLegacyPreset;

        // These values go through the host-notifying setter, unlike those of the chunk imports,
        // which are written into the programs.
        for (int i = 0; i < (int) values.size(); ++i)
            if (std::isfinite (values[(size_t) i]))
                processor.setParameterNotifyingHost (i, values[(size_t) i]);

        return legacyPresetLoaded;
    }
}
