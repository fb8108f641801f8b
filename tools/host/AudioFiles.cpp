/*
 * Moves whole audio files between disk and float buffers in memory. Both functions return false
 * with a message in error when they fail, and leave error alone when they succeed. A failed read
 * returns before it touches the caller's buffer or sample rate.
 */
#include "host/AudioFiles.h"

#include "persistence/FileWriting.h"

namespace host
{
    bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

        if (reader == nullptr)
        {
            error = "cannot read audio from " + file.getFullPathName() + " (WAV, AIFF or FLAC expected)";
            return false;
        }

        // The reader's length is 64-bit but a buffer counts samples in int, so the test must come
        // before the cast below.
        if (reader->lengthInSamples > std::numeric_limits<int>::max() || reader->numChannels == 0)
        {
            error = "unsupported audio file: " + file.getFullPathName();
            return false;
        }

        // The plug-ins take one or two channels; further channels are left out.
        const int channels = (int) juce::jmin (2u, reader->numChannels);
        audio.setSize (channels, (int) reader->lengthInSamples);
        // The last two arguments choose the left and right source channels; a mono file asks for
        // the left one only.
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, channels > 1);
        sampleRate = reader->sampleRate;
        return true;
    }

    // Made in memory, then written whole: a file that cannot be written completely
    // is not left behind cut off.
    bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
    {
        juce::MemoryBlock bytes;
        auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

        // Without a writer, nobody has taken over the stream, so its unique_ptr still frees it
        // here.
        if (writer == nullptr)
        {
            error = "cannot make a WAV file of this audio";
            return false;
        }

        stream.release();   // the writer owns it now

        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        {
            error = "cannot make a WAV file of this audio";
            return false;
        }

        // Deleting the writer also deletes its stream, which trims bytes to the length really
        // written. Both must happen before bytes goes to disk.
        writer.reset();   // completes the header

        if (const auto written = persistence::writeFileAtomically (file, bytes); ! written)
        {
            error = "cannot write " + file.getFullPathName() + ": " + written.reason;
            return false;
        }

        return true;
    }
}
