#include "host/AudioFiles.h"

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

        if (reader->lengthInSamples > std::numeric_limits<int>::max() || reader->numChannels == 0)
        {
            error = "unsupported audio file: " + file.getFullPathName();
            return false;
        }

        // The plug-ins take one or two channels; further channels are left out.
        const int channels = (int) juce::jmin (2u, reader->numChannels);
        audio.setSize (channels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, channels > 1);
        sampleRate = reader->sampleRate;
        return true;
    }

    bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
    {
        file.deleteFile();
        auto stream = file.createOutputStream();

        if (stream == nullptr)
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

        if (writer == nullptr)
        {
            error = "cannot write WAV to " + file.getFullPathName();
            return false;
        }

        stream.release();   // the writer owns it now
        return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
}
