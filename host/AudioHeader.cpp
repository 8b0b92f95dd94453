#include "host/AudioHeader.h"

#include "common/TextFromBytes.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The file's bytes, read where they are asked for; what lies past the end reads as nothing.
class Bytes
{
public:
    explicit Bytes (int descriptor) : descriptor_ (descriptor)
    {
        struct stat status {};
        if (::fstat (descriptor, &status) == 0)
            size_ = (juce::int64) status.st_size;
    }

    juce::int64 size() const { return size_; }

    bool read (juce::int64 position, void* into, size_t count) const
    {
        return position >= 0 && position + (juce::int64) count <= size_ && ::pread (descriptor_, into, count, (off_t) position) == (ssize_t) count;
    }

    bool is (juce::int64 position, const char* text) const
    {
        char found[32] {};
        const auto length = std::strlen (text);
        return length <= sizeof (found) && read (position, found, length) && std::memcmp (found, text, length) == 0;
    }

    std::optional<juce::uint64> unsignedAt (juce::int64 position, int count, bool bigEndian) const
    {
        unsigned char bytes[8] {};
        if (count > 8 || ! read (position, bytes, (size_t) count))
            return {};
        juce::uint64 value = 0;
        for (int i = 0; i < count; ++i)
            value |= (juce::uint64) bytes[bigEndian ? count - 1 - i : i] << (8 * i);
        return value;
    }

    std::optional<double> bigEndianDouble (juce::int64 position) const
    {
        const auto bits = unsignedAt (position, 8, true);
        if (! bits.has_value())
            return {};
        double value;
        std::memcpy (&value, &*bits, sizeof (value));
        return value;
    }

