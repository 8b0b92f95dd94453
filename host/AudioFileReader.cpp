#include "host/AudioFileReader.h"

#include "host/AudioHeader.h"
#include "host/CutFiles.h"
#include "host/FileChecks.h"
#include "host/PatchedFile.h"
#include "host/StatedLength.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The rate as the header gives it: a whole number of hertz as such, a fraction as a decimal.
juce::String describeRate (double rate)
{
    if (std::isfinite (rate) && rate == std::floor (rate) && std::abs (rate) < 1.0e15)
        return juce::String ((juce::int64) rate);
    if (std::isfinite (rate) && std::abs (rate) < 1.0e15)
        return juce::String (rate, 3).trimCharactersAtEnd ("0");
    char text[32];
    std::snprintf (text, sizeof (text), "%g", rate);
    return text;
}

bool isUsableRate (double rate)
{
    return rate >= AudioFileReader::minimumSampleRate && rate <= AudioFileReader::maximumSampleRate;
}

juce::String unusableRate (const juce::File& file, double rate)
{
    const auto accepted = " (accepted: " + juce::String ((int) AudioFileReader::minimumSampleRate) + " to "
                        + juce::String ((int) AudioFileReader::maximumSampleRate) + ")";
    // An SDS or HTK header states the time between samples instead.
    if (std::isinf (rate))
        return FileChecks::quoted (file) + " has no usable sample rate: its header gives a sample period of 0" + accepted;
    return FileChecks::quoted (file) + " has an unusable sample rate of " + describeRate (rate) + " Hz" + accepted;
}

juce::uint32 littleEndian32 (const unsigned char* bytes)
{
    return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16) | ((juce::uint32) bytes[3] << 24);
}

// Whether a file begins as MPEG audio does: with an ID3 tag, or with a frame header (11 bits of
// sync, then a version, a layer, a bit rate and a sample rate that are not the reserved ones).
bool beginsAsMpegAudio (int descriptor)
{
    unsigned char start[3] {};
    if (::pread (descriptor, start, sizeof (start), 0) != (ssize_t) sizeof (start))
        return false;
    if (std::memcmp (start, "ID3", 3) == 0)
        return true;
    return start[0] == 0xFF && (start[1] & 0xE0) == 0xE0 && ((start[1] >> 3) & 3) != 1 && ((start[1] >> 1) & 3) != 0
        && (start[2] >> 4) != 15 && ((start[2] >> 2) & 3) != 3;
}

// Whether an Ogg stream is cut short: a page runs past the end of the file, or no page ends the
// stream (the end-of-stream flag of a page's header type). Pages have a 27-byte header, then a
// table of their segments' lengths, then the segments.
bool isCutOggStream (int descriptor)
{
    struct stat status {};
    if (::fstat (descriptor, &status) != 0)
        return false;
    const auto fileSize = (juce::int64) status.st_size;

    unsigned char page[27 + 255];
    for (juce::int64 position = 0; position < fileSize;)
    {
        if (::pread (descriptor, page, 27, position) != 27 || std::memcmp (page, "OggS", 4) != 0)
            return true;
        const auto segments = page[26];
        if (::pread (descriptor, page + 27, segments, position + 27) != (ssize_t) segments)
            return true;
        juce::int64 length = 27 + segments;
        for (int i = 0; i < segments; ++i)
            length += page[27 + i];
        if (position + length > fileSize)
            return true;
        if ((page[5] & 4) != 0)
            return false;
        position += length;
    }
    return true;
}

