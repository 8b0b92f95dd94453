#include "host/WavFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

std::optional<WavFiles::Audio> WavFiles::read (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot read '" + file.getFullPathName() + "': no such file";
        return {};
    }

    auto stream = file.createInputStream();
    if (stream == nullptr)
    {
        error = "cannot read '" + file.getFullPathName() + "'";
        return {};
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr)
    {
        error = "'" + file.getFullPathName() + "' is not a WAV file";
        return {};
    }

    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = "'" + file.getFullPathName() + "' has " + juce::String (reader->numChannels) + " channels; the effect takes 1 or 2";
        return {};
    }

    if (! (reader->sampleRate >= 8000.0 && reader->sampleRate <= 768000.0))
    {
        error = "'" + file.getFullPathName() + "' has an unusable sample rate of " + juce::String (reader->sampleRate) + " Hz";
        return {};
    }

    if (reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max())
    {
        error = "'" + file.getFullPathName() + "' is too long";
        return {};
    }

    Audio audio;
    audio.sampleRate = reader->sampleRate;
    audio.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);

    if (! reader->read (&audio.samples, 0, (int) reader->lengthInSamples, 0, true, true))
    {
        error = "cannot read the samples of '" + file.getFullPathName() + "'";
        return {};
    }

    return audio;
}

bool WavFiles::write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, juce::String& error)
{
    if (! file.getParentDirectory().isDirectory())
    {
        error = "cannot write '" + file.getFullPathName() + "': its folder does not exist";
        return false;
    }

    juce::TemporaryFile temporary (file);

    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
        if (! stream->openedOk())
        {
            error = "cannot write '" + file.getFullPathName() + "'";
            return false;
        }

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) samples.getNumChannels(), 32, {}, 0));
        if (writer == nullptr)
        {
            error = "cannot write a WAV file with " + juce::String (samples.getNumChannels()) + " channels at "
                  + juce::String (sampleRate) + " Hz";
            return false;
        }
        stream.release(); // the writer owns the stream now

        if (! writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
        {
            error = "cannot write '" + file.getFullPathName() + "'";
            return false;
        }
    }

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot replace '" + file.getFullPathName() + "'";
        return false;
    }

    return true;
}
