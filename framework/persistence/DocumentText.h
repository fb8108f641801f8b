#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Patch documents as text: host chunks and files in, elements out, with limits
// that keep hostile input from exhausting the stack or memory of the host.
namespace persistence
{
    // Far above any patch document (a full state of ORVO-Q7 is about 30 kB).
    constexpr int maxDocumentBytes = 1 << 20;

    // Patch documents nest five elements deep; far deeper ones are not ours.
    constexpr int maxDocumentDepth = 32;

    // Parses a document, or gives nothing when it is larger or deeper than the
    // limits, holds a document type declaration (its entities could expand
    // without bound or recurse) or is not well-formed enough to measure.
    std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text);

    // Whether a file may be opened as a preset or document: a regular file of at most
    // maxDocumentBytes, found without opening it. A FIFO, a device or a socket is
    // never opened: opening a FIFO waits for a writer for ever.
    bool isPresetCandidate (const juce::File&);

    // Reads and parses a file the same way; nothing when it cannot be read.
    std::unique_ptr<juce::XmlElement> readDocumentFile (const juce::File& file);

    // Host chunk: the magic number, the text length (32-bit little-endian), the
    // document on one line without an XML declaration as UTF-8, and a zero byte.
    void writeChunk (const juce::XmlElement& document, juce::MemoryBlock& destination);

    // The document of a chunk written by writeChunk (or by earlier versions, which
    // used the same layout); nothing for any other data.
    std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes);
}
