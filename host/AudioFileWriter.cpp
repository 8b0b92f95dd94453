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
                                                          std::optional<juce::int64> expectedLength, juce::String& error)
{
    // A length nobody can tell beforehand is written as RF64 that libsndfile turns back into WAV
    // at the end when it stayed small enough, so that it never has to be refused late for size.
    const auto unknownLength = ! expectedLength.has_value();
    const auto rf64 = unknownLength || *expectedLength * numChannels * (juce::int64) sizeof (float) > largestWavDataBytes;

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
    if (unknownLength)
        sf_command (handle, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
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

    // Whether it stayed WAV (also an RF64 file that became WAV again) shows in its first bytes.
    char form[4] {};
    rf64_ = ::pread (descriptor_, form, sizeof (form), 0) != (ssize_t) sizeof (form) || std::memcmp (form, "RIFF", 4) != 0;
    return completeFloatFormatChunk (error);
}

// libsndfile's float WAV header is RIFF, WAVE, "fmt " (16 bytes), "fact", a "PAD " chunk, "data";
// an RF64 file that stayed small enough to become a WAV file again is RIFF, WAVE, "JUNK" (room
// for RF64's sizes), an extensible "fmt " (40 bytes), "fact", "PEAK", "data"; an RF64 file is
// RF64, WAVE, "ds64" (its 64-bit sizes), an extensible "fmt " (40 bytes), "data". sox warns of
// the extensible float format too: past the extension it still looks for a cbSize of the float
// format itself. Each header is rebuilt in the same number of bytes as RIFF or RF64, WAVE, the
// "ds64" chunk of an RF64 file as it was, the plain float "fmt " with cbSize (18 bytes), "fact",
// and padding up to "data", so the data stays where it is. Should the header ever look
// different, it is left as libsndfile wrote it: still a valid file.
bool AudioFileWriter::completeFloatFormatChunk (juce::String& error)
{
    juce::uint8 header[4096];
    const auto length = ::pread (descriptor_, header, sizeof (header), 0);
    if (length < 0)
    {
        error = "cannot write " + FileChecks::quoted (target_) + ": " + juce::String (std::strerror (errno)).toLowerCase();
        return false;
    }

    const auto isRf64 = length >= 12 && std::memcmp (header, "RF64", 4) == 0;
    if (length < 12 || (! isRf64 && std::memcmp (header, "RIFF", 4) != 0) || std::memcmp (header + 8, "WAVE", 4) != 0)
        return true;

    // What stays as it is: the form's header, and RF64's sizes, which must come first.
    size_t keptBytes = 12;
    if (isRf64)
    {
        if (length < 20 || std::memcmp (header + 12, "ds64", 4) != 0)
            return true;
        keptBytes = 20 + (size_t) readLittleEndian32 (header + 16);
    }

    constexpr size_t fmtBodyStart = 8;
    std::optional<size_t> format, fact;

    for (size_t position = keptBytes; position + 8 <= (size_t) length;)
    {
        const auto size = readLittleEndian32 (header + position + 4);
        const auto* id = header + position;

        if (std::memcmp (id, "data", 4) == 0)
        {
            constexpr size_t rebuiltFormatBytes = 8 + 18, factBytes = 8 + 4, paddingHeaderBytes = 8;
            if (! format.has_value() || keptBytes + rebuiltFormatBytes + (fact.has_value() ? factBytes : 0) + paddingHeaderBytes > position)
                return true;

            juce::uint8 rebuilt[sizeof (header)];
            std::memcpy (rebuilt, header, keptBytes);
            size_t out = keptBytes;
            std::memcpy (rebuilt + out, "fmt ", 4);
            writeLittleEndian32 (rebuilt + out + 4, 18);
            std::memcpy (rebuilt + out + 8, header + *format + fmtBodyStart, 16);
            rebuilt[out + 8] = (juce::uint8) floatFormatTag; // plain float, also where it was extensible
            rebuilt[out + 9] = 0;
            rebuilt[out + 24] = 0; // cbSize: no extra format bytes
            rebuilt[out + 25] = 0;
            out += rebuiltFormatBytes;
            if (fact.has_value())
            {
                std::memcpy (rebuilt + out, header + *fact, factBytes);
                out += factBytes;
            }
            std::memcpy (rebuilt + out, "JUNK", 4);
            writeLittleEndian32 (rebuilt + out + 4, (juce::uint32) (position - out - paddingHeaderBytes));
            std::memset (rebuilt + out + paddingHeaderBytes, 0, position - out - paddingHeaderBytes);

            if (::pwrite (descriptor_, rebuilt, position, 0) != (ssize_t) position)
            {
                error = "cannot write " + FileChecks::quoted (target_) + ": " + juce::String (std::strerror (errno)).toLowerCase();
                return false;
            }
            return true;
        }

        if (std::memcmp (id, "fmt ", 4) == 0)
        {
            if (position + fmtBodyStart + size > (size_t) length || size < 16)
                return true;
            const auto tag = header[position + 8] | (header[position + 9] << 8);
            const auto extensibleFloat = tag == 0xFFFE && size == 40 && (header[position + 32] | (header[position + 33] << 8)) == floatFormatTag;
            if (! ((tag == floatFormatTag && size == 16) || extensibleFloat))
                return true;
            format = position;
        }
        else if (std::memcmp (id, "fact", 4) == 0 && size == 4)
        {
            fact = position;
        }

        position += 8 + (size_t) size + (size & 1);
    }
    return true;
}
