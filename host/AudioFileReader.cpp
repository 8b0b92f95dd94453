#include "host/AudioFileReader.h"

#include "host/AudioHeader.h"
#include "host/CutFiles.h"
#include "host/FileChecks.h"
#include "host/MpegStream.h"
#include "host/OggPages.h"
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
// The rate as the header gives it: a whole number of hertz as such, a fraction in as few digits as
// tell it apart from any other number (768000.0001, not 768000).
juce::String describeRate (double rate)
{
    if (rate == std::floor (rate) && std::abs (rate) < 1.0e15)
        return juce::String ((juce::int64) rate);
    char text[32] {};
    for (int digits = 1; digits <= 17; ++digits)
    {
        std::snprintf (text, sizeof (text), "%.*g", digits, rate);
        if (std::strtod (text, nullptr) == rate)
            break;
    }
    return text;
}

bool isUsableRate (double rate)
{
    return rate >= AudioFileReader::minimumSampleRate && rate <= AudioFileReader::maximumSampleRate;
}

juce::String unusableRate (const juce::File& file, double rate, bool givesSamplePeriod)
{
    const auto accepted = " (accepted: " + juce::String ((int) AudioFileReader::minimumSampleRate) + " to "
                        + juce::String ((int) AudioFileReader::maximumSampleRate) + ")";
    const auto noUsableRate = FileChecks::quoted (file) + " has no usable sample rate: its header gives ";
    if (std::isinf (rate) && givesSamplePeriod)
        return noUsableRate + "a sample period of 0" + accepted;
    if (std::isinf (rate))
        return noUsableRate + (rate > 0 ? "an infinite one" : "a negative infinite one") + accepted;
    if (std::isnan (rate))
        return noUsableRate + "one that is not a number" + accepted;
    return FileChecks::quoted (file) + " has an unusable sample rate of " + describeRate (rate) + " Hz" + accepted;
}

juce::uint32 littleEndian32 (const unsigned char* bytes)
{
    return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16) | ((juce::uint32) bytes[3] << 24);
}

// Keeps what a decoding library prints off the program's own output while it opens or reads a
// file: mpg123, libsndfile's MPEG decoder, notes every frame it cannot decode or resynchronise on
// stderr ("Note: Illegal Audio-MPEG-Header ...") while libsndfile opens a file as MPEG audio, and
// libsndfile's SDS reader each packet that does not begin as one should on stdout ("Error A :
// 55"). The program says what is wrong in a line of its own. What the library printed through
// stdio's buffer is flushed away before the output is given back.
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

// Why libsndfile cannot read a WAV file whose chunks lie where it does not look for them, in the
// file's own words rather than libsndfile's ("No 'data' chunk marker", "SF_INFO struct
// incomplete", "Unspecified internal error", "Malformed 'fmt ' chunk"); after the file's name.
std::optional<juce::String> unreadableWavLayout (const AudioHeader& header, int descriptor)
{
    if (header.container != AudioHeader::Container::wav)
        return {};
    if (header.dataBeforeFormat)
        return juce::String ("is a WAV file whose 'data' chunk comes before its 'fmt ' chunk, which libsndfile cannot read");
    if (header.secondDataChunk.has_value())
        return "is a WAV file with a second 'data' chunk (at byte " + juce::String (*header.secondDataChunk) + "), which libsndfile cannot read";
    if (header.lacksDs64)
        return juce::String ("is an RF64 file without the 'ds64' chunk that gives the size of its 'data' chunk");
    if (header.formatTag == 0x50)
    {
        const auto layer = header.dataOffset.has_value() ? MpegStream::layerAt (descriptor, *header.dataOffset) : std::nullopt;
        const auto layers = layer == 1 ? "Layer I" : layer == 2 ? "Layer II" : "Layer I or II";
        return "holds MPEG " + juce::String (layers) + " audio (format tag 0x50), which is read in a WAV file only as MPEG Layer III (format tag 0x55)";
    }
    return {};
}

