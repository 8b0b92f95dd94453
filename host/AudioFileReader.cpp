#include "host/AudioFileReader.h"

#include "host/FileChecks.h"

#include <sndfile.h>

#include <cmath>
#include <unistd.h>

std::unique_ptr<AudioFileReader> AudioFileReader::open (const juce::File& file, juce::String& error)
{
    const auto descriptor = FileChecks::openRegularFileForReading (file, error);
    if (descriptor < 0)
        return {};

    SF_INFO info {};
    // The descriptor stays ours: closed once, here or by the reader.
    auto* handle = sf_open_fd (descriptor, SFM_READ, &info, SF_FALSE);
    if (handle == nullptr)
    {
        error = FileChecks::quoted (file) + " is not a WAV file or another audio file this program reads ("
              + juce::String (sf_strerror (nullptr)).trimCharactersAtEnd (".") + ")";
        ::close (descriptor);
        return {};
    }

    std::unique_ptr<AudioFileReader> reader (new AudioFileReader (handle, descriptor, file, info.channels, (double) info.samplerate));
    if (info.frames >= 0 && info.frames < ((sf_count_t) 1 << 48))
        reader->expectedLength_ = (juce::int64) info.frames;

    if (info.channels < 1 || info.channels > 2)
    {
        error = FileChecks::quoted (file) + " has " + juce::String (info.channels) + " channels; the effect takes 1 or 2";
        return {};
    }

    if (! (reader->sampleRate_ >= minimumSampleRate && reader->sampleRate_ <= maximumSampleRate))
    {
        error = FileChecks::quoted (file) + " has an unusable sample rate of " + juce::String (info.samplerate) + " Hz (accepted: "
              + juce::String ((int) minimumSampleRate) + " to " + juce::String ((int) maximumSampleRate) + ")";
        return {};
    }

    return reader;
}

AudioFileReader::AudioFileReader (sf_private_tag* file, int descriptor, const juce::File& source, int numChannels, double sampleRate)
    : file_ (file), descriptor_ (descriptor), source_ (source), numChannels_ (numChannels), sampleRate_ (sampleRate)
{
}

AudioFileReader::~AudioFileReader()
{
    sf_close (file_);
    ::close (descriptor_);
}

bool AudioFileReader::fillChunk (juce::String& error)
{
    interleaved_.resize ((size_t) chunkLength * (size_t) numChannels_);
    const auto count = sf_readf_float (file_, interleaved_.data(), chunkLength);

    if (sf_error (file_) != SF_ERR_NO_ERROR)
    {
        error = "cannot read the samples of " + FileChecks::quoted (source_) + ": " + juce::String (sf_strerror (file_)).trimCharactersAtEnd (".");
        return false;
    }

    chunkFill_ = (int) juce::jlimit<sf_count_t> (0, chunkLength, count);
    chunkPosition_ = 0;
    ended_ = chunkFill_ == 0;

    for (int i = 0; i < chunkFill_ * numChannels_; ++i)
        if (! std::isfinite (interleaved_[(size_t) i]))
            interleaved_[(size_t) i] = 0.0f;

    return true;
}

int AudioFileReader::read (float* const* channels, int numSamples, juce::String& error)
{
    int done = 0;
    while (done < numSamples && ! ended_)
    {
        if (chunkPosition_ == chunkFill_ && ! fillChunk (error))
            return -1;

        const auto count = juce::jmin (numSamples - done, chunkFill_ - chunkPosition_);
        const auto* from = interleaved_.data() + (size_t) chunkPosition_ * (size_t) numChannels_;
        for (int channel = 0; channel < numChannels_; ++channel)
            for (int i = 0; i < count; ++i)
                channels[channel][done + i] = from[(size_t) i * (size_t) numChannels_ + (size_t) channel];

        chunkPosition_ += count;
        done += count;
    }
    return done;
}
