/*
 * Decodes an MPEG audio stream held in a byte range of an open file. mpg123 is handed a reader and
 * a seeker over that range, so its offsets count from start_ and it never reads past end_. open
 * builds the object, sets up the decoder and reads the format. It then settles the length: from a
 * Xing or Info header when that header counts frames, otherwise by letting mpg123 scan every
 * frame. read pulls interleaved floats until the request is filled or the stream ends. The helpers
 * parse frame and Xing headers straight from the file with pread, which leaves the descriptor's
 * offset where it was.
 */
#include "host/MpegStream.h"

#include <mpg123.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
// The parts of a four-byte frame header that the checks here need, with the layer already turned
// into 1 to 3.
struct FrameHeader
{
    int version; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    int layer;
    bool protectedByCrc;
    bool mono;
};

// 11 bits of sync, then a version, a layer, a bit rate and a sample rate that are not the
// reserved ones.
std::optional<FrameHeader> frameHeader (const unsigned char* bytes)
{
    // The first byte and the top three bits of the second are the 11 sync bits; anything else is
    // no frame header.
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return {};
    const auto version = (bytes[1] >> 3) & 3;
    const auto layer = (bytes[1] >> 1) & 3;
    // Refuses the reserved version 1, the reserved layer 0, bit rate index 15 and sample rate
    // index 3.
    if (version == 1 || layer == 0 || (bytes[2] >> 4) == 15 || ((bytes[2] >> 2) & 3) == 3)
        return {};
    // The protection bit is 0 when a CRC follows the header; channel mode 3, in the top two bits
    // of the fourth byte, is single channel.
    return FrameHeader { version, 4 - layer, (bytes[1] & 1) == 0, (bytes[3] >> 6) == 3 };
}

// True only when every byte asked for was read, so a short read near the end of the file counts as
// a failure.
bool readAt (int descriptor, juce::int64 position, void* into, size_t count)
{
    return ::pread (descriptor, into, count, (off_t) position) == (ssize_t) count;
}

juce::uint32 bigEndian32 (const unsigned char* bytes)
{
    return (juce::uint32) bytes[0] << 24 | (juce::uint32) bytes[1] << 16 | (juce::uint32) bytes[2] << 8 | (juce::uint32) bytes[3];
}

// A Xing or Info header: in the first Layer III frame (after an ID3v2 tag), in place of the
// samples after the side information. Flags, then the frames (flag 1) and the bytes (flag 2)
// of the whole stream, counting this frame.
struct XingHeader
{
    juce::int64 frameStart;
    std::optional<juce::uint32> frames;
    std::optional<juce::uint32> bytes;
};

std::optional<XingHeader> xingHeader (int descriptor, juce::int64 start, juce::int64 end)
{
    unsigned char id3[10];
    // An ID3v2 size is four bytes of 7 bits each, not counting the 10-byte header, and 10 more are
    // added when the footer flag 0x10 is set. For example, size bytes 00 00 02 01 give 257, so the
    // frame is looked for at start + 267.
    if (readAt (descriptor, start, id3, sizeof (id3)) && std::memcmp (id3, "ID3", 3) == 0)
        start += 10 + ((id3[6] & 0x7F) << 21 | (id3[7] & 0x7F) << 14 | (id3[8] & 0x7F) << 7 | (id3[9] & 0x7F)) + ((id3[5] & 0x10) != 0 ? 10 : 0);

    // Room for a header, an optional CRC, the largest side information (32 bytes), then the tag
    // name, the flags and two counts (16 bytes).
    unsigned char frame[4 + 2 + 32 + 16];
    if (start + (juce::int64) sizeof (frame) > end || ! readAt (descriptor, start, frame, sizeof (frame)))
        return {};
    const auto header = frameHeader (frame);
    if (! header.has_value() || header->layer != 3)
        return {};

    // Side information is 17 bytes for mono and 32 otherwise in MPEG 1, and 9 and 17 in MPEG 2 and
    // 2.5.
    const auto sideInformation = header->version == 3 ? (header->mono ? 17 : 32) : (header->mono ? 9 : 17);
    const auto* xing = frame + 4 + (header->protectedByCrc ? 2 : 0) + sideInformation;
    if (std::memcmp (xing, "Xing", 4) != 0 && std::memcmp (xing, "Info", 4) != 0)
        return {};

    XingHeader found { start, {}, {} };
    const auto flags = bigEndian32 (xing + 4);
    const auto* field = xing + 8;
    // Fields are present only for the flags that are set, in flag order, so the byte count comes
    // first when flag 1 is clear.
    if ((flags & 1) != 0)
    {
        found.frames = bigEndian32 (field);
        field += 4;
    }
    if ((flags & 2) != 0)
        found.bytes = bigEndian32 (field);
    return found;
}
} // namespace

bool MpegStream::beginsAsMpegAudio (int descriptor)
{
    unsigned char start[4] {};
    // Three bytes are enough for a file that starts with "ID3"; a fourth is read only to check a
    // frame header.
    if (! readAt (descriptor, 0, start, 3))
        return false;
    return std::memcmp (start, "ID3", 3) == 0 || (readAt (descriptor, 0, start, 4) && frameHeader (start).has_value());
}

std::optional<int> MpegStream::layerAt (int descriptor, juce::int64 position)
{
    unsigned char bytes[4];
    if (! readAt (descriptor, position, bytes, sizeof (bytes)))
        return {};
    if (const auto header = frameHeader (bytes))
        return header->layer;
    return {};
}

