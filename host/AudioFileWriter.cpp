#include "host/AudioFileWriter.h"

#include "host/FileChecks.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace
{
juce::uint32 readLittleEndian32 (const juce::uint8* bytes)
{
    return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16) | ((juce::uint32) bytes[3] << 24);
}

void writeLittleEndian32 (juce::uint8* bytes, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = (juce::uint8) (value >> (8 * i));
}

constexpr juce::uint16 floatFormatTag = 3; // WAVE_FORMAT_IEEE_FLOAT
} // namespace

std::unique_ptr<AudioFileWriter> AudioFileWriter::create (int descriptor, const juce::File& target, int numChannels, double sampleRate,
                                                          juce::int64 expectedLength, juce::String& error)
{
    const auto rf64 = expectedLength * numChannels * (juce::int64) sizeof (float) > largestWavDataBytes;

    SF_INFO info {};
    info.samplerate = (int) sampleRate;
    info.channels = numChannels;
    info.format = (rf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | SF_FORMAT_FLOAT;

    auto* handle = sf_open_fd (descriptor, SFM_WRITE, &info, SF_FALSE);
    if (handle == nullptr)
    {
        error = "cannot write " + FileChecks::quoted (target) + ": " + juce::String (sf_strerror (nullptr)).trimCharactersAtEnd (".");
        return {};
    }

    // No PEAK chunk: it would need a pass over the whole signal before the header is final.
    sf_command (handle, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    return std::unique_ptr<AudioFileWriter> (new AudioFileWriter (handle, descriptor, target, numChannels, rf64));
}

AudioFileWriter::AudioFileWriter (sf_private_tag* file, int descriptor, const juce::File& target, int numChannels, bool rf64)
    : file_ (file), descriptor_ (descriptor), target_ (target), numChannels_ (numChannels), rf64_ (rf64),
      interleaved_ ((size_t) chunkLength * (size_t) numChannels)
{
}

AudioFileWriter::~AudioFileWriter()
{
    if (file_ != nullptr)
        sf_close (file_);
}

bool AudioFileWriter::write (const float* const* channels, int numSamples, juce::String& error)
{
    for (int done = 0; done < numSamples;)
    {
        const auto count = juce::jmin (numSamples - done, chunkLength - chunkFill_);
        auto* to = interleaved_.data() + (size_t) chunkFill_ * (size_t) numChannels_;
        for (int channel = 0; channel < numChannels_; ++channel)
            for (int i = 0; i < count; ++i)
                to[(size_t) i * (size_t) numChannels_ + (size_t) channel] = channels[channel][done + i];

        chunkFill_ += count;
        done += count;
        if (chunkFill_ == chunkLength && ! flush (error))
            return false;
    }
    return true;
}

bool AudioFileWriter::flush (juce::String& error)
{
    if (chunkFill_ == 0)
        return true;

    if (! rf64_ && (written_ + chunkFill_) * numChannels_ * (juce::int64) sizeof (float) > largestWavDataBytes)
    {
        error = "cannot write " + FileChecks::quoted (target_) + ": the signal is longer than a WAV file can hold";
        return false;
    }

    if (sf_writef_float (file_, interleaved_.data(), chunkFill_) != chunkFill_)
    {
        error = "cannot write " + FileChecks::quoted (target_) + ": " + juce::String (sf_strerror (file_)).trimCharactersAtEnd (".");
        return false;
    }

    written_ += chunkFill_;
    chunkFill_ = 0;
    return true;
}

bool AudioFileWriter::finish (juce::String& error)
{
    if (! flush (error))
        return false;

    sf_write_sync (file_);
    const auto closeResult = sf_close (file_);
    file_ = nullptr;
    if (closeResult != 0)
    {
        error = "cannot write " + FileChecks::quoted (target_) + ": " + juce::String (sf_error_number (closeResult)).trimCharactersAtEnd (".");
        return false;
    }

    return rf64_ || completeFloatFormatChunk (error);
}

// libsndfile's float WAV header is RIFF, WAVE, "fmt " (16 bytes), "fact", a "PAD " chunk, "data".
// The fmt chunk grows by the two bytes of cbSize (0) and the padding shrinks by as much. Should the
// header ever look different, it is left as libsndfile wrote it: still a valid file.
bool AudioFileWriter::completeFloatFormatChunk (juce::String& error)
{
    juce::uint8 header[4096];
    const auto length = ::pread (descriptor_, header, sizeof (header), 0);
    if (length < 0)
    {
        error = "cannot write " + FileChecks::quoted (target_) + ": " + juce::String (std::strerror (errno)).toLowerCase();
        return false;
    }

    if (length < 12 || std::memcmp (header, "RIFF", 4) != 0 || std::memcmp (header + 8, "WAVE", 4) != 0)
        return true;

    struct Chunk
    {
        size_t start;
        juce::uint32 size;
    };
    std::optional<Chunk> format, padding;

    for (size_t position = 12; position + 8 <= (size_t) length;)
    {
        const Chunk chunk { position, readLittleEndian32 (header + position + 4) };
        const auto* id = header + position;

        if (std::memcmp (id, "data", 4) == 0)
        {
            if (! format.has_value() || ! padding.has_value() || padding->start < format->start)
                return true;

            juce::uint8 rebuilt[sizeof (header)];
            size_t out = 0;
            auto copy = [&] (size_t from, size_t count)
            {
                std::memcpy (rebuilt + out, header + from, count);
                out += count;
            };

            copy (0, format->start + 8 + 16);
            writeLittleEndian32 (rebuilt + format->start + 4, 18);
            rebuilt[out++] = 0; // cbSize: no extra format bytes
            rebuilt[out++] = 0;
            copy (format->start + 8 + 16, padding->start + 8 - (format->start + 8 + 16));
            writeLittleEndian32 (rebuilt + out - 4, padding->size - 2);
            copy (padding->start + 8 + 2, position - (padding->start + 8 + 2));
            jassert (out == position);

            if (::pwrite (descriptor_, rebuilt, position, 0) != (ssize_t) position)
            {
                error = "cannot write " + FileChecks::quoted (target_) + ": " + juce::String (std::strerror (errno)).toLowerCase();
                return false;
            }
            return true;
        }

        if (std::memcmp (id, "fmt ", 4) == 0)
        {
            if (chunk.size != 16 || position + 10 > (size_t) length || (header[position + 8] | (header[position + 9] << 8)) != floatFormatTag)
                return true;
            format = chunk;
        }
        else if ((std::memcmp (id, "PAD ", 4) == 0 || std::memcmp (id, "JUNK", 4) == 0) && chunk.size >= 2 && format.has_value() && ! padding.has_value())
        {
            padding = chunk;
        }

        position += 8 + (size_t) chunk.size + (chunk.size & 1);
    }
    return true;
}
