/*
 * Reads named entries from a zip archive in memory and turns them into pictures and typefaces.
 * Pictures go through decode, which asks the image cache before it unpacks anything. The archive's
 * bytes are not copied, so they must outlive the pack and every picture whose loader holds a copy
 * of it.
 */
#include "artwork/ArtworkPack.h"

ArtworkPack::ArtworkPack (const void* archive, int sizeInBytes) : data (archive), size (sizeInBytes) {}

juce::MemoryBlock ArtworkPack::entry (const juce::String& name) const
{
    juce::ZipFile zip (new juce::MemoryInputStream (data, (size_t) size, false), true);
    juce::MemoryBlock bytes;

    // An unknown name gives index -1 and no stream, which leaves the block empty.
    if (auto stream = std::unique_ptr<juce::InputStream> (zip.createStreamForEntry (zip.getIndexOfFileName (name))))
        stream->readIntoMemoryBlock (bytes);

    return bytes;
}

juce::Image ArtworkPack::decode (const juce::String& fileName) const
{
    // The archive's address tells the packs apart; the file name the pictures in it.
    const auto key = (juce::int64) (juce::String::toHexString ((juce::pointer_sized_int) data) + fileName).hashCode64();
    auto cached = juce::ImageCache::getFromHashCode (key);

    if (cached.isValid())
        return cached;

    const auto bytes = entry (fileName);
    auto decoded = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());

    if (decoded.isValid())
        juce::ImageCache::addImageToCache (decoded, key);

    return decoded;
}

ArtworkImage ArtworkPack::image (const juce::String& role) const
{
    // The pack is captured by value, so the loader still works after this object is gone.
    return { decode (role + ".png"), [pack = *this, role] { return pack.decode (role + "@2x.png"); } };
}

juce::Typeface::Ptr ArtworkPack::typeface (const juce::String& fileName) const
{
    const auto bytes = entry (fileName);
    return bytes.isEmpty() ? nullptr : juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
}