MpegStream::MpegStream (int descriptor, juce::int64 start, juce::int64 end) : descriptor_ (descriptor), start_ (start), end_ (end)
{
}

MpegStream::~MpegStream()
{
    if (decoder_ != nullptr)
        mpg123_delete (decoder_);
}

juce::int64 MpegStream::seek (juce::int64 offset, int whence)
{
    // Positions are relative to start_, and SEEK_END counts from the range's length, not the
    // file's. A position past the end is allowed; readBytes then reads nothing there.
    const auto base = whence == SEEK_CUR ? position_ : whence == SEEK_END ? end_ - start_ : 0;
    if (base + offset < 0)
        return -1;
    position_ = base + offset;
    return position_;
}

long MpegStream::readBytes (void* into, size_t count)
{
    const auto left = juce::jmax<juce::int64> (0, end_ - start_ - position_);
    // Clamping the read keeps mpg123 from seeing bytes after end_, such as the rest of a WAV file
    // after its data chunk.
    count = (size_t) juce::jmin<juce::int64> ((juce::int64) count, left);
    for (;;)
    {
        const auto got = ::pread (descriptor_, into, count, (off_t) (start_ + position_));
        // Only a read interrupted by a signal is retried; any other error returns -1 to mpg123.
        if (got < 0 && errno == EINTR)
            continue;
        if (got > 0)
            position_ += got;
        return (long) got;
    }
}

std::unique_ptr<MpegStream> MpegStream::open (int descriptor, juce::int64 start, juce::int64 end, juce::String& error)
{
    // A plain new is used because the constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<MpegStream> stream (new MpegStream (descriptor, start, end));

    // Done once for the process; later calls do nothing.
    auto status = mpg123_init();
    // mpg123_new is tried only after the library initialises, so status holds the failure of
    // whichever step failed.
    if (status == MPG123_OK)
        stream->decoder_ = mpg123_new (nullptr, &status);
    auto* decoder = stream->decoder_;
    if (decoder == nullptr)
    {
        error = "cannot be decoded: " + juce::String (mpg123_plain_strerror (status));
        return {};
    }

    // With resampling removed and float output forced, samples come at the stream's own rate as
    // 32-bit floats, which read relies on when it counts bytes by sizeof (float).
    mpg123_param (decoder, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0.0);
    mpg123_param (decoder, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN | MPG123_QUIET, 0.0);
    // All decoder I/O goes through readBytes and seek on the handle given to mpg123_open_handle,
    // which is this stream itself, so the decoder must not outlive it; the destructor deletes it.
    mpg123_replace_reader_handle (
        decoder, [] (void* self, void* into, size_t count) -> mpg123_ssize_t { return static_cast<MpegStream*> (self)->readBytes (into, count); },
        [] (void* self, off_t offset, int whence) -> off_t { return (off_t) static_cast<MpegStream*> (self)->seek (offset, whence); }, nullptr);

    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open_handle (decoder, stream.get()) != MPG123_OK || mpg123_getformat (decoder, &rate, &channels, &encoding) != MPG123_OK)
    {
        error = "holds no MPEG audio that can be decoded (" + juce::String (mpg123_strerror (decoder)) + ")";
        return {};
    }
    stream->channels_ = channels;
    stream->sampleRate_ = (double) rate;

    // With a Xing or Info header mpg123 gives the length it states; without one, it counts the
    // frames (a stream it cannot seek in, too small to look for tags at its end, stays uncounted).
    const auto xing = xingHeader (descriptor, start, end);
    if (xing.has_value() && xing->frames.has_value())
    {
        if (const auto stated = mpg123_length (decoder); stated >= 0)
            stream->statedLength_ = stream->length_ = (juce::int64) stated;
        // True when the header counts no bytes, or when fewer bytes are left from the frame's
        // start than it counts. For example, 1,000,000 stated bytes with 900,000 left gives true.
        stream->shorterThanItsHeader_ = ! xing->bytes.has_value() || end - xing->frameStart < (juce::int64) *xing->bytes;
    }
    else if (mpg123_scan (decoder) == MPG123_OK)
    {
        // A negative answer leaves length_ empty.
        if (const auto counted = mpg123_length (decoder); counted >= 0)
            stream->length_ = (juce::int64) counted;
    }
    return stream;
}

int MpegStream::read (float* interleaved, int frames, juce::String& error)
{
    // For example, 1024 frames of stereo float are 1024 × 2 × 4 = 8192 bytes.
    const auto wanted = (size_t) frames * (size_t) channels_ * sizeof (float);
    size_t filled = 0;
    while (filled < wanted)
    {
        size_t done = 0;
        // Each call writes after what is already filled, so a request that spans several MPEG
        // frames takes several calls.
        const auto status = mpg123_read (decoder_, reinterpret_cast<unsigned char*> (interleaved) + filled, wanted - filled, &done);
        filled += done;
        // mpg123 fills what it is given unless the stream ends; nothing decoded is taken as its end.
        if (status == MPG123_DONE || (status == MPG123_OK && done == 0))
            break;
        // A new format mid-stream fails the read, since the channel count and rate given out by
        // open would no longer hold.
        if (status == MPG123_NEW_FORMAT)
        {
            error = "its MPEG audio changes its sample rate or its channels part of the way through";
            return -1;
        }
        if (status != MPG123_OK)
        {
            error = juce::String (mpg123_strerror (decoder_)).trimCharactersAtEnd (".");
            return -1;
        }
    }
    // Turns bytes back into frames; the division drops any partial frame at the end.
    return (int) (filled / ((size_t) channels_ * sizeof (float)));
}
