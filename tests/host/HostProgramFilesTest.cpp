// The host program meets whatever files users have: recordings with extra chunks, broken
// downloads, files of other formats, pipes and devices, outputs that are really inputs. Each case
// is a tiny file written here. A refusal ends with exit status 2 and one line naming the file and
// the reason, and leaves the folder exactly as it was; an odd but readable file renders exactly
// the samples it holds; an interrupted render leaves nothing behind.
#include "CraftedWav.h"
#include "ProgramProcess.h"

#include "processor/BrenvikWobbletonAudioProcessor.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace wav = wobbleton::test::wav;
using wobbleton::test::ProgramProcess;
using wobbleton::test::ProgramResult;

const std::string program { WOBBLETON_HOST_PROGRAM };
constexpr const char* errorPrefix = "brenvik-wobbleton: error: ";

class HostProgramFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wobbleton-files-" + juce::Uuid().toString());
        ASSERT_TRUE (folder_.createDirectory());
        put ("in.wav", wav::pcm16File (2, 48000, { 100, -100, 2000, -2000, 300, -300, 4000, -4000 }));
    }

    void TearDown() override { folder_.deleteRecursively(); }

    std::string path (const juce::String& name) const { return folder_.getChildFile (name).getFullPathName().toStdString(); }

    // Written in place (the framework's replaceWithData goes through a longer temporary name,
    // which a name of 255 bytes leaves no room for).
    void put (const juce::String& name, const wav::Bytes& bytes) const
    {
        juce::FileOutputStream out (folder_.getChildFile (name));
        ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
        ASSERT_TRUE (out.write (bytes.data(), bytes.size()));
    }

    wav::Bytes load (const juce::String& name) const
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (folder_.getChildFile (name).loadFileAsData (block));
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }

    // "@name" stands for that file in the test's folder ("@name/" keeps the slash).
    std::vector<std::string> resolve (const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> resolved;
        for (const auto& argument : arguments)
            resolved.push_back (argument.rfind ('@', 0) == 0 ? path (argument.substr (1)) + (argument.back() == '/' ? "/" : "") : argument);
        return resolved;
    }

    // Every entry with its kind, size, inode and modification time: a file created, removed,
    // replaced or written to shows.
    std::vector<std::string> snapshot() const
    {
        std::vector<std::string> entries;
        for (const auto& entry : juce::RangedDirectoryIterator (folder_, false, "*", juce::File::findFilesAndDirectories))
        {
            struct stat status {};
            const auto name = entry.getFile().getRelativePathFrom (folder_).toStdString();
            ::lstat (entry.getFile().getFullPathName().toRawUTF8(), &status);
            entries.push_back (name + " mode " + std::to_string (status.st_mode) + " size " + std::to_string (status.st_size) + " inode "
                               + std::to_string (status.st_ino) + " time " + std::to_string (status.st_mtim.tv_sec) + "."
                               + std::to_string (status.st_mtim.tv_nsec));
        }
        std::sort (entries.begin(), entries.end());
        return entries;
    }

    struct Audio
    {
        int channels = 0;
        int sampleRate = 0;
        int format = 0;
        std::vector<float> interleaved;
        std::string log; // libsndfile's account of the header
    };

    static std::optional<Audio> readAudio (const std::string& file)
    {
        SF_INFO info {};
        auto* handle = sf_open (file.c_str(), SFM_READ, &info);
        if (handle == nullptr)
            return {};
        Audio audio { info.channels, info.samplerate, info.format, std::vector<float> ((size_t) (info.frames * info.channels)), {} };
        audio.interleaved.resize ((size_t) sf_readf_float (handle, audio.interleaved.data(), info.frames) * (size_t) info.channels);
        char log[8192] {};
        sf_command (handle, SFC_GET_LOG_INFO, log, sizeof (log));
        audio.log = log;
        sf_close (handle);
        return audio;
    }

    static bool writeWithLibsndfile (const std::string& file, int format, int channels, int sampleRate, const std::vector<float>& interleaved)
    {
        SF_INFO info {};
        info.format = format;
        info.channels = channels;
        info.samplerate = sampleRate;
        auto* handle = sf_open (file.c_str(), SFM_WRITE, &info);
        if (handle == nullptr)
            return false;
        const auto frames = (sf_count_t) interleaved.size() / channels;
        const auto written = sf_writef_float (handle, interleaved.data(), frames);
        return sf_close (handle) == 0 && written == frames;
    }

    juce::File folder_;
};

bool isOneLine (const std::string& text)
{
    const auto end = text.find_last_not_of ("\r\n");
    return end != std::string::npos && text.find_first_of ("\r\n") > end;
}

//==============================================================================
struct Refusal
{
    const char* name;
    std::function<void (const HostProgramFiles&)> prepare;
    std::vector<std::string> arguments;
    const char* reason;
    std::string namedFile; // "@name" or an absolute path the message must name
};

std::ostream& operator<< (std::ostream& stream, const Refusal& refusal) { return stream << refusal.name; }

class HostProgramRefuses : public HostProgramFiles, public ::testing::WithParamInterface<Refusal>
{
public:
    using HostProgramFiles::load;
    using HostProgramFiles::path;
    using HostProgramFiles::put;
    using HostProgramFiles::writeWithLibsndfile;
};

wav::Bytes withFormat (const wav::Format& format, const wav::Bytes& samples = wav::pcm16 ({ 1, 2, 3, 4 }))
{
    return wav::riff ({ wav::fmt (format), wav::chunk ("data", samples) });
}

auto inputFile (const char* name, wav::Bytes bytes)
{
    return [name = juce::String (name), bytes = std::move (bytes)] (const HostProgramFiles& test)
    {
        static_cast<const HostProgramRefuses&> (test).put (name, bytes);
    };
}

auto symbolicLink (const char* target, const char* name)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        ASSERT_EQ (::symlink (target, self.path (name).c_str()), 0);
    };
}

auto hardLink (const char* existing, const char* name)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        ASSERT_EQ (::link (self.path (existing).c_str(), self.path (name).c_str()), 0);
    };
}

auto fifo (const char* name)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        ASSERT_EQ (::mkfifo (self.path (name).c_str(), 0600), 0);
    };
}

// A file of that many bytes, all a hole: large at no cost.
auto sparseFile (const char* name, off_t size)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        self.put (name, "<");
        ASSERT_EQ (::truncate (self.path (name).c_str(), size), 0);
    };
}

// A file libsndfile writes, of that many frames of a steady tone, cut to a fraction of its bytes.
auto cutAudioFile (const char* name, int format, int frames, double keptFraction, int channels = 2)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        std::vector<float> samples;
        for (int i = 0; i < channels * frames; ++i)
            samples.push_back (0.25f * std::sin ((float) (i / channels) * 0.05f));
        ASSERT_TRUE (self.writeWithLibsndfile (self.path (name), format, channels, 44100, samples));
        ASSERT_EQ (::truncate (self.path (name).c_str(), (off_t) ((double) juce::File (self.path (name)).getSize() * keptFraction)), 0);
    };
}

auto nothing()
{
    return [] (const HostProgramFiles&) {};
}

auto emptyFile (const char* name)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        ASSERT_TRUE (juce::File (self.path (name)).create());
    };
}

auto readOnlyFile (const char* name, mode_t mode)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        self.put (name, "an earlier take");
        ASSERT_EQ (::chmod (self.path (name).c_str(), mode), 0);
    };
}

auto folder (const char* name)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        ASSERT_EQ (::mkdir (self.path (name).c_str(), 0755), 0);
    };
}

// The plug-in's own documents, as its writers make them, to be broken or misused.
std::string hostStateText()
{
    return BrenvikWobbletonAudioProcessor().buildStateXml (false).toString().toStdString();
}

std::string presetText()
{
    return BrenvikWobbletonAudioProcessor().buildStateXml (true).toString().toStdString();
}

// A text in the framework's binary envelope, as --save-state writes a state.
wav::Bytes stateChunk (const std::string& text)
{
    return wav::u32 (0x21324356) + wav::u32 ((std::uint32_t) text.size() + 1) + text + '\0';
}

std::string replaced (std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find (from);
    return at == std::string::npos ? text : text.replace (at, from.size(), to);
}

// Without a byte-order mark and without a declaration there is nothing to tell UTF-16 by.
std::string utf16WithoutByteOrderMark (const std::string& ascii)
{
    std::string bytes;
    for (auto c : ascii.substr (ascii.find ("?>") + 2))
        bytes += std::string { c, '\0' };
    return bytes;
}

std::string deeplyNested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<tavlenPatch>";
    for (int i = 0; i < depth; ++i)
        text += "</tavlenPatch>";
    return text;
}

// Built when the case runs: the processor needs the framework, which the test runner starts.
auto stateFile (const char* name, std::function<wav::Bytes()> bytes)
{
    return [name = juce::String (name), bytes] (const HostProgramFiles& test)
    {
        static_cast<const HostProgramRefuses&> (test).put (name, bytes());
    };
}

// The bytes of a number as a header stores it.
wav::Bytes bigEndian32 (std::uint32_t value)
{
    auto bytes = wav::u32 (value);
    return { bytes.rbegin(), bytes.rend() };
}

wav::Bytes bigEndianDouble (double value)
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    wav::Bytes bytes;
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes += (char) (bits >> shift);
    return bytes;
}

// AIFF's 80-bit extended-precision number: 44100, 0 and 3 GHz; any other finite number or
// infinity (sign, 15-bit exponent, 64-bit mantissa with its integer bit).
wav::Bytes bigEndianExtended (double value)
{
    if (std::isinf (value))
        return { "\x7f\xff\x80\0\0\0\0\0\0\0", 10 };
    int exponent = 0;
    const auto mantissa = (std::uint64_t) std::ldexp (std::frexp (value, &exponent), 64);
    wav::Bytes bytes { (char) ((exponent + 16382) >> 8), (char) (exponent + 16382) };
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes += (char) (mantissa >> shift);
    return bytes;
}

const wav::Bytes extended44100 ("\x40\x0e\xac\x44\0\0\0\0\0\0", 10);
const wav::Bytes extendedZero (10, '\0');
const wav::Bytes extended3GHz ("\x40\x1e\xb2\xd0\x5e\0\0\0\0\0", 10);

// Where the Ogg page after the one that begins at page begins: past its 27-byte header, its table
// of segment lengths and its segments.
size_t oggPageAfter (const wav::Bytes& bytes, size_t page)
{
    const auto segments = (unsigned char) bytes[page + 26];
    auto next = page + 27 + segments;
    for (size_t i = 0; i < segments && page + 27 + i < bytes.size(); ++i)
        next += (unsigned char) bytes[page + 27 + i];
    return next;
}

// Ogg pages carry a checksum of their bytes, which a changed header must get anew.
void mendOggChecksums (wav::Bytes& bytes)
{
    for (size_t page = 0; page + 27 <= bytes.size() && bytes.compare (page, 4, "OggS") == 0;)
    {
        const auto length = oggPageAfter (bytes, page) - page;
        bytes.replace (page + 22, 4, 4, '\0');
        std::uint32_t crc = 0;
        for (size_t i = page; i < page + length && i < bytes.size(); ++i)
        {
            crc ^= (std::uint32_t) (unsigned char) bytes[i] << 24;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
        }
        bytes.replace (page + 22, 4, wav::u32 (crc));
        page += length;
    }
}

// An MPEG audio frame whose header begins there (Layer I to III of MPEG 1, 2 and 2.5): its bytes
// and the samples it decodes to.
struct MpegFrame
{
    size_t bytes;
    int samples;
};