    // The 80-bit extended-precision number of an AIFF header: sign, 15-bit exponent, 64-bit
    // mantissa with its integer bit.
    std::optional<double> bigEndianExtended (juce::int64 position) const
    {
        const auto signAndExponent = unsignedAt (position, 2, true);
        const auto mantissa = unsignedAt (position + 2, 8, true);
        if (! signAndExponent.has_value() || ! mantissa.has_value())
            return {};
        const auto exponent = (int) (*signAndExponent & 0x7FFF);
        if (exponent == 0x7FFF)
            return *mantissa << 1 == 0 ? HUGE_VAL : NAN;
        const auto magnitude = std::ldexp ((double) *mantissa, exponent - 16383 - 63);
        return (*signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
    }

private:
    int descriptor_;
    juce::int64 size_ = 0;
};

// Enough chunks for any real file; a file of nothing but empty chunks ends the walk here.
constexpr int mostChunks = 100000;

// Past a chunk of this size or more there is nothing a real file holds.
constexpr juce::uint64 largestChunk = (juce::uint64) 1 << 62;

// The body of a WAV or W64 format chunk: tag, channels, rate, bytes per second, block align,
// bits per sample, then (for the tags that have them) their extra bytes: an extensible format's
// sub-format 24 bytes in, IMA and MS ADPCM's and GSM 6.10's samples per block 18 bytes in.
void readFormat (const Bytes& bytes, juce::int64 body, bool bigEndian, AudioHeader& header)
{
    if (const auto rate = bytes.unsignedAt (body + 4, 4, bigEndian))
        header.sampleRate = (double) *rate;
    header.blockAlign = (int) bytes.unsignedAt (body + 12, 2, bigEndian).value_or (0);
    if (auto tag = bytes.unsignedAt (body, 2, bigEndian))
    {
        if (*tag == 0xFFFE)
            tag = bytes.unsignedAt (body + 24, 2, bigEndian);
        if (tag.has_value())
            header.formatTag = (juce::uint16) *tag;
    }
    if (header.formatTag == 0x02 || header.formatTag == 0x11 || header.formatTag == 0x31)
        if (bytes.unsignedAt (body + 16, 2, bigEndian).value_or (0) >= 2)
            header.samplesPerBlock = (int) bytes.unsignedAt (body + 18, 2, bigEndian).value_or (0);
}

// RIFF, RIFX or RF64 ... WAVE: chunks of a 4-byte id and a 4-byte size, padded to even sizes.
// RF64 gives the data chunk's size in its ds64 chunk (first of all, where it belongs) when the
// chunk itself says 0xFFFFFFFF. The walk goes on past the samples only to find a second 'data'
// chunk.
std::optional<AudioHeader> readWav (const Bytes& bytes)
{
    const auto bigEndian = bytes.is (0, "RIFX");
    const auto rf64 = bytes.is (0, "RF64");
    if (! (bytes.is (0, "RIFF") || bigEndian || rf64) || ! bytes.is (8, "WAVE"))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::wav;
    auto haveFormat = false;
    std::optional<juce::uint64> ds64DataBytes;
    juce::int64 position = 12;
    for (int chunk = 0; chunk < mostChunks && position + 8 <= bytes.size() && ! header.secondDataChunk.has_value(); ++chunk)
    {
        auto size = bytes.unsignedAt (position + 4, 4, bigEndian).value_or (0);
        const auto beforeTheSamples = ! (haveFormat && header.dataOffset.has_value());
        if (bytes.is (position, "fmt ") && ! haveFormat)
        {
            readFormat (bytes, position + 8, bigEndian, header);
            haveFormat = true;
        }
        else if (bytes.is (position, "ds64") && rf64 && size >= 16)
        {
            ds64DataBytes = bytes.unsignedAt (position + 16, 8, false);
        }
        else if (bytes.is (position, "fact") && size >= 4 && beforeTheSamples)
        {
            header.countedFrames = bytes.unsignedAt (position + 8, 4, bigEndian).value_or (0);
        }
        else if (bytes.is (position, "data") && header.dataOffset.has_value())
        {
            header.secondDataChunk = position;
        }
        else if (bytes.is (position, "data"))
        {
            header.dataBeforeFormat = ! haveFormat;
            if (rf64 && size == 0xFFFFFFFF)
            {
                header.lacksDs64 = ! ds64DataBytes.has_value();
                size = ds64DataBytes.value_or (size);
            }
            header.dataOffset = position + 8;
            header.dataBytes = size;
        }
        if (size >= largestChunk)
            break;
        position += 8 + (juce::int64) size + (juce::int64) (size & 1);
    }
    return header;
}

// Sony's W64: 16-byte GUIDs (beginning with the chunk's name) and 8-byte sizes that count the
// chunk's 24-byte header, each chunk aligned to 8 bytes.
std::optional<AudioHeader> readW64 (const Bytes& bytes)
{
    if (! bytes.is (0, "riff") || ! bytes.is (24, "wave"))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::w64;
    juce::int64 position = 40;
    for (int chunk = 0; chunk < mostChunks && position + 24 <= bytes.size(); ++chunk)
    {
        const auto size = bytes.unsignedAt (position + 16, 8, false).value_or (0);
        if (size < 24)
            break;
        if (bytes.is (position, "fmt "))
            readFormat (bytes, position + 24, false, header);
        else if (bytes.is (position, "fact") && size >= 32)
            header.countedFrames = bytes.unsignedAt (position + 24, 8, false).value_or (0);
        else if (bytes.is (position, "data") && ! header.dataOffset.has_value())
        {
            header.dataOffset = position + 24;
            header.dataBytes = size - 24;
        }
        if (size >= largestChunk)
            break;
        position += (juce::int64) ((size + 7) & ~(juce::uint64) 7);
    }
    return header;
}

// FORM ... AIFF or AIFC: big-endian chunks padded to even sizes; the rate is in COMM, the samples
// in SSND after an offset of its own and a block size.
std::optional<AudioHeader> readAiff (const Bytes& bytes)
{
    if (! bytes.is (0, "FORM") || ! (bytes.is (8, "AIFF") || bytes.is (8, "AIFC")))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::aiff;
    juce::int64 position = 12;
    for (int chunk = 0; chunk < mostChunks && position + 8 <= bytes.size(); ++chunk)
    {
        const auto size = bytes.unsignedAt (position + 4, 4, true).value_or (0);
        if (bytes.is (position, "COMM") && ! header.sampleRate.has_value())
        {
            header.sampleRate = bytes.bigEndianExtended (position + 16);
        }
        else if (bytes.is (position, "SSND") && ! header.dataOffset.has_value() && size >= 8)
        {
            const auto offset = bytes.unsignedAt (position + 8, 4, true).value_or (0);
            header.dataOffset = position + 16 + (juce::int64) offset;
            header.dataBytes = size >= 8 + offset ? size - 8 - offset : 0;
        }
        position += 8 + (juce::int64) size + (juce::int64) (size & 1);
    }
    return header;
}

// Sun's AU: ".snd" (big-endian) or "dns." (little-endian), then the data offset and size (all
// ones: to the end of the file), the encoding, the rate and the channels, 4 bytes each.
std::optional<AudioHeader> readAu (const Bytes& bytes)
{
    const auto bigEndian = bytes.is (0, ".snd");
    if (! bigEndian && ! bytes.is (0, "dns."))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::au;
    if (const auto rate = bytes.unsignedAt (16, 4, bigEndian))
        header.sampleRate = (double) *rate;
    header.dataOffset = (juce::int64) bytes.unsignedAt (4, 4, bigEndian).value_or (24);
    if (const auto size = bytes.unsignedAt (8, 4, bigEndian); size.has_value() && *size != 0xFFFFFFFF)
        header.dataBytes = *size;
    return header;
}

// Apple's CAF: "caff", then chunks of a 4-byte type and an 8-byte size, the description first,
// which begins with the rate as a 64-bit floating-point number. The data chunk begins with a
// 4-byte edit count; a size of -1 gives it the rest of the file. ALAC's packet table ("pakt")
// counts the frames its packets hold.
std::optional<AudioHeader> readCaf (const Bytes& bytes)
{
    if (! bytes.is (0, "caff") || ! bytes.is (8, "desc"))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::caf;
    header.sampleRate = bytes.bigEndianDouble (20);
    juce::int64 position = 8;
    for (int chunk = 0; chunk < mostChunks && position + 12 <= bytes.size(); ++chunk)
    {
        const auto size = (juce::int64) bytes.unsignedAt (position + 4, 8, true).value_or (0);
        if (bytes.is (position, "pakt") && size >= 24)
            header.countedFrames = bytes.unsignedAt (position + 20, 8, true).value_or (0);
        if (bytes.is (position, "data"))
        {
            header.dataSizeField = position + 4;
            header.dataOffset = position + 16;
            if (size != -1)
                header.dataBytes = (juce::uint64) juce::jmax<juce::int64> (0, size - 4);
            break;
        }
        if (size < 0 || (juce::uint64) size >= largestChunk)
            break;
        position += 12 + size;
    }
    return header;
}

// Ensoniq PARIS: " paf" (a big-endian header) or "fap " (little-endian), a version, the samples'
// endianness, then the rate.
std::optional<AudioHeader> readPaf (const Bytes& bytes)
{
    const auto bigEndian = bytes.is (0, " paf");
    if (! bigEndian && ! bytes.is (0, "fap "))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::paf;
    if (const auto rate = bytes.unsignedAt (12, 4, bigEndian))
        header.sampleRate = (double) *rate;
    header.dataOffset = 2048; // the header's fixed length; the samples run to the end of the file
    return header;
}

// Creative's VOC: its header, then blocks of a type byte and a 3-byte size; the rate is in the
// first block of sound (type 1: a time constant; type 9: the rate itself).
std::optional<AudioHeader> readVoc (const Bytes& bytes)
{
    if (! bytes.is (0, "Creative Voice File\x1a"))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::voc;
    auto position = (juce::int64) bytes.unsignedAt (20, 2, false).value_or (26);
    for (int block = 0; block < mostChunks && position + 4 <= bytes.size(); ++block)
    {
        const auto type = bytes.unsignedAt (position, 1, false).value_or (0);
        const auto size = bytes.unsignedAt (position + 1, 3, false).value_or (0);
        if (type == 0)
            break;
        if (type == 1 || type == 9)
        {
            // Type 1: a time constant and a packing byte; type 9: the rate, bits, channels, a
            // format word and 4 reserved bytes. The samples follow.
            const auto fields = type == 1 ? 2 : 12;
            if (type == 1)
            {
                if (const auto timeConstant = bytes.unsignedAt (position + 4, 1, false))
                    header.sampleRate = 1000000.0 / (double) (256 - *timeConstant);
            }
            else if (const auto rate = bytes.unsignedAt (position + 4, 4, false))
            {
                header.sampleRate = (double) *rate;
            }
            header.dataOffset = position + 4 + fields;
            if (type == 1)
            {
                header.dataSizeField = position + 1;
                header.endsWithTerminator = bytes.size() > *header.dataOffset && bytes.unsignedAt (bytes.size() - 1, 1, false) == 0u;
            }
            header.dataBytes = size >= (juce::uint64) fields ? size - (juce::uint64) fields : 0;
            break;
        }
        position += 4 + (juce::int64) size;
    }
    return header;
}
// NIST SPHERE: a text header of "name -type value" lines.
std::optional<AudioHeader> readNist (const Bytes& bytes)
{
    char text[1024] {};
    if (! bytes.is (0, "NIST_1A") || ! bytes.read (0, text, (size_t) juce::jmin<juce::int64> ((juce::int64) sizeof (text) - 1, bytes.size())))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::nist;
    for (const auto& line : juce::StringArray::fromLines (Tavlen::textFromBytes (text, sizeof (text))))
        if (line.startsWith ("sample_rate -i "))
            header.sampleRate = (double) line.fromLastOccurrenceOf (" ", false, false).getLargeIntValue();
    return header;
}

// IRCAM (Berkeley, CARL): a marker whose third byte tells the byte order, then the rate as a
// 32-bit floating-point number.
std::optional<AudioHeader> readIrcam (const Bytes& bytes)
{
    unsigned char marker[4] {};
    if (! bytes.read (0, marker, sizeof (marker)) || marker[0] != 0x64 || marker[1] != 0xA3 || marker[3] != 0 || marker[2] < 2 || marker[2] > 4)
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::ircam;
    if (const auto bits = bytes.unsignedAt (4, 4, marker[2] != 3))
    {
        const auto word = (juce::uint32) *bits;
        float rate;
        std::memcpy (&rate, &word, sizeof (rate));
        header.sampleRate = (double) rate;
    }
    return header;
}

// AVR: "2BIT", an 8-byte name, five 2-byte fields, then the rate (big-endian).
std::optional<AudioHeader> readAvr (const Bytes& bytes)
{
    if (! bytes.is (0, "2BIT"))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::avr;
    if (const auto rate = bytes.unsignedAt (22, 4, true))
        header.sampleRate = (double) *rate;
    return header;
}

// Akai MPC 2000: two marker bytes, a name, levels and lengths, then the rate (2 bytes).
std::optional<AudioHeader> readMpc2000 (const Bytes& bytes)
{
    unsigned char marker[2] {};
    if (! bytes.read (0, marker, sizeof (marker)) || marker[0] != 0x01 || marker[1] != 0x04 || bytes.size() < 42)
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::mpc2000;
    if (const auto rate = bytes.unsignedAt (40, 2, false))
        header.sampleRate = (double) *rate;
    return header;
}

// Amiga IFF: FORM ... 8SVX or 16SV, the rate (2 bytes) in VHDR after three 4-byte counts.
std::optional<AudioHeader> readSvx (const Bytes& bytes)
{
    if (! bytes.is (0, "FORM") || ! (bytes.is (8, "8SVX") || bytes.is (8, "16SV")))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::svx;
    juce::int64 position = 12;
    for (int chunk = 0; chunk < mostChunks && position + 8 <= bytes.size(); ++chunk)
    {
        const auto size = bytes.unsignedAt (position + 4, 4, true).value_or (0);
        if (bytes.is (position, "VHDR"))
        {
            if (const auto rate = bytes.unsignedAt (position + 20, 2, true))
                header.sampleRate = (double) *rate;
            break;
        }
        position += 8 + (juce::int64) size + (juce::int64) (size & 1);
    }
    return header;
}

// Portable Voice Format: "PVF1", then a text line of channels, rate and bits.
std::optional<AudioHeader> readPvf (const Bytes& bytes)
{
    char text[64] {};
    if (! bytes.is (0, "PVF1\n") || ! bytes.read (0, text, (size_t) juce::jmin<juce::int64> ((juce::int64) sizeof (text) - 1, bytes.size())))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::pvf;
    const auto fields = juce::StringArray::fromTokens (Tavlen::textFromBytes (text, sizeof (text)).fromFirstOccurrenceOf ("\n", false, false).upToFirstOccurrenceOf ("\n", false, false), " ", {});
    if (fields.size() >= 2 && fields[1].containsOnly ("0123456789"))
        header.sampleRate = (double) fields[1].getLargeIntValue();
    return header;
}

// MIDI Sample Dump Standard: F0 7E, channel, 01, the sample number, the bit width, then the
// sample period in nanoseconds as three 7-bit bytes, lowest first.
std::optional<AudioHeader> readSds (const Bytes& bytes)
{
    unsigned char dump[10] {};
    if (! bytes.read (0, dump, sizeof (dump)) || dump[0] != 0xF0 || dump[1] != 0x7E || dump[3] != 0x01)
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::sds;
    const auto period = (double) ((dump[7] & 0x7F) | ((dump[8] & 0x7F) << 7) | ((dump[9] & 0x7F) << 14));
    header.sampleRate = period > 0 ? 1.0e9 / period : HUGE_VAL;
    header.givesSamplePeriod = true;
    header.bitsPerSample = dump[6];
    header.dataOffset = 21; // the dump header; then packets of 127 bytes to the end of the file
    return header;
}

// Matlab 4: a matrix of one value named "samplerate" first, of a type word that tells the byte
// order (thousands) and the number's kind (tens).
std::optional<AudioHeader> readMat4 (const Bytes& bytes)
{
    const auto littleType = bytes.unsignedAt (0, 4, false);
    if (! littleType.has_value() || ! bytes.is (20, "samplerate"))
        return {};
    const auto bigEndian = *littleType > 9999;
    const auto type = bigEndian ? bytes.unsignedAt (0, 4, true).value_or (0) : *littleType;
    const auto nameLength = bytes.unsignedAt (16, 4, bigEndian).value_or (0);
    if (type > 9999 || nameLength > 64)
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::mat4;
    const auto at = 20 + (juce::int64) nameLength;
    switch ((type / 10) % 10)
    {
        case 0: if (const auto bits = bytes.unsignedAt (at, 8, bigEndian)) { double value; std::memcpy (&value, &*bits, 8); header.sampleRate = value; } break;
        case 1: if (const auto bits = bytes.unsignedAt (at, 4, bigEndian)) { const auto word = (juce::uint32) *bits; float value; std::memcpy (&value, &word, 4); header.sampleRate = value; } break;
        case 2: if (const auto value = bytes.unsignedAt (at, 4, bigEndian)) header.sampleRate = (double) (juce::int32) *value; break;
        case 3: if (const auto value = bytes.unsignedAt (at, 2, bigEndian)) header.sampleRate = (double) (juce::int16) *value; break;
        case 4: if (const auto value = bytes.unsignedAt (at, 2, bigEndian)) header.sampleRate = (double) *value; break;
        case 5: if (const auto value = bytes.unsignedAt (at, 1, bigEndian)) header.sampleRate = (double) *value; break;
        default: break;
    }
    return header;
}

// Matlab 5: a 128-byte header ending in the byte order ("IM" little-endian), then a matrix
// element named "samplerate" whose real part holds the rate, as a number of any of its kinds,
// in a full data element or a small one (type and size in one word).
std::optional<AudioHeader> readMat5 (const Bytes& bytes)
{
    if (! bytes.is (0, "MATLAB 5.0 MAT-file") || ! (bytes.is (126, "IM") || bytes.is (126, "MI")))
        return {};
    const auto bigEndian = bytes.is (126, "MI");

    AudioHeader header;
    header.container = AudioHeader::Container::mat5;

    // The matrix's parts: flags, dimensions, name, real part, each an element of its own.
    juce::int64 position = 128 + 8;
    for (int part = 0; part < 4 && position + 8 <= bytes.size(); ++part)
    {
        auto type = bytes.unsignedAt (position, 4, bigEndian).value_or (0);
        auto size = bytes.unsignedAt (position + 4, 4, bigEndian).value_or (0);
        auto data = position + 8;
        auto next = data + (juce::int64) ((size + 7) & ~(juce::uint64) 7);
        if ((type >> 16) != 0)
        {
            size = type >> 16;
            type &= 0xFFFF;
            data = position + 4;
            next = position + 8;
        }

        if (part == 2 && (size != 10 || ! bytes.is (data, "samplerate")))
            return header;
        if (part == 3)
        {
            std::optional<juce::uint64> value;
            switch (type)
            {
                case 1: if ((value = bytes.unsignedAt (data, 1, bigEndian))) header.sampleRate = (double) (juce::int8) *value; break;
                case 2: if ((value = bytes.unsignedAt (data, 1, bigEndian))) header.sampleRate = (double) *value; break;
                case 3: if ((value = bytes.unsignedAt (data, 2, bigEndian))) header.sampleRate = (double) (juce::int16) *value; break;
                case 4: if ((value = bytes.unsignedAt (data, 2, bigEndian))) header.sampleRate = (double) *value; break;
                case 5: if ((value = bytes.unsignedAt (data, 4, bigEndian))) header.sampleRate = (double) (juce::int32) *value; break;
                case 6: if ((value = bytes.unsignedAt (data, 4, bigEndian))) header.sampleRate = (double) *value; break;
                case 7: if ((value = bytes.unsignedAt (data, 4, bigEndian))) { const auto word = (juce::uint32) *value; float rate; std::memcpy (&rate, &word, 4); header.sampleRate = rate; } break;
                case 9: if ((value = bytes.unsignedAt (data, 8, bigEndian))) { double rate; std::memcpy (&rate, &*value, 8); header.sampleRate = rate; } break;
                case 12: if ((value = bytes.unsignedAt (data, 8, bigEndian))) header.sampleRate = (double) (juce::int64) *value; break;
                case 13: if ((value = bytes.unsignedAt (data, 8, bigEndian))) header.sampleRate = (double) *value; break;
                default: break;
            }
        }
        position = next;
    }
    return header;
}

// FLAC: "fLaC" (after an ID3 tag, if any), then STREAMINFO, whose rate is 20 bits at its 10th byte.
std::optional<AudioHeader> readFlac (const Bytes& bytes, juce::int64 start)
{
    if (! bytes.is (start, "fLaC"))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::flac;
    if (const auto bits = bytes.unsignedAt (start + 18, 3, true))
        header.sampleRate = (double) (*bits >> 4);
    return header;
}

// An Ogg stream: of Vorbis, the first page's packet is the identification header: "\x01vorbis",
// a version, the channels and the rate (little-endian). Opus always decodes at 48 kHz.
std::optional<AudioHeader> readOgg (const Bytes& bytes)
{
    if (! bytes.is (0, "OggS"))
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::ogg;
    const auto segments = bytes.unsignedAt (26, 1, false).value_or (0);
    const auto packet = 27 + (juce::int64) segments;
    if (bytes.is (packet, "\x01vorbis"))
        if (const auto rate = bytes.unsignedAt (packet + 12, 4, false))
            header.sampleRate = (double) *rate;
    return header;
}

// HTK has no mark to know it by: only when libsndfile took the file for one. Its header counts
// the samples, then gives the sample period in units of 100 ns.
std::optional<AudioHeader> readHtk (const Bytes& bytes)
{
    const auto period = bytes.unsignedAt (4, 4, true);
    if (! period.has_value())
        return {};

    AudioHeader header;
    header.container = AudioHeader::Container::htk;
    header.sampleRate = *period > 0 ? 1.0e7 / (double) *period : HUGE_VAL;
    header.givesSamplePeriod = true;
    return header;
}
} // namespace

std::optional<AudioHeader> AudioHeader::read (int descriptor, int libsndfileFormat)
{
    const Bytes bytes (descriptor);
    if ((libsndfileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_HTK)
        return readHtk (bytes);

    for (const auto reader : { readWav, readW64, readAiff, readAu, readCaf, readPaf, readVoc, readNist, readIrcam, readAvr, readMpc2000,
                               readSvx, readPvf, readSds, readMat4, readMat5, readOgg })
        if (auto header = reader (bytes))
            return header;

    // An ID3 tag before a FLAC stream: "ID3", version, flags, and its size in 7-bit bytes.
    juce::int64 start = 0;
    unsigned char id3[10] {};
    if (bytes.read (0, id3, sizeof (id3)) && std::memcmp (id3, "ID3", 3) == 0)
        start = 10 + ((id3[6] & 0x7F) << 21 | (id3[7] & 0x7F) << 14 | (id3[8] & 0x7F) << 7 | (id3[9] & 0x7F));
    return readFlac (bytes, start);
}
