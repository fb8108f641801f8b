/*
 * Turns untrusted text, files and host chunks into XML elements, and elements into chunks. All
 * reading ends in parseDocument, which checks the byte size, then lets isSafeToParse walk the text
 * without recursion, and only then calls the JUCE parser. readDocumentFile and readChunk first
 * apply their own size limits and copy the bytes into a zero-terminated block. Failures of any
 * kind come back as a null pointer, with no reason given.
 */
#include "persistence/DocumentText.h"

#include "persistence/FileWriting.h"

#include <cstring>

namespace persistence
{
    namespace
    {
        // writeChunk puts this first and readChunk insists on it, so a changed value would make
        // chunks already stored in host projects unreadable.
        constexpr juce::uint32 chunkMagic = 0x21324356;

        using Cursor = juce::String::CharPointerType;

        // ASCII only: a document with other letters in an element or attribute name is refused by
        // the walk, even though XML allows them.
        bool isNameCharacter (juce::juce_wchar c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
        }

        bool startsWith (Cursor p, const char* prefix)
        {
            // Text shorter than the prefix fails at its terminating zero, so nothing past the end
            // is read.
            for (; *prefix != 0; ++prefix, ++p)
                if (*p != (juce::juce_wchar) (unsigned char) *prefix)
                    return false;

            return true;
        }

        // Moves past the next occurrence of terminator; false when there is none.
        bool skipPast (Cursor& p, const char* terminator)
        {
            for (; ! p.isEmpty(); ++p)
            {
                if (startsWith (p, terminator))
                {
                    p += (int) strlen (terminator);
                    return true;
                }
            }

            return false;
        }

        void skipNameCharacters (Cursor& p)
        {
            while (isNameCharacter (*p))
                ++p;
        }

        // Only the predefined and numeric character references: any other
        // reference would need a declared entity.
        bool skipReference (Cursor& p)
        {
            // The callers stop on the "&", so it is stepped over first. On success p stands just
            // behind the ";".
            ++p;

            for (auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                if (startsWith (p, name))
                {
                    p += (int) strlen (name);
                    return true;
                }
            }

            if (*p != '#')
                return false;

            ++p;
            const bool hex = *p == 'x';

            if (hex)
                ++p;

            int digits = 0;
            juce::uint32 code = 0;

            // In "&#x41;" the digits give 4, then 4 * 16 + 1 = 65. The check after each digit
            // keeps code at 0x10ffff or less before the next multiplication, so 32 bits cannot
            // overflow; the digit limit also ends long runs of leading zeros.
            for (; juce::CharacterFunctions::getHexDigitValue (*p) >= 0 && (hex || (*p >= '0' && *p <= '9')); ++p)
            {
                code = code * (hex ? 16u : 10u) + (juce::uint32) juce::CharacterFunctions::getHexDigitValue (*p);

                if (++digits > 7 || code > 0x10ffff)
                    return false;
            }

            if (digits == 0 || code == 0 || *p != ';')
                return false;

            ++p;
            return true;
        }

        // Walks the document as the parser will and measures how deep it nests.
        // Accepts a strict subset of what the parser accepts, so the parser's
        // recursion never goes deeper than measured here.
        bool isSafeToParse (const juce::String& text)
        {
            auto p = text.getCharPointer();
            int depth = 0;

            for (;;)
            {
                const auto c = *p;

                if (c == 0)
                    return false;                      // no complete root element

                if (c != '<')
                {
                    // Text outside the root may only be whitespace. Inside an element anything
                    // goes, apart from references that skipReference rejects.
                    if (depth == 0 && ! juce::CharacterFunctions::isWhitespace (c))
                        return false;

                    if (c == '&')
                    {
                        if (! skipReference (p))
                            return false;
                    }
                    else
                    {
                        ++p;
                    }

                    continue;
                }

                // Comments and CDATA sections have to be recognised before the test for "<!"
                // further down, which would refuse them as declarations. Markup inside them is
                // skipped and so does not count towards the depth.
                if (startsWith (p, "<!--"))
                {
                    if (! skipPast (p, "-->"))
                        return false;

                    continue;
                }

                if (startsWith (p, "<?"))
                {
                    if (! skipPast (p, "?>"))
                        return false;

                    continue;
                }

                if (startsWith (p, "<![CDATA["))
                {
                    if (depth == 0 || ! skipPast (p, "]]>"))
                        return false;

                    continue;
                }

                if (p[1] == '!')
                    return false;                      // document type declaration

                if (p[1] == '/')
                {
                    p += 2;
                    skipNameCharacters (p);
                    p.incrementToEndOfWhitespace();

                    if (*p != '>')
                        return false;

                    ++p;

                    if (--depth == 0)
                        return true;                   // the parser stops after the root

                    continue;
                }

                ++p;

                if (! isNameCharacter (*p))
                    return false;

                skipNameCharacters (p);

                for (;;)
                {
                    p.incrementToEndOfWhitespace();

                    // A self-closing element leaves depth as it is, since no closing tag will
                    // follow to lower it. At depth 0 it is the whole root, and the walk is done.
                    if (*p == '/' && p[1] == '>')
                    {
                        p += 2;

                        if (depth == 0)
                            return true;

                        break;
                    }

                    if (*p == '>')
                    {
                        ++p;

                        // With a limit of 32, the 32nd open element passes and the 33rd ends the
                        // walk.
                        if (++depth > maxDocumentDepth)
                            return false;

                        break;
                    }

                    if (! isNameCharacter (*p))
                        return false;

                    skipNameCharacters (p);
                    p.incrementToEndOfWhitespace();

                    if (*p != '=')
                        return false;

                    ++p;
                    p.incrementToEndOfWhitespace();
                    const auto quote = *p;

                    if (quote != '"' && quote != '\'')
                        return false;

                    for (++p; *p != quote; )
                    {
                        // Zero means the text ended inside the value. A "<" is not allowed in an
                        // attribute value, and refusing it keeps the walk from taking markup for
                        // part of a value.
                        if (*p == 0 || *p == '<')
                            return false;

                        if (*p == '&')
                        {
                            if (! skipReference (p))
                                return false;
                        }
                        else
                        {
                            ++p;
                        }
                    }

                    ++p;
                }
            }
        }