std::optional<MpegFrame> mpegFrameAt (const wav::Bytes& stream, size_t at)
{
    if (at + 4 > stream.size())
        return {};
    const auto* header = reinterpret_cast<const unsigned char*> (stream.data() + at);
    const auto version = (header[1] >> 3) & 3, layer = 4 - ((header[1] >> 1) & 3), bitRateIndex = header[2] >> 4, rateIndex = (header[2] >> 2) & 3;
    if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0 || version == 1 || layer == 4 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return {};

    static constexpr int mpeg1BitRates[3][15] { { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 },
                                                { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 },
                                                { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 } };
    static constexpr int mpeg2BitRates[2][15] { { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 },
                                                { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 } };
    static constexpr int mpeg1Rates[3] { 44100, 48000, 32000 };
    const auto mpeg1 = version == 3;
    const auto bitRate = 1000 * (mpeg1 ? mpeg1BitRates[layer - 1][bitRateIndex] : mpeg2BitRates[layer == 1 ? 0 : 1][bitRateIndex]);
    const auto rate = mpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const auto padding = (header[2] >> 1) & 1;
    if (layer == 1)
        return MpegFrame { (size_t) (12 * bitRate / rate + padding) * 4, 384 };
    const auto samples = layer == 3 && ! mpeg1 ? 576 : 1152;
    return MpegFrame { (size_t) (samples / 8 * bitRate / rate + padding), samples };
}

// The samples of every frame of the stream, from its first byte to its end.
int mpegSamplesIn (const wav::Bytes& stream)
{
    int samples = 0;
    for (size_t at = 0; const auto frame = mpegFrameAt (stream, at); at += frame->bytes)
        samples += frame->samples;
    return samples;
}

// MPEG-1 Layer II, stereo at 44.1 kHz and 192 kbit/s: frames of 626 bytes and, as the standard
// spreads the remainder, of 627; silent (no subband gets bits). Nothing states its length.
wav::Bytes silentLayer2Stream (int frames)
{
    wav::Bytes stream;
    int remainder = 0;
    for (int i = 0; i < frames; ++i)
    {
        remainder += 144 * 192000 % 44100;
        const auto padded = remainder >= 44100;
        remainder -= padded ? 44100 : 0;
        stream += wav::Bytes ("\xff\xfd", 2) + (char) (0xA0 | (padded ? 2 : 0)) + '\0' + wav::Bytes (padded ? 623 : 622, '\0');
    }
    return stream;
}

// MPEG audio in a WAV file: MPEGLAYER3WAVEFORMAT (tag 0x55) or MPEG1WAVEFORMAT (tag 0x50), each
// with the common fields and then its own.
wav::Bytes mpegInWav (std::uint16_t tag, const wav::Bytes& stream, std::optional<std::uint32_t> declaredBytes = {}, std::optional<std::uint32_t> factFrames = {})
{
    const auto common = wav::u16 (tag) + wav::u16 (2) + wav::u32 (tag == 0x55 ? 48000 : 44100) + wav::u32 (tag == 0x55 ? 16000 : 24000) + wav::u16 (1) + wav::u16 (0);
    const auto format = tag == 0x55 ? wav::u16 (12) + wav::u16 (1) + wav::u32 (2) + wav::u16 (417) + wav::u16 (1) + wav::u16 (1393)
                                    : wav::u16 (22) + wav::u16 (2) + wav::u32 (192000) + wav::u16 (1) + wav::u16 (0) + wav::u16 (1) + wav::u16 (0) + wav::u32 (0) + wav::u32 (0);
    std::vector<wav::Bytes> chunks { wav::chunk ("fmt ", common + format) };
    if (factFrames.has_value())
        chunks.push_back (wav::chunk ("fact", wav::u32 (*factFrames)));
    chunks.push_back (wav::chunk ("data", stream, declaredBytes));
    return wav::riff (chunks);
}

// Where the Ogg page that holds the byte at begins.
size_t oggPageHolding (const wav::Bytes& bytes, size_t at)
{
    size_t page = 0;
    for (size_t next = 0; next <= at && bytes.compare (next, 4, "OggS") == 0; next = oggPageAfter (bytes, next))
        page = next;
    return page;
}

// A file libsndfile writes, of that many frames of a steady tone, with one byte flipped in the body
// of its second Ogg page (its comment header).
auto oggWithADamagedHeaderPage (const char* name)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        ASSERT_TRUE (self.writeWithLibsndfile (self.path (name), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, std::vector<float> (20000, 0.25f)));
        auto bytes = self.load (name);
        const auto second = oggPageAfter (bytes, 0);
        ASSERT_EQ (bytes.compare (second, 4, "OggS"), 0);
        bytes[second + 27 + (unsigned char) bytes[second + 26] + 10] ^= 0x20;
        self.put (name, bytes);
    };
}

// A mono file libsndfile writes at the rate given, whose header's first bytes that state it are
// then overwritten with a rate of the test's choice (as the header stores either).
auto withStatedRate (const char* name, int format, int writtenRate, wav::Bytes written, wav::Bytes stated)
{
    return [=] (const HostProgramFiles& test)
    {
        const auto& self = static_cast<const HostProgramRefuses&> (test);
        ASSERT_TRUE (self.writeWithLibsndfile (self.path (name), format, 1, writtenRate, std::vector<float> (2000, 0.25f)));
        auto bytes = self.load (name);
        const auto at = bytes.find (written);
        ASSERT_NE (at, wav::Bytes::npos) << "the written rate is not where the header keeps it";
        bytes.replace (at, written.size(), stated);
        if (bytes.compare (0, 4, "OggS") == 0)
            mendOggChecksums (bytes);
        self.put (name, bytes);
    };
}
} // namespace

TEST_P (HostProgramRefuses, WithStatus2AndOneLineNamingTheFileAndLeavesTheFolderAsItWas)
{
    GetParam().prepare (*this);
    const auto before = snapshot();

    const auto result = ProgramProcess::run (program, resolve (GetParam().arguments), false, 20000);

    ASSERT_FALSE (result.timedOut) << "it must not hang";
    EXPECT_EQ (result.exitCode, 2) << result.output;
    EXPECT_EQ (result.output.rfind (errorPrefix, 0), 0u) << result.output;
    EXPECT_NE (result.output.find (GetParam().reason), std::string::npos) << result.output;
    EXPECT_NE (result.output.find ("'" + resolve ({ GetParam().namedFile })[0] + "'"), std::string::npos) << result.output;
    EXPECT_TRUE (isOneLine (result.output)) << result.output;
    EXPECT_EQ (snapshot(), before) << "nothing may be created, changed or left behind";
}