// Where an Ogg stream is damaged, after "is damaged: ".
juce::String describeDamagedPage (const OggPages& pages)
{
    return "its Ogg page at byte " + juce::String (*pages.damagedAt) + (pages.failsChecksum ? " fails its checksum" : " is broken");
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
    auto givesSamplePeriod = false;
    const auto header = AudioHeader::read (descriptor);
    if (header.has_value())
    {
        statedRate = header->sampleRate;
        givesSamplePeriod = header->givesSamplePeriod;
    }

    // libsndfile tries MPEG last, on what no other format takes; a WAV file may hold it too.
    const auto mayBeMpeg = ! header.has_value() && MpegStream::beginsAsMpegAudio (descriptor);
    const auto mayHoldMpeg = ! header.has_value() || header->formatTag == 0x50 || header->formatTag == 0x55;

    // libsndfile's word for an Ogg stream it cannot open is that it is malformed, and a damaged
    // page it leaves out without a word: the pages say which it is.
    std::optional<OggPages> oggPages;
    if (header.has_value() && header->container == AudioHeader::Container::ogg)
        oggPages = OggPages::walk (descriptor);

    // Looked at while the descriptor is open: libsndfile closes it when it cannot open the file.
    const auto layout = header.has_value() ? unreadableWavLayout (*header, descriptor) : std::nullopt;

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
        const auto libsndfileReason = juce::String (sf_strerror (nullptr)).trimCharactersAtEnd (".");
        if (statedRate.has_value() && ! isUsableRate (*statedRate))
            error = unusableRate (file, *statedRate, givesSamplePeriod);
        else if (mayBeMpeg)
            // libsndfile's own word for it would be that the file does not exist.
            error = FileChecks::quoted (file) + " begins as MPEG audio, but no MPEG audio could be decoded from it";
        else if (layout.has_value())
            error = FileChecks::quoted (file) + " " + *layout;
        else if (oggPages.has_value() && oggPages->damagedAt.has_value())
            error = FileChecks::quoted (file) + " is damaged: " + describeDamagedPage (*oggPages) + ", and libsndfile cannot open the stream ("
                  + libsndfileReason + ")";
        else if (oggPages.has_value() && oggPages->cut)
            error = FileChecks::quoted (file) + " is an Ogg stream cut short, which libsndfile cannot open (" + libsndfileReason + ")";
        else
            error = FileChecks::quoted (file) + " is not a WAV file or another audio file this program reads (" + libsndfileReason + ")";
        // libsndfile closes the descriptor itself when it fails to open the file.
        if (::fcntl (descriptor, F_GETFD) != -1)
            ::close (descriptor);
        return {};
    }

    // HTK has no mark to be known by before libsndfile has taken the file for one.
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_HTK)
        if (const auto htkHeader = AudioHeader::read (descriptor, info.format))
        {
            statedRate = htkHeader->sampleRate;
            givesSamplePeriod = htkHeader->givesSamplePeriod;
        }

    std::unique_ptr<AudioFileReader> reader (new AudioFileReader (handle, descriptor, file, info.channels, (double) info.samplerate));
    reader->view_ = std::move (view);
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
    else if (reader->expectedLength_.has_value())
        reader->headerLength_ = (juce::uint64) *reader->expectedLength_;
    std::optional<juce::uint64> logged;
    if (const auto length = StatedLength::read (handle, descriptor, info.format, info.channels); length.has_value() && *length >= 0)
        logged = (juce::uint64) *length;
    for (const auto& stated : { logged, extent.statedFrames })
        if (stated.has_value() && *stated > reader->headerLength_.value_or (0))
            reader->headerLength_ = stated;

    // An Ogg stream states no length: libsndfile counts what its last page counts, which a
    // damaged page left out does not make a cut.
    if (oggPages.has_value())
    {
        reader->headerLength_.reset();
        reader->oggPages_ = oggPages;
    }

    if (info.channels < 1 || info.channels > 2)
    {
        error = FileChecks::quoted (file) + " has " + juce::String (info.channels) + " channels; the effect takes 1 or 2";
        return {};
    }

    if (statedRate.has_value() && ! isUsableRate (*statedRate))
    {
        error = unusableRate (file, *statedRate, givesSamplePeriod);
        return {};
    }

    if (! isUsableRate (reader->sampleRate_))
    {
        error = unusableRate (file, info.samplerate, false);
        return {};
    }

    if (extent.refusal.has_value())
    {
        error = FileChecks::quoted (file) + " " + *extent.refusal;
        return {};
    }

    // MPEG audio is decoded here to its end, not to the length libsndfile takes it for: in a WAV
    // file, its data chunk (as far as the file holds it), else the whole file.
    if (isMpegAudio (info.format) && ! reader->openMpegStream (header, fileSize, error))
        return {};

    return reader;
}

bool AudioFileReader::openMpegStream (const std::optional<AudioHeader>& header, juce::int64 fileSize, juce::String& error)
{
    juce::int64 start = 0, end = fileSize;
    auto dataCut = false;
    if (header.has_value() && header->dataOffset.has_value())
    {
        start = juce::jmin (*header->dataOffset, fileSize);
        if (header->dataBytes.has_value() && *header->dataBytes < (juce::uint64) (fileSize - start))
            end = start + (juce::int64) *header->dataBytes;
        dataCut = header->dataBytes.has_value() && *header->dataBytes > (juce::uint64) (fileSize - start);
    }

    mpeg_ = MpegStream::open (descriptor_, start, end, error);
    if (mpeg_ == nullptr)
    {
        error = FileChecks::quoted (source_) + " " + error;
        return false;
    }
    numChannels_ = mpeg_->getNumChannels();
    sampleRate_ = mpeg_->getSampleRate();
    expectedLength_ = mpeg_->getLength();
    headerLength_.reset();
    if (const auto stated = mpeg_->getStatedLength())
        headerLength_ = (juce::uint64) *stated;
    damagedRatherThanCut_ = ! mpeg_->isShorterThanItsHeader() && ! dataCut;
    return true;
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
    if (mpeg_ != nullptr)
    {
        juce::String reason;
        count = mpeg_->read (interleaved_.data(), chunkLength, reason);
        if (count < 0)
        {
            error = "cannot read the samples of " + FileChecks::quoted (source_) + ": " + reason;
            return false;
        }
    }
    else
    {
        const LibraryNotesSilenced quietOutput (sdsAudio_, STDOUT_FILENO);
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
    if (! ended_)
        return {};

    if (oggPages_.has_value() && oggPages_->damagedAt.has_value())
    {
        auto description = FileChecks::quoted (source_) + " is damaged: " + describeDamagedPage (*oggPages_) + ", which libsndfile leaves out";
        if (expectedLength_.has_value() && delivered_ < *expectedLength_)
            description << "; " << juce::String (delivered_) << " samples could be decoded, though its last page counts "
                        << juce::String (*expectedLength_);
        return description;
    }

    if (! headerLength_.has_value() || (juce::uint64) delivered_ >= *headerLength_)
        return {};
    if (damagedRatherThanCut_)
        return FileChecks::quoted (source_) + " is damaged: " + juce::String (delivered_) + " samples could be decoded, though its header says "
             + juce::String (*headerLength_);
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