        // Decoding stops at the first byte that cannot continue a character, so
        // a zero after the bytes keeps a cut-off sequence from reading past them.
        juce::MemoryBlock terminatedCopy (const void* data, size_t numBytes)
        {
            juce::MemoryBlock copy (numBytes + 4, true);
            copy.copyFrom (data, 0, numBytes);
            return copy;
        }
    }

    std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text)
    {
        // The limit counts UTF-8 bytes, not characters. Being tested first, it also bounds the
        // length of the walk.
        if (text.getNumBytesAsUTF8() > (size_t) maxDocumentBytes || ! isSafeToParse (text))
            return {};

        return juce::parseXML (text);
    }

    bool isPresetCandidate (const juce::File& file)
    {
        return isRegularFileOfAtMost (file, maxDocumentBytes);
    }

    std::unique_ptr<juce::XmlElement> readDocumentFile (const juce::File& file)
    {
        if (! isPresetCandidate (file))
            return {};

        juce::FileInputStream in (file);

        // The size was checked by path before opening; it is asked again here because the file may
        // have changed in between.
        if (! in.openedOk() || in.getTotalLength() > maxDocumentBytes)
            return {};

        juce::MemoryBlock bytes;
        // Reading one byte more than the limit shows whether the file is too long: 1048577 bytes
        // read means it grew past the limit, and it is refused instead of being cut.
        in.readIntoMemoryBlock (bytes, maxDocumentBytes + 1);

        if (bytes.getSize() > (size_t) maxDocumentBytes)
            return {};

        const auto copy = terminatedCopy (bytes.getData(), bytes.getSize());
        // createStringFromData looks for a byte order mark, so UTF-16 files are read as well as
        // UTF-8. Chunks need no such test, as writeChunk produces UTF-8 only.
        return parseDocument (juce::String::createStringFromData (copy.getData(), (int) bytes.getSize()));
    }

    void writeChunk (const juce::XmlElement& document, juce::MemoryBlock& destination)
    {
        {
            // False makes the stream replace what destination held. The inner scope matters: the
            // stream trims the block to the bytes written only when it is destroyed, and the
            // length below is taken from that size.
            juce::MemoryOutputStream out (destination, false);
            out.writeInt ((int) chunkMagic);
            out.writeInt (0);
            document.writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
            out.writeByte (0);
        }

        // Fills in the zero written as a placeholder at bytes 4 to 7. The 9 bytes taken off are
        // the 8-byte header and the closing zero: a text of 4 bytes makes a block of 13, and 13 -
        // 9 = 4.
        static_cast<juce::uint32*> (destination.getData())[1]
            = juce::ByteOrder::swapIfBigEndian ((juce::uint32) destination.getSize() - 9);
    }

    std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != chunkMagic)
            return {};

        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        // A stored length beyond the block is cut to what is there: a 20-byte block that claims
        // 100 gives 12. A negative length turns into a huge numBytes, but the test below refuses
        // it before numBytes is used. Bytes after the stated length, such as the closing zero, are
        // ignored.
        const auto numBytes = (size_t) juce::jmin (sizeInBytes - 8, length);

        if (length <= 0 || numBytes > (size_t) maxDocumentBytes)
            return {};

        const auto copy = terminatedCopy (juce::addBytesToPointer (data, 8), numBytes);
        return parseDocument (juce::String::fromUTF8 (static_cast<const char*> (copy.getData()), (int) numBytes));
    }
}