// Keeps what a decoding library prints off the program's own output while it opens or reads a
// file: mpg123, libsndfile's MPEG decoder, notes every frame it cannot decode or resynchronise on
// stderr ("Note: Illegal Audio-MPEG-Header ..."), and libsndfile's SDS reader each packet that does
// not begin as one should on stdout ("Error A : 55"). The program says what is wrong in a line of
// its own. What the library printed through stdio's buffer is flushed away before the output is
// given back.
class LibraryNotesSilenced
{
public:
    LibraryNotesSilenced (bool silence, int descriptor) : descriptor_ (descriptor)
    {
        if (! silence)
            return;
        flush();
        saved_ = ::fcntl (descriptor_, F_DUPFD_CLOEXEC, 0);
        const auto nowhere = ::open ("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0)
            ::dup2 (nowhere, descriptor_);
        if (nowhere >= 0)
            ::close (nowhere);
    }

    ~LibraryNotesSilenced()
    {
        if (saved_ < 0)
            return;
        flush();
        ::dup2 (saved_, descriptor_);
        ::close (saved_);
    }

    LibraryNotesSilenced (const LibraryNotesSilenced&) = delete;
    LibraryNotesSilenced& operator= (const LibraryNotesSilenced&) = delete;

private:
    void flush() const { std::fflush (descriptor_ == STDOUT_FILENO ? stdout : stderr); }

    int descriptor_;
    int saved_ = -1;
};

bool isMpegAudio (int format)
{
    const auto codec = format & SF_FORMAT_SUBMASK;
    return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG || (codec >= SF_FORMAT_MPEG_LAYER_I && codec <= SF_FORMAT_MPEG_LAYER_III);
}

// The size of a part of a WAV LIST chunk that libsndfile would never finish reading: it takes the
// size of a part it does not know as a signed 32-bit number, and for a negative one steps back over
// the part and reads it again, for ever. The parts it knows (labels, notes, texts, the common INFO
// fields) it reads by their own rules and gets past.
std::optional<juce::uint32> listPartOfNegativeSize (int descriptor)
{
    static constexpr const char* partsLibsndfileKnows[] { "adtl", "INFO", "data", "DISP", "labl", "note", "ltxt", "IART", "ICMT",
                                                          "ICOP", "ICRD", "IENG", "IGNR", "INAM", "IPRD", "ISBJ", "ISFT", "ISRC", "ITRK" };
    const auto isKnown = [] (const unsigned char* id)
    {
        return std::any_of (std::begin (partsLibsndfileKnows), std::end (partsLibsndfileKnows),
                            [id] (const char* known) { return std::memcmp (id, known, 4) == 0; });
    };

    struct stat status {};
    unsigned char header[12];
    if (::fstat (descriptor, &status) != 0 || ::pread (descriptor, header, sizeof (header), 0) != (ssize_t) sizeof (header)
        || (std::memcmp (header, "RIFF", 4) != 0 && std::memcmp (header, "RF64", 4) != 0) || std::memcmp (header + 8, "WAVE", 4) != 0)
        return {};

    const auto fileSize = (juce::int64) status.st_size;
    unsigned char chunkHeader[8];

    for (juce::int64 position = 12; position + 8 <= fileSize;)
    {
        if (::pread (descriptor, chunkHeader, 8, position) != 8)
            return {};
        const auto size = littleEndian32 (chunkHeader + 4);

        if (std::memcmp (chunkHeader, "LIST", 4) == 0)
        {
            const auto end = std::min (fileSize, position + 8 + (juce::int64) size);
            for (auto part = position + 12; part + 8 <= end;)
            {
                if (::pread (descriptor, chunkHeader, 8, part) != 8)
                    return {};
                const auto partSize = littleEndian32 (chunkHeader + 4);
                if (partSize >= 0x80000000u && ! isKnown (chunkHeader))
                    return partSize;
                part += 8 + (juce::int64) partSize + (partSize & 1);
            }
        }

        position += 8 + (juce::int64) size + (size & 1);
    }
    return {};
}
} // namespace

