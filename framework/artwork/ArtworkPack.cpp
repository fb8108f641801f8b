#include "artwork/ArtworkPack.h"

ArtworkPack::ArtworkPack (const void* archive, int sizeInBytes) : data (archive), size (sizeInBytes) {}

juce::MemoryBlock ArtworkPack::entry (const juce::String& name) const
{
    juce::ZipFile zip (new juce::MemoryInputStream (data, (size_t) size, false), true);
    juce::MemoryBlock bytes;

    if (auto stream = std::unique_ptr<juce::InputStream> (zip.createStreamForEntry (zip.getIndexOfFileName (name))))
        stream->readIntoMemoryBlock (bytes);

    return bytes;
}

juce::Image ArtworkPack::image (const juce::String& role) const
{
    // The archive's address tells the packs apart; the role the pictures in it.
    const auto key = (juce::int64) (juce::String::toHexString ((juce::pointer_sized_int) data) + role).hashCode64();
    auto cached = juce::ImageCache::getFromHashCode (key);

    if (cached.isValid())
        return cached;

    const auto bytes = entry (role + ".png");
    auto decoded = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());

    if (decoded.isValid())
        juce::ImageCache::addImageToCache (decoded, key);

    return decoded;
}

juce::Typeface::Ptr ArtworkPack::typeface (const juce::String& fileName) const
{
    const auto bytes = entry (fileName);
    return bytes.isEmpty() ? nullptr : juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
}
