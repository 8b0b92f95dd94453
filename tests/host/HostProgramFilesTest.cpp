// The host program meets whatever files users have: recordings with extra chunks, broken
// downloads, files of other formats, pipes and devices, outputs that are really inputs. Each case
// is a tiny file written here. A refusal ends with exit status 2 and one line naming the file and
// the reason, and leaves the folder exactly as it was; an odd but readable file renders exactly
// the samples it holds; an interrupted render leaves nothing behind.
#include "CraftedWav.h"
#include "ProgramProcess.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <csignal>
#include <functional>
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

    void put (const juce::String& name, const wav::Bytes& bytes) const
    {
        ASSERT_TRUE (folder_.getChildFile (name).replaceWithData (bytes.data(), bytes.size()));
    }

    // "@name" stands for that file in the test's folder.
    std::vector<std::string> resolve (const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> resolved;
        for (const auto& argument : arguments)
            resolved.push_back (argument.rfind ('@', 0) == 0 ? path (argument.substr (1)) : argument);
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
    using HostProgramFiles::path;
    using HostProgramFiles::put;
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

auto nothing()
{
    return [] (const HostProgramFiles&) {};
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
    Refusal { "sample_rate_0", inputFile ("x.wav", withFormat ({ 1, 1, 0, 16, {} })), { "@x.wav", "@out.wav" }, "is not a WAV file or another audio file this program reads", "@x.wav" },
    Refusal { "sample_rate_4000", inputFile ("x.wav", withFormat ({ 1, 1, 4000, 16, {} })), { "@x.wav", "@out.wav" }, "has an unusable sample rate of 4000 Hz", "@x.wav" },
    Refusal { "bits_per_sample_0", inputFile ("x.wav", withFormat ({ 1, 1, 48000, 0, 2 })), { "@x.wav", "@out.wav" }, "unimplemented format", "@x.wav" },
    Refusal { "adpcm_without_its_header", inputFile ("x.wav", withFormat ({ 2, 1, 48000, 4, {} })), { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    Refusal { "no_data_chunk", inputFile ("x.wav", wav::riff ({ wav::fmt ({}) })), { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    Refusal { "header_cut_short", inputFile ("x.wav", wav::pcm16File (1, 48000, { 1, 2 }).substr (0, 30)), { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    Refusal { "huge_bext_before_data", inputFile ("x.wav", wav::riff ({ wav::fmt ({}), wav::chunk ("bext", std::string (16, '\0'), 0xFFFFFFF0u), wav::chunk ("data", wav::pcm16 ({ 1 })) })),
              { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    Refusal { "huge_smpl_before_data", inputFile ("x.wav", wav::riff ({ wav::fmt ({}), wav::chunk ("smpl", std::string (36, '\0'), 0x7FFFFFF0u), wav::chunk ("data", wav::pcm16 ({ 1 })) })),
              { "@x.wav", "@out.wav" }, "is not a WAV file", "@x.wav" },
    Refusal { "input_is_a_fifo", fifo ("pipe.wav"), { "@pipe.wav", "@out.wav" }, "it is a FIFO, not a regular file", "@pipe.wav" },
    Refusal { "input_is_a_device", nothing(), { "/dev/zero", "@out.wav" }, "it is a device, not a regular file", "/dev/zero" },
    Refusal { "state_file_is_a_fifo", fifo ("pipe.state"), { "--state", "@pipe.state", "@in.wav", "@out.wav" }, "cannot read the state file", "@pipe.state" },
    Refusal { "state_file_of_17_mb", sparseFile ("big.state", 17 << 20), { "--state", "@big.state", "@in.wav", "@out.wav" }, "it is larger than 16 MB", "@big.state" },
    Refusal { "preset_file_is_a_device", nothing(), { "--preset", "/dev/zero", "@in.wav", "@out.wav" }, "it is a device", "/dev/zero" }),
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
    Refusal { "state_output_folder_missing", nothing(), { "--save-state", "@missing/s.state", "@in.wav", "@out.wav" }, "its folder does not exist", "@missing/s.state" }),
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

INSTANTIATE_TEST_SUITE_P (Signals, HostProgramInterrupted, ::testing::Values (SIGINT, SIGTERM),
                          [] (const auto& testInfo) { return testInfo.param == SIGINT ? std::string ("SIGINT") : std::string ("SIGTERM"); });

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