std::unique_ptr<AudioFileReader> AudioFileReader::open (const juce::File& file, juce::String& error)
{
    const auto descriptor = FileChecks::openRegularFileForReading (file, error);
    if (descriptor < 0)
        return {};

    if (const auto partSize = listPartOfNegativeSize (descriptor))
    {
        error = FileChecks::quoted (file) + " is damaged: a part of its LIST chunk states a size of " + juce::String (*partSize)
              + " bytes, which libsndfile would never finish reading";
        ::close (descriptor);
        return {};
    }

    // The rate as the header states it, where libsndfile would mend it (an AIFF file's 0 Hz reads
    // as 1 Hz) or refuse the file over it in words of its own.
    std::optional<double> statedRate;
    const auto header = AudioHeader::read (descriptor);
    if (header.has_value())
        statedRate = header->sampleRate;

    // libsndfile tries MPEG last, on what no other format takes; a WAV file may hold it too.
    const auto mayBeMpeg = ! header.has_value() && beginsAsMpegAudio (descriptor);
    const auto mayHoldMpeg = ! header.has_value() || header->formatTag == 0x50 || header->formatTag == 0x55;

    // libsndfile's word for an Ogg stream it cannot open is that it is malformed; looked at here
    // while the descriptor is still open, for saying whether it is cut.
    const auto cutOggStream = header.has_value() && header->container == AudioHeader::Container::ogg && isCutOggStream (descriptor);

    // A cut CAF or VOC header is shown to libsndfile giving its samples what the file holds.
    struct stat status {};
    const auto fileSize = ::fstat (descriptor, &status) == 0 ? (juce::int64) status.st_size : 0;
    std::unique_ptr<PatchedFile> view;
    if (header.has_value())
        if (auto patches = CutFiles::mendedHeader (*header, fileSize); ! patches.empty())
            view = std::make_unique<PatchedFile> (descriptor, std::move (patches));

    SF_INFO info {};
    sf_private_tag* handle = nullptr;
    {
        const LibraryNotesSilenced quietErrors (mayHoldMpeg, STDERR_FILENO);
        const LibraryNotesSilenced quietOutput (header.has_value() && header->container == AudioHeader::Container::sds, STDOUT_FILENO);
        // The descriptor stays ours: closed once, here or by the reader.
        handle = view != nullptr ? sf_open_virtual (&PatchedFile::callbacks(), SFM_READ, &info, view.get())
                                 : sf_open_fd (descriptor, SFM_READ, &info, SF_FALSE);
    }
    if (handle == nullptr)
    {
        if (statedRate.has_value() && ! isUsableRate (*statedRate))
            error = unusableRate (file, *statedRate);
        else if (mayBeMpeg)
            // libsndfile's own word for it would be that the file does not exist.
            error = FileChecks::quoted (file) + " begins as MPEG audio, but no MPEG audio could be decoded from it";
        else if (cutOggStream)
            error = FileChecks::quoted (file) + " is an Ogg stream cut short, which libsndfile cannot open ("
                  + juce::String (sf_strerror (nullptr)).trimCharactersAtEnd (".") + ")";
        else
            error = FileChecks::quoted (file) + " is not a WAV file or another audio file this program reads ("
                  + juce::String (sf_strerror (nullptr)).trimCharactersAtEnd (".") + ")";
        // libsndfile closes the descriptor itself when it fails to open the file.
        if (::fcntl (descriptor, F_GETFD) != -1)
            ::close (descriptor);
        return {};
    }

    // HTK has no mark to be known by before libsndfile has taken the file for one.
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_HTK)
        if (const auto htkHeader = AudioHeader::read (descriptor, info.format))
            statedRate = htkHeader->sampleRate;

    std::unique_ptr<AudioFileReader> reader (new AudioFileReader (handle, descriptor, file, info.channels, (double) info.samplerate));
    reader->view_ = std::move (view);
    reader->mpegAudio_ = isMpegAudio (info.format);
    reader->sdsAudio_ = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_SDS;
    if (info.frames >= 0 && info.frames < ((sf_count_t) 1 << 48))
        reader->expectedLength_ = (juce::int64) info.frames;

    // Of a cut file coded in blocks, the whole blocks are its own; libsndfile's count of frames
    // takes in what it would make up, so the header alone says how many were promised.
    const auto extent = header.has_value() ? CutFiles::measure (*header, fileSize, info.format, info.channels, reader->expectedLength_.value_or (0))
                                           : CutFiles::Extent {};
    reader->heldLength_ = extent.heldFrames;
    if (extent.heldFrames.has_value() && *extent.heldFrames < reader->expectedLength_.value_or (0))
        reader->expectedLength_ = extent.heldFrames;
    else
        reader->headerLength_ = reader->expectedLength_;
    for (const auto& stated : { StatedLength::read (handle, descriptor, info.format, info.channels), extent.statedFrames })
        if (stated.has_value() && *stated > reader->headerLength_.value_or (0))
            reader->headerLength_ = stated;

    if (info.channels < 1 || info.channels > 2)
    {
        error = FileChecks::quoted (file) + " has " + juce::String (info.channels) + " channels; the effect takes 1 or 2";
        return {};
    }

    if (statedRate.has_value() && ! isUsableRate (*statedRate))
    {
        error = unusableRate (file, *statedRate);
        return {};
    }

    if (! isUsableRate (reader->sampleRate_))
    {
        error = unusableRate (file, info.samplerate);
        return {};
    }

    if (extent.refusal.has_value())
    {
        error = FileChecks::quoted (file) + " " + *extent.refusal;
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
    sf_count_t count = 0;
    {
        const LibraryNotesSilenced quietErrors (mpegAudio_, STDERR_FILENO), quietOutput (sdsAudio_, STDOUT_FILENO);
        count = sf_readf_float (file_, interleaved_.data(), chunkLength);
    }

    if (sf_error (file_) != SF_ERR_NO_ERROR)
    {
        error = "cannot read the samples of " + FileChecks::quoted (source_) + ": " + juce::String (sf_strerror (file_)).trimCharactersAtEnd (".");
        return false;
    }

    // Through a patched view a failed read would look like the end of the file.
    if (view_ != nullptr && view_->getReadError() != 0)
    {
        error = "cannot read the samples of " + FileChecks::quoted (source_) + ": " + juce::String (std::strerror (view_->getReadError())).toLowerCase();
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

        auto count = juce::jmin (numSamples - done, chunkFill_ - chunkPosition_);
        if (heldLength_.has_value())
        {
            count = (int) juce::jlimit<juce::int64> (0, count, *heldLength_ - delivered_ - done);
            ended_ = ended_ || delivered_ + done + count >= *heldLength_;
        }
        const auto* from = interleaved_.data() + (size_t) chunkPosition_ * (size_t) numChannels_;
        for (int channel = 0; channel < numChannels_; ++channel)
            for (int i = 0; i < count; ++i)
                channels[channel][done + i] = from[(size_t) i * (size_t) numChannels_ + (size_t) channel];

        chunkPosition_ += count;
        done += count;
    }
    delivered_ += done;
    return done;
}

std::optional<juce::String> AudioFileReader::describeShortfall() const
{
    if (! ended_ || ! headerLength_.has_value() || delivered_ >= *headerLength_)
        return {};
    return FileChecks::quoted (source_) + " ends after " + juce::String (delivered_) + " samples, though its header says "
         + juce::String (*headerLength_);
}

std::optional<juce::String> AudioFileReader::describeNothingRead() const
{
    if (! ended_ || delivered_ > 0)
        return {};
    auto description = FileChecks::quoted (source_) + " holds no sample that could be read";
    if (headerLength_.value_or (0) > 0)
        description << ", though its header says " << juce::String (*headerLength_);
    return description;
}