INSTANTIATE_TEST_SUITE_P (HostileInputs, HostProgramRefuses, ::testing::Values (
    Refusal { "no_channels", inputFile ("x.wav", withFormat ({ 1, 0, 48000, 16, 2 })), { "@x.wav", "@out.wav" }, "Channel count is zero", "@x.wav" },
    Refusal { "three_channels", inputFile ("x.wav", withFormat ({ 1, 3, 48000, 16, {} }, wav::pcm16 ({ 1, 2, 3 }))), { "@x.wav", "@out.wav" }, "has 3 channels; the effect takes 1 or 2", "@x.wav" },
    // The framework's WAV reader turned this file's channel mask into channel types outside their
    // enumeration (undefined behaviour under the sanitizers); it is refused like any 3+ channels.
    Refusal { "two_hundred_channels_without_a_channel_mask", inputFile ("x.wav", wav::riff ({ wav::extensibleFmt (200, 16, 0), wav::chunk ("data", std::string (1600, '\0')) })),
              { "@x.wav", "@out.wav" }, "has 200 channels; the effect takes 1 or 2", "@x.wav" },
    Refusal { "sample_rate_0", inputFile ("x.wav", withFormat ({ 1, 1, 0, 16, {} })), { "@x.wav", "@out.wav" }, "has an unusable sample rate of 0 Hz", "@x.wav" },
    Refusal { "sample_rate_2_to_the_31", inputFile ("x.wav", withFormat ({ 1, 1, 0x80000000u, 16, {} })), { "@x.wav", "@out.wav" }, "has an unusable sample rate of 2147483648 Hz", "@x.wav" },
    Refusal { "sample_rate_4000", inputFile ("x.wav", withFormat ({ 1, 1, 4000, 16, {} })), { "@x.wav", "@out.wav" }, "has an unusable sample rate of 4000 Hz", "@x.wav" },
    Refusal { "bits_per_sample_0", inputFile ("x.wav", withFormat ({ 1, 1, 48000, 0, 2 })), { "@x.wav", "@out.wav" }, "unimplemented format", "@x.wav" },
    Refusal { "adpcm_without_its_header", inputFile ("x.wav", withFormat ({ 2, 1, 48000, 4, {} })), { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    Refusal { "no_data_chunk", inputFile ("x.wav", wav::riff ({ wav::fmt ({}) })), { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    Refusal { "header_cut_short", inputFile ("x.wav", wav::pcm16File (1, 48000, { 1, 2 }).substr (0, 30)), { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    Refusal { "huge_bext_before_data", inputFile ("x.wav", wav::riff ({ wav::fmt ({}), wav::chunk ("bext", std::string (16, '\0'), 0xFFFFFFF0u), wav::chunk ("data", wav::pcm16 ({ 1 })) })),
              { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    Refusal { "huge_smpl_before_data", inputFile ("x.wav", wav::riff ({ wav::fmt ({}), wav::chunk ("smpl", std::string (36, '\0'), 0x7FFFFFF0u), wav::chunk ("data", wav::pcm16 ({ 1 })) })),
              { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    // Not a render of silence: no sample could be read from these.
    Refusal { "ogg_vorbis_cut_to_80_percent", cutAudioFile ("cut.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 0.8), { "@cut.ogg", "@out.wav" },
              "holds no sample that could be read", "@cut.ogg" },
    Refusal { "ogg_vorbis_cut_inside_its_headers", cutAudioFile ("cut.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 0.05), { "@cut.ogg", "@out.wav" },
              "is an Ogg stream cut short, which libsndfile cannot open (Supported file format but file is malformed)", "@cut.ogg" },
    Refusal { "wav_without_samples", inputFile ("x.wav", wav::riff ({ wav::fmt ({}), wav::chunk ("data", "") })), { "@x.wav", "@out.wav" },
              "holds no sample that could be read", "@x.wav" },
    // DWVW codes samples in words of varying widths: nothing tells where the last whole one ends.
    Refusal { "dwvw_aiff_cut_short", cutAudioFile ("cut.aifc", SF_FORMAT_AIFF | SF_FORMAT_DWVW_16, 20000, 0.5, 1), { "@cut.aifc", "@out.wav" },
              "ends after 11886 of the 23844 bytes its header gives its samples, and samples coded in DWVW cannot be read as far as a cut", "@cut.aifc" },
    // mpg123, libsndfile's MPEG decoder, notes on stderr each frame it cannot decode; libsndfile
    // then says the file does not exist.
    Refusal { "mpeg_frame_header_followed_by_zeros", inputFile ("x.mp3", wav::Bytes ("\xff\xfb\x90\x64", 4) + wav::Bytes (4000, '\0')), { "@x.mp3", "@out.wav" },
              "begins as MPEG audio, but no MPEG audio could be decoded from it", "@x.mp3" },
    // A NIST header is text meant as ASCII; malformed UTF-8 in it (an overlong zero, a lead byte
    // before plain letters) made the framework's string copy write past its allocation. The lines
    // after it are still read: the rate it states is what is refused.
    Refusal { "nist_header_holding_malformed_utf8",
              inputFile ("x.nist", wav::Bytes ("NIST_1A\n   1024\ncomment -s6 \xc0\x80\xf0" "AIF\nsample_rate -i 4000\nend_head\n") + wav::Bytes (1100, '\0')),
              { "@x.nist", "@out.wav" }, "has an unusable sample rate of 4000 Hz", "@x.nist" },
    Refusal { "wav_cut_before_its_first_sample", inputFile ("x.wav", wav::riff ({ wav::fmt ({}), wav::chunk ("data", "", 2000) })), { "@x.wav", "@out.wav" },
              "holds no sample that could be read, though its header says 1000", "@x.wav" },
    // libsndfile would read this LIST part for ever (its size is negative as a signed number).
    Refusal { "wav_with_a_list_part_of_negative_size",
              inputFile ("x.wav", wav::riff ({ wav::fmt ({}), wav::chunk ("LIST", "adtl" + wav::chunk ("labx", wav::Bytes (8, '\0'), 0xfffffff8u)),
                                               wav::chunk ("data", wav::pcm16 ({ 0, 1, 2, 3 })) })), { "@x.wav", "@out.wav" },
              "is damaged: a part of its LIST chunk states a size of 4294967288 bytes, which libsndfile would never finish reading", "@x.wav" },
    Refusal { "input_is_a_fifo", fifo ("pipe.wav"), { "@pipe.wav", "@out.wav" }, "it is a FIFO, not a regular file", "@pipe.wav" },
    Refusal { "input_is_a_device", nothing(), { "/dev/zero", "@out.wav" }, "it is a device, not a regular file", "/dev/zero" },
    Refusal { "state_file_is_a_fifo", fifo ("pipe.state"), { "--state", "@pipe.state", "@in.wav", "@out.wav" }, "cannot read the state file", "@pipe.state" },
    // One limit and one wording with the editor's preset reader.
    Refusal { "state_file_of_9_mb", sparseFile ("big.state", 9 << 20), { "--state", "@big.state", "@in.wav", "@out.wav" }, "it is larger than 8 MB, the limit for a state or preset document", "@big.state" },
    Refusal { "preset_file_of_9_mb", sparseFile ("big.twbnp", 9 << 20), { "--preset", "@big.twbnp", "@in.wav", "@out.wav" }, "it is larger than 8 MB, the limit for a state or preset document", "@big.twbnp" },
    Refusal { "preset_file_is_a_device", nothing(), { "--preset", "/dev/zero", "@in.wav", "@out.wav" }, "it is a device", "/dev/zero" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// What libsndfile refuses in words that do not say why ("No 'data' chunk marker", "SF_INFO struct
// incomplete", "Unspecified internal error", "Malformed 'fmt ' chunk") is named for what it is.
INSTANTIATE_TEST_SUITE_P (FilesLibsndfileCannotRead, HostProgramRefuses, ::testing::Values (
    Refusal { "wav_with_its_format_after_its_data", inputFile ("x.wav", wav::riff ({ wav::chunk ("data", wav::pcm16 ({ 1, 2 })), wav::fmt ({}) })),
              { "@x.wav", "@out.wav" }, "is a WAV file whose 'data' chunk comes before its 'fmt ' chunk, which libsndfile cannot read", "@x.wav" },
    Refusal { "wav_with_two_data_chunks", inputFile ("x.wav", wav::riff ({ wav::fmt ({}), wav::chunk ("data", wav::pcm16 ({ 1, 2 })), wav::chunk ("data", wav::pcm16 ({ 3, 4 })) })),
              { "@x.wav", "@out.wav" }, "is a WAV file with a second 'data' chunk (at byte 48), which libsndfile cannot read", "@x.wav" },
    Refusal { "rf64_without_a_ds64_chunk",
              inputFile ("x.wav", "RF64" + wav::u32 (0xFFFFFFFFu) + "WAVE" + wav::fmt ({}) + wav::chunk ("data", wav::pcm16 ({ 1, 2 }), 0xFFFFFFFFu)),
              { "@x.wav", "@out.wav" }, "is an RF64 file without the 'ds64' chunk that gives the size of its 'data' chunk", "@x.wav" },
    Refusal { "wav_with_mpeg_layer_2", inputFile ("x.wav", mpegInWav (0x50, silentLayer2Stream (4))), { "@x.wav", "@out.wav" },
              "holds MPEG Layer II audio (format tag 0x50), which is read in a WAV file only as MPEG Layer III (format tag 0x55)", "@x.wav" },
    // libogg leaves out a page that fails its checksum: here one of the headers the stream needs.
    Refusal { "ogg_vorbis_with_a_damaged_header_page", oggWithADamagedHeaderPage ("x.ogg"), { "@x.ogg", "@out.wav" },
              "is damaged: its Ogg page at byte 58 fails its checksum, and libsndfile cannot open the stream", "@x.ogg" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P (OutputsThatAreInputsOrNotFiles, HostProgramRefuses, ::testing::Values (
    Refusal { "output_is_the_input", nothing(), { "@in.wav", "@in.wav" }, "it is the same file as the input", "@in.wav" },
    Refusal { "output_is_the_input_through_a_symlink", symbolicLink ("in.wav", "link.wav"), { "@in.wav", "@link.wav" }, "it is the same file as the input", "@link.wav" },
    Refusal { "output_is_the_input_through_a_linked_folder", symbolicLink (".", "here"), { "@in.wav", "@here/in.wav" }, "it is the same file as the input", "@here/in.wav" },
    Refusal { "output_is_a_hard_link_to_the_input", hardLink ("in.wav", "same.wav"), { "@in.wav", "@same.wav" }, "it is the same file as the input", "@same.wav" },
    Refusal { "save_state_onto_the_input", nothing(), { "--save-state", "@in.wav", "@in.wav", "@out.wav" }, "refusing to write the state output", "@in.wav" },
    Refusal { "save_preset_onto_the_input", nothing(), { "--save-preset", "@in.wav", "@in.wav", "@out.wav" }, "refusing to write the preset output", "@in.wav" },
    Refusal { "save_state_onto_the_output", nothing(), { "--save-state", "@out.wav", "@in.wav", "@out.wav" }, "it is the same file as the output", "@out.wav" },
    Refusal { "save_preset_onto_the_state_output_through_a_linked_folder", symbolicLink (".", "here"), { "--save-state", "@s.state", "--save-preset", "@here/s.state", "@in.wav", "@out.wav" },
              "it is the same file as the state output", "@here/s.state" },
    Refusal { "output_onto_the_state_file", inputFile ("s.state", "<x/>"), { "--state", "@s.state", "@in.wav", "@s.state" }, "it is the same file as the state file", "@s.state" },
    Refusal { "save_preset_onto_the_preset_file", inputFile ("p.twbnp", "<x/>"), { "--preset", "@p.twbnp", "--save-preset", "@p.twbnp", "@in.wav", "@out.wav" },
              "it is the same file as the preset file", "@p.twbnp" },
    Refusal { "output_is_a_device", nothing(), { "@in.wav", "/dev/null" }, "it is a device, not a regular file", "/dev/null" },
    Refusal { "state_output_is_a_device", nothing(), { "--save-state", "/dev/null", "@in.wav", "@out.wav" }, "it is a device", "/dev/null" },
    Refusal { "output_is_a_fifo", fifo ("pipe.wav"), { "@in.wav", "@pipe.wav" }, "it is a FIFO, not a regular file", "@pipe.wav" },
    Refusal { "output_is_a_broken_symlink", symbolicLink ("gone.wav", "dangling.wav"), { "@in.wav", "@dangling.wav" }, "symbolic link to a file that does not exist", "@dangling.wav" },
    Refusal { "state_output_folder_missing", nothing(), { "--save-state", "@missing/s.state", "@in.wav", "@out.wav" }, "its folder does not exist", "@missing/s.state" },
    // The file system takes names of at most 255 bytes.
    Refusal { "output_name_of_256_bytes", nothing(), { "@in.wav", "@" + std::string (252, 'a') + ".wav" },
              "its name is 256 bytes long; the file system takes at most 255", "@" + std::string (252, 'a') + ".wav" },
    Refusal { "preset_output_name_of_300_bytes", nothing(), { "--save-preset", "@" + std::string (294, 'p') + ".twbnp", "@in.wav", "@out.wav" },
              "its name is 300 bytes long; the file system takes at most 255", "@" + std::string (294, 'p') + ".twbnp" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// A state or preset that would load nothing, or the wrong thing, is refused before anything is
// rendered, instead of a render with the default settings.
INSTANTIATE_TEST_SUITE_P (DocumentsThatCannotBeApplied, HostProgramRefuses, ::testing::Values (
    Refusal { "state_of_garbage", inputFile ("s.state", "\x01\x02 garbage"), { "--state", "@s.state", "@in.wav", "@out.wav" }, "is not a host state of this format: not a state chunk", "@s.state" },
    Refusal { "state_empty", emptyFile ("s.state"), { "--state", "@s.state", "@in.wav", "@out.wav" }, "is not a host state of this format: not a state chunk", "@s.state" },
    Refusal { "state_cut_short", stateFile ("s.state", [] { return stateChunk (hostStateText()).substr (0, 2000); }), { "--state", "@s.state", "@in.wav", "@out.wav" },
              "is not a host state of this format: not well-formed XML", "@s.state" },
    Refusal { "state_given_a_preset_file", stateFile ("p.twbnp", [] { return presetText(); }), { "--state", "@p.twbnp", "@in.wav", "@out.wav" }, "is not a host state of this format: it is a preset file; --preset takes it", "@p.twbnp" },
    Refusal { "state_holding_a_preset", stateFile ("s.state", [] { return stateChunk (presetText()); }), { "--state", "@s.state", "@in.wav", "@out.wav" },
              "is not a host state of this format: it is a preset, not a host state", "@s.state" },
    Refusal { "state_of_another_product", stateFile ("s.state", [] { return stateChunk (replaced (hostStateText(), BrenvikWobbletonAudioProcessor::productIdentifier().toStdString(), "com.example.other")); }),
              { "--state", "@s.state", "@in.wav", "@out.wav" }, "it belongs to another product ('com.example.other')", "@s.state" },
    Refusal { "state_of_another_xml_vocabulary", stateFile ("s.state", [] { return stateChunk ("<session><track/></session>"); }), { "--state", "@s.state", "@in.wav", "@out.wav" },
              "it is not a document of this plug-in (its root element is <session>)", "@s.state" },
    Refusal { "state_in_utf16_without_a_byte_order_mark", stateFile ("s.state", [] { return stateChunk (utf16WithoutByteOrderMark (hostStateText())); }),
              { "--state", "@s.state", "@in.wav", "@out.wav" }, "is not a host state of this format: not well-formed XML", "@s.state" },
    Refusal { "state_nested_1000_deep", stateFile ("s.state", [] { return stateChunk (deeplyNested (1000)); }), { "--state", "@s.state", "@in.wav", "@out.wav" },
              "the elements are nested more than 256 deep", "@s.state" },
    Refusal { "state_without_settings", stateFile ("s.state", [] { return stateChunk ("<tavlenPatch><Properties deviceProductID=\"" + BrenvikWobbletonAudioProcessor::productIdentifier().toStdString() + "\"/></tavlenPatch>"); }),
              { "--state", "@s.state", "@in.wav", "@out.wav" }, "it holds no settings", "@s.state" },
    Refusal { "preset_given_a_host_state", stateFile ("s.xml", [] { return hostStateText(); }), { "--preset", "@s.xml", "@in.wav", "@out.wav" },
              "is not a preset of this format: it is a host state, not a preset", "@s.xml" },
    Refusal { "preset_given_a_state_chunk", stateFile ("s.state", [] { return stateChunk (hostStateText()); }), { "--preset", "@s.state", "@in.wav", "@out.wav" },
              "is not a preset of this format: it is a host state, as --save-state writes it; --state takes it", "@s.state" },
    Refusal { "preset_empty", emptyFile ("p.twbnp"), { "--preset", "@p.twbnp", "@in.wav", "@out.wav" }, "is not a preset of this format: the document is empty", "@p.twbnp" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// An existing output the user could not write is not replaced, as cp and rm refuse it; a path
// ending in a slash names a folder and is not written as a file.
// A rate outside 8 to 768 kHz is refused with the rate the header states, in every format that
// states one: also 0 Hz and 2^31 Hz or more, which libsndfile mends (AIFF's 0 Hz reads as 1 Hz,
// HTK's sample period of 0 as 16 kHz) or refuses in words of its own ("SF_INFO struct incomplete").
INSTANTIATE_TEST_SUITE_P (UnusableSampleRates, HostProgramRefuses, ::testing::Values (
    Refusal { "wav_format_after_5000_bytes_of_junk_at_0_hz",
              inputFile ("x.wav", wav::riff ({ wav::chunk ("JUNK", wav::Bytes (5000, '\0')), wav::fmt ({ 1, 1, 0, 16, {} }), wav::chunk ("data", wav::pcm16 ({ 1, 2 })) })),
              { "@x.wav", "@out.wav" }, "has an unusable sample rate of 0 Hz", "@x.wav" },
    Refusal { "wav_format_after_5000_bytes_of_junk_at_2_to_the_31_hz",
              inputFile ("x.wav", wav::riff ({ wav::chunk ("JUNK", wav::Bytes (5000, '\0')), wav::fmt ({ 1, 1, 0x80000000u, 16, {} }), wav::chunk ("data", wav::pcm16 ({ 1, 2 })) })),
              { "@x.wav", "@out.wav" }, "has an unusable sample rate of 2147483648 Hz", "@x.wav" },
    Refusal { "aiff_at_0_hz", withStatedRate ("x.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, extended44100, extendedZero), { "@x.aiff", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.aiff" },
    Refusal { "aiff_at_3_ghz", withStatedRate ("x.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, extended44100, extended3GHz), { "@x.aiff", "@out.wav" },
              "has an unusable sample rate of 3000000000 Hz", "@x.aiff" },
    Refusal { "aifc_at_0_hz", withStatedRate ("x.aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 44100, extended44100, extendedZero), { "@x.aifc", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.aifc" },
    Refusal { "w64_at_0_hz", withStatedRate ("x.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 44100, wav::u32 (44100), wav::u32 (0)), { "@x.w64", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.w64" },
    Refusal { "w64_at_3_ghz", withStatedRate ("x.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 44100, wav::u32 (44100), wav::u32 (3000000000u)), { "@x.w64", "@out.wav" },
              "has an unusable sample rate of 3000000000 Hz", "@x.w64" },
    Refusal { "au_at_0_hz", withStatedRate ("x.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 44100, bigEndian32 (44100), bigEndian32 (0)), { "@x.au", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.au" },
    Refusal { "au_at_3_ghz", withStatedRate ("x.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 44100, bigEndian32 (44100), bigEndian32 (3000000000u)), { "@x.au", "@out.wav" },
              "has an unusable sample rate of 3000000000 Hz", "@x.au" },
    Refusal { "caf_at_0_hz", withStatedRate ("x.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 44100, bigEndianDouble (44100), bigEndianDouble (0)), { "@x.caf", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.caf" },
    Refusal { "caf_at_3_ghz", withStatedRate ("x.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 44100, bigEndianDouble (44100), bigEndianDouble (3e9)), { "@x.caf", "@out.wav" },
              "has an unusable sample rate of 3000000000 Hz", "@x.caf" },
    Refusal { "paf_at_3_ghz", withStatedRate ("x.paf", SF_FORMAT_PAF | SF_FORMAT_PCM_16, 44100, bigEndian32 (44100), bigEndian32 (3000000000u)), { "@x.paf", "@out.wav" },
              "has an unusable sample rate of 3000000000 Hz", "@x.paf" },
    Refusal { "voc_at_0_hz", withStatedRate ("x.voc", SF_FORMAT_VOC | SF_FORMAT_PCM_16, 44100, wav::u32 (44100), wav::u32 (0)), { "@x.voc", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.voc" },
    Refusal { "nist_at_0_hz", withStatedRate ("x.nist", SF_FORMAT_NIST | SF_FORMAT_PCM_16, 44100, "sample_rate -i 44100", "sample_rate -i 0    "), { "@x.nist", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.nist" },
    Refusal { "ircam_at_0_hz", withStatedRate ("x.sf", SF_FORMAT_IRCAM | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 44100, wav::u32 (0x472c4400), wav::u32 (0)), { "@x.sf", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.sf" },
    Refusal { "avr_at_3_ghz", withStatedRate ("x.avr", SF_FORMAT_AVR | SF_FORMAT_PCM_16, 44100, bigEndian32 (44100), bigEndian32 (3000000000u)), { "@x.avr", "@out.wav" },
              "has an unusable sample rate of 3000000000 Hz", "@x.avr" },
    Refusal { "mat4_at_3_ghz", withStatedRate ("x.mat", SF_FORMAT_MAT4 | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 44100, bigEndianDouble (44100), bigEndianDouble (3e9)), { "@x.mat", "@out.wav" },
              "has an unusable sample rate of 3000000000 Hz", "@x.mat" },
    Refusal { "mat5_at_0_hz", withStatedRate ("x.mat", SF_FORMAT_MAT5 | SF_FORMAT_PCM_16, 44100, wav::u16 (4) + wav::u16 (2) + wav::u16 (44100), wav::u16 (4) + wav::u16 (2) + wav::u16 (0)),
              { "@x.mat", "@out.wav" }, "has an unusable sample rate of 0 Hz", "@x.mat" },
    Refusal { "8svx_at_0_hz", withStatedRate ("x.svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 44100, "\xac\x44", wav::Bytes (2, '\0')), { "@x.svx", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.svx" },
    Refusal { "mpc2000_at_0_hz", withStatedRate ("x.mpc", SF_FORMAT_MPC2K | SF_FORMAT_PCM_16, 44100, wav::u16 (44100), wav::Bytes (2, '\0')), { "@x.mpc", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.mpc" },
    Refusal { "pvf_at_3_ghz", withStatedRate ("x.pvf", SF_FORMAT_PVF | SF_FORMAT_PCM_16, 44100, " 44100 ", " 3000000000 "), { "@x.pvf", "@out.wav" },
              "has an unusable sample rate of 3000000000 Hz", "@x.pvf" },
    Refusal { "flac_at_0_hz", withStatedRate ("x.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, "\x0a\xc4\x40", wav::Bytes ("\0\0\x00", 3)), { "@x.flac", "@out.wav" },
              "has an unusable sample rate of 0 Hz", "@x.flac" },
    Refusal { "ogg_vorbis_at_3_ghz", withStatedRate ("x.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, wav::u32 (44100), wav::u32 (3000000000u)), { "@x.ogg", "@out.wav" },
              "has an unusable sample rate of 3000000000 Hz", "@x.ogg" },
    // A rate just outside the range is given in as many digits as it takes to show it.
    Refusal { "caf_at_768000_0001_hz", withStatedRate ("x.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 44100, bigEndianDouble (44100), bigEndianDouble (768000.0001)),
              { "@x.caf", "@out.wav" }, "has an unusable sample rate of 768000.0001 Hz (accepted: 8000 to 768000)", "@x.caf" },
    Refusal { "aiff_at_7999_0001_hz", withStatedRate ("x.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, extended44100, bigEndianExtended (7999.0001)),
              { "@x.aiff", "@out.wav" }, "has an unusable sample rate of 7999.0001 Hz (accepted: 8000 to 768000)", "@x.aiff" },
    Refusal { "caf_at_0_0004_hz", withStatedRate ("x.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 44100, bigEndianDouble (44100), bigEndianDouble (0.0004)),
              { "@x.caf", "@out.wav" }, "has an unusable sample rate of 0.0004 Hz (accepted: 8000 to 768000)", "@x.caf" },
    Refusal { "aiff_at_0_0004_hz", withStatedRate ("x.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, extended44100, bigEndianExtended (0.0004)),
              { "@x.aiff", "@out.wav" }, "has an unusable sample rate of 0.0004 Hz (accepted: 8000 to 768000)", "@x.aiff" },
    // Formats that store the rate as a floating-point number may state an infinite one.
    Refusal { "aiff_at_infinity", withStatedRate ("x.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, extended44100, bigEndianExtended (INFINITY)),
              { "@x.aiff", "@out.wav" }, "has no usable sample rate: its header gives an infinite one (accepted: 8000 to 768000)", "@x.aiff" },
    Refusal { "caf_at_infinity", withStatedRate ("x.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 44100, bigEndianDouble (44100), bigEndianDouble (INFINITY)),
              { "@x.caf", "@out.wav" }, "has no usable sample rate: its header gives an infinite one", "@x.caf" },
    Refusal { "ircam_at_infinity", withStatedRate ("x.sf", SF_FORMAT_IRCAM | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 44100, wav::u32 (0x472c4400), wav::u32 (0x7f800000)),
              { "@x.sf", "@out.wav" }, "has no usable sample rate: its header gives an infinite one", "@x.sf" },
    Refusal { "mat4_at_infinity", withStatedRate ("x.mat", SF_FORMAT_MAT4 | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 44100, bigEndianDouble (44100), bigEndianDouble (INFINITY)),
              { "@x.mat", "@out.wav" }, "has no usable sample rate: its header gives an infinite one", "@x.mat" },
    // MAT5 keeps the rate in a small element: type, size, then 4 bytes (here a 32-bit float).
    Refusal { "mat5_at_infinity", withStatedRate ("x.mat", SF_FORMAT_MAT5 | SF_FORMAT_PCM_16, 44100, wav::u16 (4) + wav::u16 (2) + wav::u16 (44100) + wav::u16 (0),
                                                  wav::u16 (7) + wav::u16 (4) + wav::u32 (0x7f800000)),
              { "@x.mat", "@out.wav" }, "has no usable sample rate: its header gives an infinite one", "@x.mat" },
    // Formats that state the time between samples: 0 gives no rate at all.
    Refusal { "htk_with_a_sample_period_of_0", withStatedRate ("x.htk", SF_FORMAT_HTK | SF_FORMAT_PCM_16, 44100, bigEndian32 (226), bigEndian32 (0)), { "@x.htk", "@out.wav" },
              "has no usable sample rate: its header gives a sample period of 0", "@x.htk" },
    Refusal { "sds_with_a_sample_period_of_0", withStatedRate ("x.sds", SF_FORMAT_SDS | SF_FORMAT_PCM_16, 44100, "\x13\x31\x01", wav::Bytes (3, '\0')), { "@x.sds", "@out.wav" },
              "has no usable sample rate: its header gives a sample period of 0", "@x.sds" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P (OutputsThatMayNotBeReplaced, HostProgramRefuses, ::testing::Values (
    Refusal { "output_without_write_permission", readOnlyFile ("out.wav", 0444), { "@in.wav", "@out.wav" }, "it is write-protected", "@out.wav" },
    Refusal { "state_output_without_write_permission", readOnlyFile ("s.state", 0440), { "--save-state", "@s.state", "@in.wav", "@out.wav" }, "it is write-protected", "@s.state" },
    Refusal { "output_names_a_folder", folder ("takes"), { "@in.wav", "@takes/zz/" }, "names a folder, not a file", "@takes/zz/" },
    Refusal { "state_output_names_a_folder", folder ("takes"), { "--save-state", "@takes/zz/", "@in.wav", "@out.wav" }, "names a folder, not a file", "@takes/zz/" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
namespace
{
struct OddFile
{
    const char* name;
    wav::Bytes bytes;
    int channels;
    std::vector<float> expected; // interleaved, as rendered with the host's bypass: the input itself
};

std::ostream& operator<< (std::ostream& stream, const OddFile& oddFile) { return stream << oddFile.name; }

class HostProgramReadsOddFiles : public HostProgramFiles, public ::testing::WithParamInterface<OddFile>
{
};

const auto fourSamples = wav::pcm16 ({ 1000, -1000, 2000, -2000 });
const std::vector<float> fourSamplesAsFloat { 1000 / 32768.0f, -1000 / 32768.0f, 2000 / 32768.0f, -2000 / 32768.0f };

wav::Bytes loopingAdtlList()
{
    // A label whose size, added to its position, wraps round to the same place again.
    return wav::chunk ("LIST", "adtl" + wav::chunk ("labl", std::string (8, '\0'), 0xFFFFFFF8u));
}

wav::Bytes billionsOfSampleLoops()
{
    std::string body;
    for (auto value : { 0u, 0u, 0u, 60u, 0u, 0u, 0u, 0xFFFFFFFFu, 0u })
        body += wav::u32 (value);
    return wav::chunk ("smpl", body + std::string (24, '\0'));
}
} // namespace

// Each renders with exit status 0 and exactly the samples the file holds: containers read at
// their real width, impossible declarations ignored, and nothing invented.
TEST_P (HostProgramReadsOddFiles, AndRendersExactlyTheSamplesTheyHold)
{
    put ("odd.wav", GetParam().bytes);

    const auto result = ProgramProcess::run (program, { "--host-bypass", path ("odd.wav"), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto audio = readAudio (path ("out.wav"));
    ASSERT_TRUE (audio.has_value());
    EXPECT_EQ (audio->channels, GetParam().channels);
    EXPECT_EQ (audio->interleaved, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, HostProgramReadsOddFiles, ::testing::Values (
    // 12-, 20- and 28-bit samples sit left-justified in 16-, 24- and 32-bit containers.
    OddFile { "pcm_12_bit", withFormat ({ 1, 1, 48000, 12, 2 }, wav::pcm16 ({ 0x1000, -0x1000, 0x7ff0, 0 })), 1, { 0.125f, -0.125f, 0x7ff0 / 32768.0f, 0.0f } },
    OddFile { "pcm_20_bit", withFormat ({ 1, 1, 48000, 20, 3 }, std::string ("\x00\x00\x10\x00\x00\xf0", 6)), 1, { 0.125f, -0.125f } },
    OddFile { "pcm_28_bit", withFormat ({ 1, 1, 48000, 28, 4 }, std::string ("\x00\x00\x00\x20\x00\x00\x00\xe0", 8)), 1, { 0.25f, -0.25f } },
    OddFile { "block_align_0", withFormat ({ 1, 1, 48000, 16, 0 }, fourSamples), 1, fourSamplesAsFloat },
    OddFile { "data_declares_100_million_samples", wav::riff ({ wav::fmt ({}), wav::chunk ("data", fourSamples, 200000000u) }), 1, fourSamplesAsFloat },
    OddFile { "looping_adtl_list", wav::riff ({ wav::fmt ({}), loopingAdtlList(), wav::chunk ("data", fourSamples) }), 1, fourSamplesAsFloat },
    OddFile { "smpl_declaring_4_billion_loops", wav::riff ({ wav::fmt ({}), billionsOfSampleLoops(), wav::chunk ("data", fourSamples) }), 1, fourSamplesAsFloat },
    OddFile { "huge_bext_after_data", wav::riff ({ wav::fmt ({}), wav::chunk ("data", fourSamples), wav::chunk ("bext", std::string (16, '\0'), 0xFFFFFFF0u) }), 1, fourSamplesAsFloat },
    OddFile { "odd_sized_chunk_before_data", wav::riff ({ wav::fmt ({}), wav::chunk ("note", "abc"), wav::chunk ("data", fourSamples) }), 1, fourSamplesAsFloat },
    OddFile { "extensible_with_every_channel_mask_bit", wav::riff ({ wav::extensibleFmt (2, 16, 0xFFFFFFFFu), wav::chunk ("data", fourSamples) }), 2, fourSamplesAsFloat },
    // A broken float file: what is not a number is read as silence.
    OddFile { "float_with_nan_and_infinity", withFormat ({ 3, 1, 48000, 32, {} }, wav::float32 ({ std::nanf (""), INFINITY, -INFINITY, 0.5f })), 1, { 0.0f, 0.0f, 0.0f, 0.5f } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// Whatever libsndfile reads is accepted, mono or stereo, and rendered sample for sample.
TEST_F (HostProgramFiles, ReadsEveryFormatLibsndfileReads)
{
    std::vector<float> stereo;
    for (int i = 0; i < 2000; ++i)
        stereo.push_back ((float) ((i * 37) % 200 - 100) / 256.0f); // exact in 16 bits

    const struct
    {
        const char* name;
        int format;
        int channels;
    } cases[] {
        { "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2 },
        { "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2 },
        { "in.w64", SF_FORMAT_W64 | SF_FORMAT_FLOAT, 1 },
        { "in.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 2 },
        { "wavex.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 1 },
        { "double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        std::vector<float> input (stereo.begin(), stereo.begin() + 1000 * testCase.channels);
        ASSERT_TRUE (writeWithLibsndfile (path (testCase.name), testCase.format, testCase.channels, 44100, input));

        const auto result = ProgramProcess::run (program, { "--host-bypass", path (testCase.name), path ("out.wav") });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto audio = readAudio (path ("out.wav"));
        ASSERT_TRUE (audio.has_value());
        EXPECT_EQ (audio->channels, testCase.channels);
        EXPECT_EQ (audio->sampleRate, 44100);
        EXPECT_EQ (audio->interleaved, input);
    }
}

// The written file is a plain 32-bit float WAV whose header both libsndfile and sox read without
// a complaint, whatever the channels, the length and the effect's settings.
TEST_F (HostProgramFiles, WritesAFloatWavThatLibsndfileAndSoxReadWithoutWarnings)
{
    put ("mono.wav", wav::pcm16File (1, 44100, std::vector<std::int16_t> (1001, 1200)));

    const struct
    {
        std::vector<std::string> arguments;
        int channels;
        int length;
    } cases[] {
        // Each render is the input and the effect's tail of 24 ms: 1152 samples at 48 kHz, 1059 at 44.1 kHz.
        { { "@in.wav", "@out.wav" }, 2, 4 + 1152 },
        { { "--channels", "2", "--set", "stereo=1", "@mono.wav", "@out.wav" }, 2, 1001 + 1059 },
        { { "--set", "level=1", "@mono.wav", "@out.wav" }, 1, 1001 + 1059 },
        { { "--demo", "@out.wav" }, 1, (int) (7.6 * 48000) + 1152 },
    };

    const auto soxAvailable = juce::File ("/usr/bin/sox").existsAsFile();
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.arguments[testCase.arguments.size() - 2]);
        const auto result = ProgramProcess::run (program, resolve (testCase.arguments));
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (result.output.find ("rendering"), std::string::npos) << "no progress where nobody watches: " << result.output;

        const auto audio = readAudio (path ("out.wav"));
        ASSERT_TRUE (audio.has_value());
        EXPECT_EQ (audio->format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        EXPECT_EQ (audio->channels, testCase.channels);
        EXPECT_EQ ((int) audio->interleaved.size(), testCase.length * testCase.channels);
        EXPECT_NE (audio->log.find ("fmt  : 18"), std::string::npos) << "the float format's fmt chunk carries cbSize:\n" << audio->log;
        for (const auto* complaint : { "Warning", "***", "rror" })
            EXPECT_EQ (audio->log.find (complaint), std::string::npos) << audio->log;

        if (soxAvailable)
        {
            const auto sox = ProgramProcess::run ("/usr/bin/sox", { "-V2", path ("out.wav"), "-n", "stat" });
            EXPECT_EQ (sox.exitCode, 0) << sox.output;
            EXPECT_EQ (sox.output.find ("WARN"), std::string::npos) << sox.output;
            EXPECT_NE (sox.output.find ("Samples read:"), std::string::npos) << sox.output;
        }
    }
    if (! soxAvailable)
        GTEST_SKIP() << "sox is not installed; only libsndfile's reading was checked";
}

// Writing through a symbolic link replaces the file it points to, which keeps its permissions;
// the link stays a link.
TEST_F (HostProgramFiles, AnOutputThroughASymlinkReplacesTheFileItPointsTo)
{
    ASSERT_TRUE (folder_.getChildFile ("takes").createDirectory());
    put ("takes/old.wav", "an earlier take");
    ASSERT_EQ (::chmod (path ("takes/old.wav").c_str(), 0640), 0);
    ASSERT_EQ (::symlink ("takes/old.wav", path ("latest.wav").c_str()), 0);

    const auto result = ProgramProcess::run (program, { path ("in.wav"), path ("latest.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    EXPECT_TRUE (folder_.getChildFile ("latest.wav").isSymbolicLink());
    const auto audio = readAudio (path ("takes/old.wav"));
    ASSERT_TRUE (audio.has_value());
    EXPECT_EQ (audio->interleaved.size(), (4u + 1152u) * 2u) << "4 samples and the effect's tail, in 2 channels";
    struct stat status {};
    ASSERT_EQ (::stat (path ("takes/old.wav").c_str(), &status), 0);
    EXPECT_EQ (status.st_mode & 0777, 0640u);
    EXPECT_EQ (folder_.getChildFile ("takes").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file left";
}

//==============================================================================
namespace
{
// A 20-minute mono take that costs no disk space: the data chunk is a hole in a sparse file.
void putLongSilentTake (const std::string& file)
{
    const std::uint32_t dataBytes = 48000u * 60u * 20u * 2u;
    const auto header = wav::riff ({ wav::fmt ({}), wav::chunk ("data", {}, dataBytes) });
    auto riffSize = header;
    riffSize.replace (4, 4, wav::u32 ((std::uint32_t) (header.size() - 8 + dataBytes)));
    juce::File (file).replaceWithData (riffSize.data(), riffSize.size());
    ASSERT_EQ (::truncate (file.c_str(), (off_t) (header.size() + dataBytes)), 0);
}

class HostProgramInterrupted : public HostProgramFiles, public ::testing::WithParamInterface<int>
{
};
} // namespace

// Interrupted while it renders, it removes its temporary file and ends by the signal; an output
// file from before stays as it was.
TEST_P (HostProgramInterrupted, LeavesNoTemporaryFileAndTheEarlierOutputUntouched)
{
    putLongSilentTake (path ("long.wav"));
    put ("out.wav", "an earlier take");
    const auto before = snapshot();

    ProgramProcess process (program, { path ("long.wav"), path ("out.wav") });
    ASSERT_TRUE (process.started());

    // Signalled once its temporary output exists, so the render is under way.
    bool rendering = false;
    for (int wait = 0; wait < 2000 && ! rendering; ++wait)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (folder_, false, ".out.wav.tmp-*"))
            rendering = entry.getFileSize() > 0;
        if (! rendering)
            ::usleep (5000);
    }
    ASSERT_TRUE (rendering) << "the render never started writing";
    process.sendSignal (GetParam());

    const auto result = process.finish (20000);
    EXPECT_EQ (result.endedBySignal, GetParam()) << "exit " << result.exitCode << ": " << result.output;
    EXPECT_EQ (snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P (Signals, HostProgramInterrupted, ::testing::Values (SIGINT, SIGTERM, SIGQUIT),
                          [] (const auto& testInfo) { return std::string (sigabbrev_np (testInfo.param)); });

// A file-size limit (ulimit -f) fails the write like a full disk: a message and status 2, no
// temporary file, and the earlier output as it was.
TEST_F (HostProgramFiles, AFileSizeLimitIsAnOrdinaryWriteError)
{
    putLongSilentTake (path ("long.wav"));
    put ("out.wav", "an earlier take");
    const auto before = snapshot();

    const auto result = ProgramProcess::run ("/bin/sh", { "-c", "ulimit -f 64 && exec \"$0\" \"$@\"", program, path ("long.wav"), path ("out.wav") });

    EXPECT_EQ (result.endedBySignal, 0) << "not killed by SIGXFSZ";
    EXPECT_EQ (result.exitCode, 2) << result.output;
    EXPECT_EQ (result.output.rfind (std::string (errorPrefix) + "cannot write '" + path ("out.wav") + "'", 0), 0u) << result.output;
    EXPECT_TRUE (isOneLine (result.output)) << result.output;
    EXPECT_EQ (snapshot(), before);
}

// Progress appears on stderr when stderr is a terminal, and only then (see the well-formed WAV
// test for the other side); it is wiped when the render ends, so the report stays on stdout.
TEST_F (HostProgramFiles, ShowsProgressOnATerminal)
{
    put ("mono.wav", wav::pcm16File (1, 48000, std::vector<std::int16_t> (48000, 100)));

    const auto result = ProgramProcess::run (program, { path ("mono.wav"), path ("out.wav") }, true);
    ASSERT_EQ (result.exitCode, 0) << result.output << result.terminal;
    EXPECT_NE (result.terminal.find ("rendering"), std::string::npos) << result.terminal;
    EXPECT_NE (result.terminal.find ("% (0:00 of 0:01)"), std::string::npos) << result.terminal;
    EXPECT_EQ (result.output.find ("rendering"), std::string::npos) << result.output;
    EXPECT_EQ (result.output.rfind ("wrote ", 0), 0u) << result.output;
}

//==============================================================================
// Output names as long as the file system takes (255 bytes) are written, replacing earlier files,
// with the hidden temporary and backup names cut to fit; nothing else stays in the folder.
TEST_F (HostProgramFiles, OutputNamesUpTo255BytesAreWritten)
{
    const std::string stem = std::string (240, 'a');
    const auto audioName = stem + std::string (15 - 4, 'b') + ".wav";           // 255 bytes
    const auto stateName = std::string (229, 's') + ".state";                       // 235 bytes
    const auto presetName = std::string (118, 'p') + "\xc3\xa9" + std::string (126, 'q') + ".pst"; // 250 bytes, a two-byte character at the cut
    ASSERT_EQ (audioName.size(), 255u);
    put (audioName, "an earlier take");
    put (stateName, "an earlier state");

    const auto result = ProgramProcess::run (program, { "--save-state", path (stateName), "--save-preset", path (presetName), path ("in.wav"), path (audioName) });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto audio = readAudio (path (audioName));
    ASSERT_TRUE (audio.has_value()) << "the earlier take is replaced by the render";
    EXPECT_EQ (audio->channels, 2);
    EXPECT_NE (folder_.getChildFile (stateName).loadFileAsString(), "an earlier state");
    EXPECT_TRUE (folder_.getChildFile (presetName).existsAsFile());
    EXPECT_EQ (folder_.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               folder_.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"))
        << "no hidden file left";
    EXPECT_EQ (snapshot().size(), 4u);
}

// An empty argument names no file (turned into a path, it would name the current folder).
TEST_F (HostProgramFiles, AnEmptyFileNameIsRefusedAsSuch)
{
    const auto before = snapshot();
    const struct
    {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] {
        { { "", "@out.wav" }, "the input file name is empty" },
        { { "@in.wav", "" }, "the output file name is empty" },
        { { "--demo", "" }, "the output file name is empty" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.reason);
        const auto result = ProgramProcess::run (program, resolve (testCase.arguments));
        EXPECT_EQ (result.exitCode, 2) << result.output;
        EXPECT_EQ (result.output, std::string (errorPrefix) + testCase.reason + "\n");
        EXPECT_EQ (snapshot(), before);
    }
}

// '--' ends the options: names that begin with '-' are files after it.
TEST_F (HostProgramFiles, DoubleDashEndsTheOptions)
{
    put ("-in.wav", wav::pcm16File (1, 48000, { 100, 200, 300 }));

    const auto result = ProgramProcess::run ("/bin/sh", { "-c", "cd \"$1\" && exec \"$0\" --host-bypass -- -in.wav -out.wav", program, folder_.getFullPathName().toStdString() });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto audio = readAudio (path ("-out.wav"));
    ASSERT_TRUE (audio.has_value());
    EXPECT_EQ (audio->interleaved, (std::vector<float> { 100 / 32768.0f, 200 / 32768.0f, 300 / 32768.0f }));
}

// The host's master bypass, which --info lists beside the parameters, is set by its name or ID
// like any of them; a later --set has the last word over --host-bypass.
TEST_F (HostProgramFiles, TheMasterBypassIsSetByItsNameOrId)
{
    std::vector<std::int16_t> noise;
    for (int i = 0; i < 4000; ++i)
        noise.push_back ((std::int16_t) ((i * 7919) % 20000 - 10000));
    put ("noise.wav", wav::pcm16File (1, 48000, noise));
    const auto input = readAudio (path ("noise.wav"));
    ASSERT_TRUE (input.has_value());

    const struct
    {
        std::vector<std::string> arguments;
        bool bypassed;
    } cases[] {
        { { "--set", "MasterBypassID=1" }, true },
        { { "--set", "Master Bypass=1" }, true },
        { { "--host-bypass", "--set", "MasterBypassID=0" }, false },
        { { "--set", "MasterBypassID=0.4" }, false },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.arguments[1]);
        auto arguments = testCase.arguments;
        arguments.push_back (path ("noise.wav"));
        arguments.push_back (path ("out.wav"));
        const auto result = ProgramProcess::run (program, arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto audio = readAudio (path ("out.wav"));
        ASSERT_TRUE (audio.has_value());
        EXPECT_EQ (audio->interleaved == input->interleaved, testCase.bypassed);
    }
}

// An input that ends before its header says renders what it holds, with a warning giving both
// counts; the exit status stays 0.
TEST_F (HostProgramFiles, AnInputThatEndsEarlyIsRenderedWithAWarning)
{
    put ("cut.wav", wav::riff ({ wav::fmt ({}), wav::chunk ("data", wav::pcm16 (std::vector<std::int16_t> (100, 500)), 2000) }));

    const auto result = ProgramProcess::run (program, { "--host-bypass", path ("cut.wav"), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_NE (result.output.find ("brenvik-wobbleton: warning: '" + path ("cut.wav") + "' ends after 100 samples, though its header says 1000"),
               std::string::npos)
        << result.output;
    const auto audio = readAudio (path ("out.wav"));
    ASSERT_TRUE (audio.has_value());
    EXPECT_EQ (audio->interleaved, std::vector<float> (100, 500 / 32768.0f));

    const auto whole = ProgramProcess::run (program, { path ("in.wav"), path ("out.wav") });
    ASSERT_EQ (whole.exitCode, 0) << whole.output;
    EXPECT_EQ (whole.output.find ("warning"), std::string::npos) << whole.output;
}

// Every format whose header states a length gets the same warning as a cut WAV when the file ends
// sooner, with both counts: libsndfile shortens the length it reports, but what the header said
// is still there to read. The file holds 2000 frames until it is cut to about half its bytes.
// (CAF, whose cut files libsndfile alone reads short or not at all, is with the coded formats.)
namespace
{
struct CutFile
{
    const char* name;
    int format;
    int channels;
    int bytesPerFrame;
};

std::ostream& operator<< (std::ostream& stream, const CutFile& cutFile) { return stream << cutFile.name; }

class HostProgramCutFiles : public HostProgramFiles, public ::testing::WithParamInterface<CutFile>
{
};
} // namespace

TEST_P (HostProgramCutFiles, RenderWhatTheyHoldWithAWarningGivingBothCounts)
{
    const auto& cut = GetParam();
    std::vector<float> input;
    for (int i = 0; i < 2000 * cut.channels; ++i)
        input.push_back ((float) ((i * 37) % 200 - 100) / 128.0f); // exact in 8 and 16 bits

    const auto name = juce::String ("cut.") + cut.name;
    ASSERT_TRUE (writeWithLibsndfile (path (name), cut.format, cut.channels, 44100, input));
    ASSERT_EQ (::truncate (path (name).c_str(), folder_.getChildFile (name).getSize() - 1000 * cut.bytesPerFrame), 0);
    const auto held = readAudio (path (name));
    ASSERT_TRUE (held.has_value());
    const auto heldFrames = held->interleaved.size() / (size_t) cut.channels;
    ASSERT_GT (heldFrames, 900u);
    ASSERT_LT (heldFrames, 2000u);

    const auto result = ProgramProcess::run (program, { "--host-bypass", path (name), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_NE (result.output.find ("brenvik-wobbleton: warning: '" + path (name) + "' ends after " + std::to_string (heldFrames)
                                   + " samples, though its header says 2000"),
               std::string::npos)
        << result.output;

    const auto audio = readAudio (path ("out.wav"));
    ASSERT_TRUE (audio.has_value());
    EXPECT_EQ (audio->interleaved, held->interleaved);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostProgramCutFiles, ::testing::Values (
    CutFile { "aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 4 },
    CutFile { "aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, 8 },
    CutFile { "w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 2, 4 },
    CutFile { "rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 2, 6 },
    CutFile { "au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 2, 4 },
    CutFile { "avr", SF_FORMAT_AVR | SF_FORMAT_PCM_16, 2, 4 },
    CutFile { "mpc2k", SF_FORMAT_MPC2K | SF_FORMAT_PCM_16, 2, 4 },
    CutFile { "mat4", SF_FORMAT_MAT4 | SF_FORMAT_PCM_16, 2, 4 },
    CutFile { "mat5", SF_FORMAT_MAT5 | SF_FORMAT_PCM_16, 2, 4 },
    CutFile { "nist", SF_FORMAT_NIST | SF_FORMAT_PCM_16, 2, 4 },
    CutFile { "svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 1, 1 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Of a cut file whose samples are coded in blocks or packets (ADPCM, GSM 6.10, G.72x, ALAC, SDS's
// packets, 24-bit PAF), libsndfile alone would decode the block the cut left unfinished as if the
// rest were there (or repeat earlier SDS packets up to the length the header states), and it
// refuses a CAF file cut by more than its header's length and a cut 8-bit VOC file. Each renders
// the samples of its whole blocks, exactly as the whole file has them, with the warning giving
// both counts where the header states a length. Each file is cut to half its bytes.
namespace
{
struct CutCodedFile
{
    const char* name;
    int format;
    int channels;
    bool warns = true;        // PAF states no length
    std::size_t cutBytes = 0; // how many bytes are cut off the end; 0: half of them
};

std::ostream& operator<< (std::ostream& stream, const CutCodedFile& cutFile) { return stream << cutFile.name; }

class HostProgramCutCodedFiles : public HostProgramFiles, public ::testing::WithParamInterface<CutCodedFile>
{
};
} // namespace

TEST_P (HostProgramCutCodedFiles, RenderOnlySamplesTheWholeFileHasWithAWarningGivingBothCounts)
{
    const auto& cut = GetParam();
    constexpr int frames = 20000;
    std::vector<float> input;
    for (int i = 0; i < frames * cut.channels; ++i)
        input.push_back (0.25f * std::sin ((float) (i / cut.channels) * 0.05f + (float) (i % cut.channels)));

    ASSERT_TRUE (writeWithLibsndfile (path ("whole.bin"), cut.format, cut.channels, 44100, input));
    const auto whole = readAudio (path ("whole.bin"));
    ASSERT_TRUE (whole.has_value());
    juce::MemoryBlock bytes;
    ASSERT_TRUE (folder_.getChildFile ("whole.bin").loadFileAsData (bytes));
    const auto name = juce::String ("cut.") + cut.name;
    put (name, wav::Bytes (static_cast<const char*> (bytes.getData()), cut.cutBytes > 0 ? bytes.getSize() - cut.cutBytes : bytes.getSize() / 2));

    const auto result = ProgramProcess::run (program, { "--host-bypass", path (name), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto audio = readAudio (path ("out.wav"));
    ASSERT_TRUE (audio.has_value());
    const auto rendered = audio->interleaved.size() / (size_t) cut.channels;
    EXPECT_GT (rendered, (size_t) frames * 2 / 5) << "the whole blocks in what is left";
    EXPECT_LT (rendered, (size_t) frames);
    ASSERT_LE (audio->interleaved.size(), whole->interleaved.size());
    EXPECT_TRUE (std::equal (audio->interleaved.begin(), audio->interleaved.end(), whole->interleaved.begin())) << "nothing the whole file does not hold";

    const auto warning = "brenvik-wobbleton: warning: '" + path (name) + "' ends after " + std::to_string (rendered) + " samples, though its header says ";
    const auto at = result.output.find (warning);
    if (! cut.warns)
    {
        EXPECT_EQ (result.output.find ("warning"), std::string::npos) << result.output;
        return;
    }
    ASSERT_NE (at, std::string::npos) << result.output;
    // The length written, or the whole blocks libsndfile's writer filled it up to.
    const auto stated = std::stoll (result.output.substr (at + warning.size()));
    EXPECT_TRUE (stated == frames || stated == (long long) (whole->interleaved.size() / (size_t) cut.channels)) << result.output;
}

INSTANTIATE_TEST_SUITE_P (Formats, HostProgramCutCodedFiles, ::testing::Values (
    CutCodedFile { "caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2 },
    // Cut by less than its 4 KB header, which libsndfile reads without help (but for the last
    // 8 bytes the file holds).
    CutCodedFile { "cut-by-4000-bytes.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, true, 4000 },
    CutCodedFile { "float.caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 1 },
    CutCodedFile { "alac.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 2 },
    CutCodedFile { "u8.voc", SF_FORMAT_VOC | SF_FORMAT_PCM_U8, 1 },
    CutCodedFile { "voc", SF_FORMAT_VOC | SF_FORMAT_PCM_16, 1 },
    CutCodedFile { "sds", SF_FORMAT_SDS | SF_FORMAT_PCM_16, 1 },
    CutCodedFile { "8-bit.sds", SF_FORMAT_SDS | SF_FORMAT_PCM_S8, 1 },
    CutCodedFile { "ima-adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2 },
    CutCodedFile { "ms-adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 1 },
    CutCodedFile { "gsm.wav", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1 },
    CutCodedFile { "g721.wav", SF_FORMAT_WAV | SF_FORMAT_G721_32, 1 },
    CutCodedFile { "nms-adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_NMS_ADPCM_32, 1 },
    CutCodedFile { "ima-adpcm.w64", SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM, 1 },
    CutCodedFile { "gsm.w64", SF_FORMAT_W64 | SF_FORMAT_GSM610, 1 },
    CutCodedFile { "ima-adpcm.aifc", SF_FORMAT_AIFF | SF_FORMAT_IMA_ADPCM, 2 },
    CutCodedFile { "gsm.aifc", SF_FORMAT_AIFF | SF_FORMAT_GSM610, 1 },
    CutCodedFile { "g721.au", SF_FORMAT_AU | SF_FORMAT_G721_32, 1 },
    CutCodedFile { "g723-24.au", SF_FORMAT_AU | SF_FORMAT_G723_24, 1 },
    CutCodedFile { "g723-40.au", SF_FORMAT_AU | SF_FORMAT_G723_40, 1 },
    // Cut inside a block of 10 frames (64 bytes, after a 2048-byte header).
    CutCodedFile { "24-bit.paf", SF_FORMAT_PAF | SF_FORMAT_PCM_24, 2, false, 65045 }),
    [] (const auto& testInfo)
    {
        auto name = std::string (testInfo.param.name);
        std::replace_if (name.begin(), name.end(), [] (char c) { return ! std::isalnum ((unsigned char) c); }, '_');
        return name;
    });

// What a decoding library prints never reaches the program's output: an MPEG file cut short
// renders what it holds with the program's own warning alone, which gives the length its Xing
// header states, though mpg123 notes the cut on stderr ("Warning: Xing stream size off by more
// than 1%", "Note: Illegal Audio-MPEG-Header"), also for MPEG audio in a WAV file; an SDS file
// with a broken packet renders without libsndfile's notes of it on stdout ("Error A : 55").
TEST_F (HostProgramFiles, DecodersNotesNeverReachTheOutput)
{
    std::vector<float> stereo;
    for (int i = 0; i < 2 * 40000; ++i)
        stereo.push_back (0.25f * std::sin ((float) (i / 2) * 0.05f));
    if (! writeWithLibsndfile (path ("whole.mp3"), SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 48000, stereo))
        GTEST_SKIP() << "this libsndfile writes no MPEG audio";

    juce::MemoryBlock block;
    ASSERT_TRUE (folder_.getChildFile ("whole.mp3").loadFileAsData (block));
    const wav::Bytes mp3 (static_cast<const char*> (block.getData()), block.getSize() / 2);
    put ("cut.mp3", mp3);
    put ("cut-mp3.wav", mpegInWav (0x55, mp3, (std::uint32_t) block.getSize(), 40000));

    // An SDS packet is F0 7E, channel, 02, number, 120 bytes of samples, checksum, F7.
    const std::vector<float> mono (stereo.begin(), stereo.begin() + 4000);
    ASSERT_TRUE (writeWithLibsndfile (path ("broken.sds"), SF_FORMAT_SDS | SF_FORMAT_PCM_16, 1, 44100, mono));
    juce::MemoryBlock sdsBlock;
    ASSERT_TRUE (folder_.getChildFile ("broken.sds").loadFileAsData (sdsBlock));
    wav::Bytes sds (static_cast<const char*> (sdsBlock.getData()), sdsBlock.getSize());
    ASSERT_EQ ((unsigned char) sds[21 + 127], 0xF0);
    sds[21 + 127] = 0x55;
    put ("broken.sds", sds);

    const struct
    {
        const char* name;
        bool cut;
    } cases[] { { "cut.mp3", true }, { "cut-mp3.wav", true }, { "broken.sds", false } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        const auto result = ProgramProcess::run (program, { "--host-bypass", path (testCase.name), path ("out.wav") });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto lines = juce::StringArray::fromLines (juce::String (result.output).trimEnd());
        ASSERT_EQ (lines.size(), testCase.cut ? 2 : 1) << result.output;
        if (testCase.cut)
        {
            EXPECT_TRUE (lines[0].startsWith ("brenvik-wobbleton: warning: '" + path (testCase.name) + "' ends after ")) << result.output;
            EXPECT_TRUE (lines[0].endsWith (", though its header says 40000")) << result.output;
        }
        EXPECT_TRUE (lines[lines.size() - 1].startsWith ("wrote ")) << result.output;
    }
}

// MPEG audio without a Xing or Info header states no length: it renders every frame it holds,
// without a warning. (libsndfile would stop at a length it guesses from the file's size and the
// first frame's: short of the end when that frame is larger than most, as in a variable bit rate
// stream that begins loud; past it, and so "cut", when the first frame is one of the shorter ones,
// as in a stream of padded and unpadded frames.)
TEST_F (HostProgramFiles, MpegAudioWithoutAXingOrInfoHeaderRendersEveryFrameWithoutAWarning)
{
    // A loud burst, then a quiet tone: large frames first, then small ones.
    std::vector<float> stereo;
    for (int i = 0; i < 2 * 88200; ++i)
        stereo.push_back (i < 2 * 4410 ? (float) ((i * 7919) % 2000 - 1000) / 1100.0f : 0.05f * std::sin ((float) (i / 2) * 0.05f));
    if (! writeWithLibsndfile (path ("written.mp3"), SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 48000, stereo))
        GTEST_SKIP() << "this libsndfile writes no MPEG audio";

    // The Xing header is a frame of its own, the first: without it, the stream states nothing.
    const auto written = load ("written.mp3");
    const auto xingFrame = mpegFrameAt (written, 0);
    ASSERT_TRUE (xingFrame.has_value());
    ASSERT_NE (written.find ("Xing"), wav::Bytes::npos);
    const auto mp3 = written.substr (xingFrame->bytes);

    const struct
    {
        const char* name;
        wav::Bytes bytes;
        int samples;
    } cases[] {
        { "variable-rate.mp3", mp3, mpegSamplesIn (mp3) },
        { "variable-rate-mp3.wav", mpegInWav (0x55, mp3), mpegSamplesIn (mp3) },
        { "layer-2.mp2", silentLayer2Stream (100), 100 * 1152 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        put (testCase.name, testCase.bytes);
        const auto result = ProgramProcess::run (program, { "--host-bypass", path (testCase.name), path ("out.wav") });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (result.output.find ("warning"), std::string::npos) << result.output;

        const auto audio = readAudio (path ("out.wav"));
        ASSERT_TRUE (audio.has_value());
        EXPECT_EQ (audio->interleaved.size(), (size_t) testCase.samples * 2);
    }
}

// A stream damaged in its middle but not cut is not called cut: MPEG audio that holds all the bytes
// its Xing header counts, of which 400 are zeros where frames were, renders past the damage, with
// a warning that it is damaged; an Ogg Vorbis stream with one byte changed renders without the
// page that fails its checksum, with a warning naming the page. Both give the length their
// stream states and what could be decoded; what comes before the damage is as in the whole file.
namespace
{
struct DamagedFile
{
    const char* name;
    int format;
    std::function<std::string (wav::Bytes&)> damage; // returns what the warning says of the damage
    const char* lengthStatedBy;
};

std::ostream& operator<< (std::ostream& stream, const DamagedFile& damagedFile) { return stream << damagedFile.name; }

class HostProgramDamagedFiles : public HostProgramFiles, public ::testing::WithParamInterface<DamagedFile>
{
};
} // namespace

TEST_P (HostProgramDamagedFiles, RenderPastTheDamageWithAWarningThatTheyAreDamaged)
{
    const auto& damaged = GetParam();
    std::vector<float> stereo;
    for (int i = 0; i < 2 * 4 * 44100; ++i)
        stereo.push_back (0.2f * std::sin ((float) (i / 2) * 0.05f) + 0.1f * std::sin ((float) (i / 2) * 0.13f + (float) (i % 2)));
    if (! writeWithLibsndfile (path ("whole.bin"), damaged.format, 2, 44100, stereo))
        GTEST_SKIP() << "this libsndfile does not write " << damaged.name;
    const auto whole = readAudio (path ("whole.bin"));
    ASSERT_TRUE (whole.has_value());
    const auto stated = whole->interleaved.size() / 2;

    auto bytes = load ("whole.bin");
    const auto damage = damaged.damage (bytes);
    put (damaged.name, bytes);

    const auto result = ProgramProcess::run (program, { "--host-bypass", path (damaged.name), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto audio = readAudio (path ("out.wav"));
    ASSERT_TRUE (audio.has_value());
    const auto rendered = audio->interleaved.size() / 2;
    EXPECT_LT (rendered, stated);
    EXPECT_GT (rendered, stated / 2) << "it goes on past the damage";
    const auto before = stated / 5 * 2;
    EXPECT_TRUE (std::equal (audio->interleaved.begin(), audio->interleaved.begin() + (long) before, whole->interleaved.begin()));

    EXPECT_EQ (result.output.find ("ends after"), std::string::npos) << result.output;
    EXPECT_NE (result.output.find ("brenvik-wobbleton: warning: '" + path (damaged.name) + "' is damaged: " + damage + std::to_string (rendered)
                                   + " samples could be decoded, though " + damaged.lengthStatedBy + " " + std::to_string (stated) + "\n"),
               std::string::npos)
        << result.output;
}

INSTANTIATE_TEST_SUITE_P (Formats, HostProgramDamagedFiles, ::testing::Values (
    DamagedFile { "zeros.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
                  [] (wav::Bytes& bytes)
                  {
                      bytes.replace (bytes.size() / 4, 400, 400, '\0');
                      return std::string();
                  },
                  "its header says" },
    DamagedFile { "flipped.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                  [] (wav::Bytes& bytes)
                  {
                      // A byte of the samples in the page halfway through, past its header.
                      const auto page = oggPageHolding (bytes, bytes.size() / 2);
                      bytes[page + 27 + (unsigned char) bytes[page + 26] + 100] ^= 0x10;
                      return "its Ogg page at byte " + std::to_string (page) + " fails its checksum, which libsndfile leaves out; ";
                  },
                  "its last page counts" }),
    [] (const auto& testInfo)
    {
        auto name = std::string (testInfo.param.name);
        std::replace (name.begin(), name.end(), '.', '_');
        return name;
    });

// An 8-bit VOC file ends in a byte of 0, the block that ends the file. When its sound block states
// more than the file holds, that byte is not taken for a last sample (a click at full scale): the
// samples before it are rendered, with the warning giving both counts.
TEST_F (HostProgramFiles, AnOverstatedVocBlockRendersTheSamplesBeforeTheByteThatEndsTheFile)
{
    std::vector<float> mono;
    for (int i = 0; i < 1000; ++i)
        mono.push_back ((float) ((i * 37) % 200 - 100) / 128.0f);
    ASSERT_TRUE (writeWithLibsndfile (path ("whole.voc"), SF_FORMAT_VOC | SF_FORMAT_PCM_U8, 1, 44100, mono));
    const auto whole = readAudio (path ("whole.voc"));
    ASSERT_TRUE (whole.has_value());
    ASSERT_EQ (whole->interleaved.size(), 1000u);

    // The header's length, then the sound block: its type, its size in 3 bytes (little-endian).
    const auto written = load ("whole.voc");
    ASSERT_EQ (written.back(), '\0');
    const auto block = (size_t) (unsigned char) written[20] | (size_t) (unsigned char) written[21] << 8;
    ASSERT_EQ (written[block], '\x01');

    for (const auto extra : { 100u, 1u })
    {
        SCOPED_TRACE (extra);
        auto bytes = written;
        const auto size = (std::uint32_t) (unsigned char) bytes[block + 1] + ((std::uint32_t) (unsigned char) bytes[block + 2] << 8) + extra;
        bytes.replace (block + 1, 2, wav::u16 ((std::uint16_t) size));
        put ("overstated.voc", bytes);

        const auto result = ProgramProcess::run (program, { "--host-bypass", path ("overstated.voc"), path ("out.wav") });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_NE (result.output.find ("'" + path ("overstated.voc") + "' ends after 1000 samples, though its header says " + std::to_string (1000 + extra)),
                   std::string::npos)
            << result.output;
        const auto audio = readAudio (path ("out.wav"));
        ASSERT_TRUE (audio.has_value());
        EXPECT_EQ (audio->interleaved, whole->interleaved);
    }
}

// Sizes a header states beyond any file (2^63 bytes and more, which libsndfile logs as negative
// numbers) get the same warning as any other cut file, with the length they state.
TEST_F (HostProgramFiles, AHeaderStatingASizeBeyondAnyFileGivesTheCutWarningWithThatLength)
{
    std::vector<float> mono;
    for (int i = 0; i < 1000; ++i)
        mono.push_back ((float) ((i * 37) % 200 - 100) / 256.0f);

    const struct
    {
        const char* name;
        int format;
        const char* chunk;  // where the size is: after this chunk id, or the ds64 chunk's data size
        size_t sizeOffset;  // from the chunk's id
        wav::Bytes size;
        const char* stated; // in 16-bit mono frames
    } cases[] {
        // ds64: its size, then the RIFF size (8 bytes), then the data size.
        { "huge.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, "ds64", 16, wav::u32 (0) + wav::u32 (0x80000000u), "4611686018427387904" },
        // A W64 chunk's size (after its 16-byte GUID) counts its own 24 bytes.
        { "huge.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, "data", 16, wav::Bytes (8, '\xff'), "9223372036854775795" },
        // A CAF chunk's size (big-endian) counts the 4-byte edit count before the samples.
        { "huge.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, "data", 4, wav::Bytes ("\x40\0\0\0\0\0\0\x04", 8), "2305843009213693952" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        ASSERT_TRUE (writeWithLibsndfile (path (testCase.name), testCase.format, 1, 44100, mono));
        auto bytes = load (testCase.name);
        const auto at = bytes.find (testCase.chunk);
        ASSERT_NE (at, wav::Bytes::npos);
        bytes.replace (at + testCase.sizeOffset, 8, testCase.size);
        put (testCase.name, bytes);

        const auto result = ProgramProcess::run (program, { "--host-bypass", path (testCase.name), path ("out.wav") });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_NE (result.output.find ("brenvik-wobbleton: warning: '" + path (testCase.name) + "' ends after 1000 samples, though its header says "
                                       + testCase.stated + "\n"),
                   std::string::npos)
            << result.output;
        const auto audio = readAudio (path ("out.wav"));
        ASSERT_TRUE (audio.has_value());
        EXPECT_EQ (audio->interleaved, mono);
    }
}

// A FLAC stream that does not say its length (as one written to a pipe) is written as a float WAV
// that could have grown past 4 GB as RF64 instead of being refused at the end; at this size it is
// the same plain float WAV as any other output.
TEST_F (HostProgramFiles, AnInputOfUnknownLengthIsWrittenWithoutASizeLimit)
{
    std::vector<float> stereo;
    for (int i = 0; i < 6000; ++i)
        stereo.push_back ((float) ((i * 37) % 200 - 100) / 256.0f);
    ASSERT_TRUE (writeWithLibsndfile (path ("known.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, stereo));

    // STREAMINFO's 36-bit sample count (bytes 21 to 25 of the file) set to 0: unknown.
    juce::MemoryBlock flac;
    ASSERT_TRUE (folder_.getChildFile ("known.flac").loadFileAsData (flac));
    auto* bytes = static_cast<unsigned char*> (flac.getData());
    ASSERT_EQ (std::memcmp (bytes, "fLaC", 4), 0);
    bytes[21] &= 0xF0;
    std::memset (bytes + 22, 0, 4);
    ASSERT_TRUE (folder_.getChildFile ("streamed.flac").replaceWithData (flac.getData(), flac.getSize()));

    const auto result = ProgramProcess::run (program, { "--host-bypass", path ("streamed.flac"), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_NE (result.output.find ("32-bit float WAV"), std::string::npos) << result.output;

    const auto audio = readAudio (path ("out.wav"));
    ASSERT_TRUE (audio.has_value());
    EXPECT_EQ (audio->format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ (audio->interleaved, stereo);
    EXPECT_NE (audio->log.find ("fmt  : 18"), std::string::npos) << audio->log;
    for (const auto* complaint : { "Warning", "***", "rror" })
        EXPECT_EQ (audio->log.find (complaint), std::string::npos) << audio->log;
    if (juce::File ("/usr/bin/sox").existsAsFile())
    {
        const auto sox = ProgramProcess::run ("/usr/bin/sox", { "-V2", path ("out.wav"), "-n", "stat" });
        EXPECT_EQ (sox.exitCode, 0) << sox.output;
        EXPECT_EQ (sox.output.find ("WARN"), std::string::npos) << sox.output;
    }
}

// Replacing a file owned by root never carries its set-user-ID or set-group-ID bit to the new
// output; the other permissions stay.
TEST_F (HostProgramFiles, ASetuidOutputIsReplacedWithoutItsSetuidBits)
{
    put ("out.wav", "an earlier take");
    ASSERT_EQ (::chmod (path ("out.wav").c_str(), 06754), 0);

    const auto result = ProgramProcess::run (program, { path ("in.wav"), path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    struct stat status {};
    ASSERT_EQ (::stat (path ("out.wav").c_str(), &status), 0);
    EXPECT_EQ (status.st_mode & 07777, 0754u);
}

//==============================================================================
// As an ordinary user (the tests run as root, which may replace anything): another user's file is
// refused when the user could not write it, or when a sticky folder lets only its owner replace
// it; either way before anything is written, so no earlier output is lost and no hidden file
// stays behind.
class HostProgramAsAnotherUser : public HostProgramFiles
{
protected:
    static constexpr uid_t user = 65534; // nobody

    void SetUp() override
    {
        if (::geteuid() != 0 || ! juce::File ("/usr/bin/setpriv").existsAsFile())
            GTEST_SKIP() << "needs root and setpriv to run the program as another user";
        HostProgramFiles::SetUp();
        ASSERT_EQ (::chmod (folder_.getFullPathName().toRawUTF8(), 0755), 0);
        ASSERT_EQ (::chown (path ("in.wav").c_str(), user, user), 0);
    }

    // A folder in the test's folder, owned by the user (or by root, sticky and open to all).
    std::string ownFolder (const char* name, bool stickyAndShared)
    {
        const auto folderPath = path (name);
        EXPECT_EQ (::mkdir (folderPath.c_str(), 0755), 0);
        if (stickyAndShared)
            EXPECT_EQ (::chmod (folderPath.c_str(), 01777), 0);
        else
            EXPECT_EQ (::chown (folderPath.c_str(), user, user), 0);
        return folderPath;
    }

    // Every file in the test's folder and its sub-folders, with its size, inode and time (a
    // folder's time shows only that a temporary file came and went).
    std::vector<std::string> contents() const
    {
        std::vector<std::string> entries;
        for (const auto& entry : juce::RangedDirectoryIterator (folder_, true, "*", juce::File::findFilesAndDirectories))
        {
            struct stat status {};
            ::lstat (entry.getFile().getFullPathName().toRawUTF8(), &status);
            entries.push_back (entry.getFile().getRelativePathFrom (folder_).toStdString() + " size " + std::to_string (status.st_size) + " inode "
                               + std::to_string (status.st_ino)
                               + (S_ISDIR (status.st_mode) ? std::string() : " time " + std::to_string (status.st_mtim.tv_sec) + "." + std::to_string (status.st_mtim.tv_nsec)));
        }
        std::sort (entries.begin(), entries.end());
        return entries;
    }

    ProgramResult runAsUser (const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all { "--reuid=65534", "--regid=65534", "--clear-groups", program };
        all.insert (all.end(), arguments.begin(), arguments.end());
        return ProgramProcess::run ("/usr/bin/setpriv", all);
    }
};

TEST_F (HostProgramAsAnotherUser, RefusesOutputsItMayNotReplaceBeforeWritingAnything)
{
    ownFolder ("mine", false);
    ownFolder ("shared", true);

    // The user's own earlier take, under a name of 230 bytes: a hidden backup name made from it by
    // adding to it would not fit in the 255 bytes a name may have.
    const auto take = "mine/" + std::string (226, 't') + ".wav";
    put (take, "the user's earlier take");
    ASSERT_EQ (::chown (path (take).c_str(), user, user), 0);

    // Root's files: one anybody may write, in a sticky shared folder; one only root may write;
    // one the user may write but not read, so that protected hard links allow no link to it and
    // no copy of it can be made either.
    put ("shared/s.state", "root's state");
    ASSERT_EQ (::chmod (path ("shared/s.state").c_str(), 0666), 0);
    put ("mine/root.state", "root's state");
    ASSERT_EQ (::chmod (path ("mine/root.state").c_str(), 0644), 0);
    put ("mine/write-only.wav", "root's take");
    ASSERT_EQ (::chmod (path ("mine/write-only.wav").c_str(), 0602), 0);
    const auto protectedHardLinks = juce::File ("/proc/sys/fs/protected_hardlinks").loadFileAsString().trim() == "1";

    const struct
    {
        std::vector<std::string> arguments;
        std::string refused;
        const char* reason;
    } cases[] {
        { { "--save-state", "@shared/s.state", "@in.wav", "@" + take }, "@shared/s.state", "it belongs to another user, in a folder where only a file's owner may replace it" },
        { { "--save-state", "@mine/root.state", "@in.wav", "@" + take }, "@mine/root.state", "permission denied" },
        { { "--save-state", "@mine/new.state", "@in.wav", "@mine/write-only.wav" }, "@mine/write-only.wav",
          "no backup of it can be made to undo a failure (permission denied)" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.refused);
        if (testCase.refused == "@mine/write-only.wav" && ! protectedHardLinks)
            continue; // a link to it would be made, and the replacement go ahead
        const auto before = contents();

        const auto result = runAsUser (resolve (testCase.arguments));

        EXPECT_EQ (result.exitCode, 2) << result.output;
        EXPECT_EQ (result.output.rfind (std::string (errorPrefix) + "cannot replace '" + resolve ({ testCase.refused })[0] + "': " + testCase.reason, 0), 0u)
            << result.output;
        EXPECT_EQ (folder_.getChildFile (take).loadFileAsString(), "the user's earlier take");
        EXPECT_EQ (contents(), before) << "nothing created, changed or left behind, hidden or not";
    }
}
