// The pieces under the host program's streaming render: the reader hands out the same samples
// whatever the block lengths asked for, the writer picks RF64 only for what a WAV cannot hold,
// and temporary outputs either all replace their targets or all vanish.
#include "host/AudioFileReader.h"
#include "host/AudioFileWriter.h"
#include "host/TemporaryOutputs.h"

#include "CraftedWav.h"
#include "ProgramProcess.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace wav = wobbleton::test::wav;

class AudioFileStreams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wobbleton-streams-" + juce::Uuid().toString());
        ASSERT_TRUE (folder_.createDirectory());
    }

    void TearDown() override { folder_.deleteRecursively(); }

    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder_, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName() + "=" + entry.getFile().loadFileAsString());
        names.sort (false);
        return names;
    }

    // Writes "new" to each target's temporary file, then puts a folder with something in it where
    // the last target goes (after the checks), so that its rename fails.
    static void writeAndBlockTheLast (TemporaryOutputs& outputs, const std::vector<juce::File>& targets)
    {
        juce::String error;
        for (const auto& target : targets)
        {
            const auto slot = outputs.add (target, error);
            ASSERT_GE (slot, 0) << error;
            ASSERT_TRUE (outputs.write (slot, "new", 3, error)) << error;
        }
        ASSERT_TRUE (targets.back().getChildFile ("inside.txt").create());
    }

    juce::File folder_;
};
} // namespace

TEST_F (AudioFileStreams, ReaderGivesTheSameSamplesForAnyBlockLength)
{
    std::vector<std::int16_t> interleaved;
    for (int i = 0; i < 2 * 20000; ++i)
        interleaved.push_back ((std::int16_t) ((i * 7919) % 60000 - 30000));
    const auto file = folder_.getChildFile ("take.wav");
    const auto bytes = wav::pcm16File (2, 48000, interleaved);
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

    for (const auto blockLength : { 1, 7, 8191, 8192, 8193, 20000, 65536 })
    {
        SCOPED_TRACE (blockLength);
        juce::String error;
        auto reader = AudioFileReader::open (file, error);
        ASSERT_NE (reader, nullptr) << error;
        EXPECT_EQ (reader->getExpectedLength(), 20000);

        juce::AudioBuffer<float> block (2, blockLength);
        std::vector<float> left, right;
        for (int count; (count = reader->read (block.getArrayOfWritePointers(), blockLength, error)) > 0;)
        {
            EXPECT_TRUE (count == blockLength || (int) left.size() + count == 20000) << "short only at the end";
            left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + count);
            right.insert (right.end(), block.getReadPointer (1), block.getReadPointer (1) + count);
        }

        ASSERT_EQ (left.size(), 20000u);
        for (size_t i = 0; i < left.size(); i += 997)
        {
            EXPECT_EQ (left[i], (float) interleaved[2 * i] / 32768.0f) << i;
            EXPECT_EQ (right[i], (float) interleaved[2 * i + 1] / 32768.0f) << i;
        }
    }
}

// The container follows the length the input promises: RF64 only beyond what a WAV addresses.
TEST_F (AudioFileStreams, WriterChoosesRf64OnlyBeyondTheWavLimit)
{
    const auto wavLimitFrames = AudioFileWriter::largestWavDataBytes / (2 * (juce::int64) sizeof (float));

    const struct
    {
        std::optional<juce::int64> expectedLength;
        int format;
    } cases[] {
        { std::nullopt, SF_FORMAT_WAV | SF_FORMAT_FLOAT }, // could have grown into RF64; short, it stays WAV
        { 0, SF_FORMAT_WAV | SF_FORMAT_FLOAT },
        { wavLimitFrames, SF_FORMAT_WAV | SF_FORMAT_FLOAT },
        { wavLimitFrames + 1, SF_FORMAT_RF64 | SF_FORMAT_FLOAT },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.expectedLength.value_or (-1));
        TemporaryOutputs outputs;
        juce::String error;
        const auto target = folder_.getChildFile ("out.wav");
        const auto slot = outputs.add (target, error);
        ASSERT_GE (slot, 0) << error;

        auto writer = AudioFileWriter::create (outputs.getDescriptor (slot), target, 2, 48000.0, testCase.expectedLength, error);
        ASSERT_NE (writer, nullptr) << error;
        const float left[] { 0.5f, -0.25f, 2.0f }, right[] { -1.0f, 0.0f, 1.0e-20f };
        const float* channels[] { left, right };
        ASSERT_TRUE (writer->write (channels, 3, error)) << error;
        ASSERT_TRUE (writer->finish (error)) << error;
        ASSERT_TRUE (outputs.commit (error)) << error;

        SF_INFO info {};
        auto* handle = sf_open (target.getFullPathName().toRawUTF8(), SFM_READ, &info);
        ASSERT_NE (handle, nullptr);
        float read[6] {};
        EXPECT_EQ (sf_readf_float (handle, read, 3), 3);
        sf_close (handle);
        EXPECT_EQ (info.format, testCase.format);
        EXPECT_EQ (std::vector<float> (read, read + 6), (std::vector<float> { 0.5f, -1.0f, -0.25f, 0.0f, 2.0f, 1.0e-20f }));
    }
}

// Beyond 4 GB the output is RF64, and its header gets the same care as a WAV header: the plain
// float format with its cbSize, which sox looks for (it warns of the extensible form libsndfile
// writes). A length beyond the WAV limit makes RF64 at any size, so a few samples show it.
TEST_F (AudioFileStreams, AnRf64OutputIsReadBySoxAndLibsndfileWithoutAWarning)
{
    const auto wavLimitFrames = AudioFileWriter::largestWavDataBytes / (2 * (juce::int64) sizeof (float));
    const auto target = folder_.getChildFile ("out.wav");
    {
        TemporaryOutputs outputs;
        juce::String error;
        const auto slot = outputs.add (target, error);
        ASSERT_GE (slot, 0) << error;
        auto writer = AudioFileWriter::create (outputs.getDescriptor (slot), target, 2, 96000.0, wavLimitFrames + 1, error);
        ASSERT_NE (writer, nullptr) << error;
        const float left[] { 0.5f, -0.25f, 0.125f }, right[] { -1.0f, 0.0f, 1.0e-20f };
        const float* channels[] { left, right };
        ASSERT_TRUE (writer->write (channels, 3, error)) << error;
        ASSERT_TRUE (writer->finish (error)) << error;
        EXPECT_EQ (writer->describeWrittenFormat(), "32-bit float RF64");
        ASSERT_TRUE (outputs.commit (error)) << error;
    }

    SF_INFO info {};
    auto* handle = sf_open (target.getFullPathName().toRawUTF8(), SFM_READ, &info);
    ASSERT_NE (handle, nullptr);
    float read[6] {};
    EXPECT_EQ (sf_readf_float (handle, read, 3), 3);
    char log[4096] {};
    sf_command (handle, SFC_GET_LOG_INFO, log, sizeof (log) - 1);
    sf_close (handle);
    EXPECT_EQ (info.format, SF_FORMAT_RF64 | SF_FORMAT_FLOAT);
    EXPECT_EQ (info.samplerate, 96000);
    EXPECT_EQ (std::vector<float> (read, read + 6), (std::vector<float> { 0.5f, -1.0f, -0.25f, 0.0f, 0.125f, 1.0e-20f }));
    EXPECT_NE (juce::String (log).indexOf ("fmt  : 18"), -1) << log;
    for (const auto* complaint : { "Warning", "***", "rror" })
        EXPECT_EQ (juce::String (log).indexOf (complaint), -1) << log;

    if (! juce::File ("/usr/bin/sox").existsAsFile())
        GTEST_SKIP() << "sox is not installed; only libsndfile's reading was checked";
    const auto sox = wobbleton::test::ProgramProcess::run ("/usr/bin/sox", { "-V2", target.getFullPathName().toStdString(), "-n", "stat" });
    EXPECT_EQ (sox.exitCode, 0) << sox.output;
    EXPECT_EQ (sox.output.find ("WARN"), std::string::npos) << sox.output;
    EXPECT_EQ (juce::String (sox.output).fromFirstOccurrenceOf ("Samples read:", false, false).trimStart().getIntValue(), 6) << sox.output;
}

TEST_F (AudioFileStreams, TemporaryOutputsReplaceAllTargetsOrNone)
{
    const auto first = folder_.getChildFile ("a.txt");
    const auto second = folder_.getChildFile ("b.txt");
    ASSERT_TRUE (first.replaceWithText ("old a"));

    auto writeBoth = [&] (TemporaryOutputs& outputs)
    {
        juce::String error;
        const auto a = outputs.add (first, error);
        const auto b = outputs.add (second, error);
        ASSERT_TRUE (a >= 0 && b >= 0) << error;
        ASSERT_TRUE (outputs.write (a, "new a", 5, error)) << error;
        ASSERT_TRUE (outputs.write (b, "new b", 5, error)) << error;
    };

    {
        TemporaryOutputs discarded;
        writeBoth (discarded);
        EXPECT_EQ (fileNames().size(), 3) << "the two temporary files sit beside the targets";
    }
    EXPECT_EQ (fileNames(), juce::StringArray { "a.txt=old a" }) << "given up: the temporary files go, the old file stays";

    TemporaryOutputs committed;
    writeBoth (committed);
    juce::String error;
    ASSERT_TRUE (committed.commit (error)) << error;
    EXPECT_EQ (fileNames(), (juce::StringArray { "a.txt=new a", "b.txt=new b" }));
}

TEST_F (AudioFileStreams, ARenameFailingPartWayPutsBackTheTargetsAlreadyReplaced)
{
    // Three outputs: one replaces a file, one is new, and the last cannot be renamed into place
    // because a folder with something in it took its name after the checks.
    const auto replaced = folder_.getChildFile ("a.txt");
    const auto created = folder_.getChildFile ("b.txt");
    const auto blocked = folder_.getChildFile ("c.txt");
    ASSERT_TRUE (replaced.replaceWithText ("old a"));

    TemporaryOutputs outputs;
    writeAndBlockTheLast (outputs, { replaced, created, blocked });

    juce::String error;
    EXPECT_FALSE (outputs.commit (error));
    EXPECT_TRUE (error.startsWith ("cannot replace")) << error;
    EXPECT_EQ (fileNames(), (juce::StringArray { "a.txt=old a", "c.txt=" }));
    EXPECT_EQ (blocked.getNumberOfChildFiles (juce::File::findFiles), 1);
}

// Where no hard link to a replaced file can be made (here: it has as many as the file system
// allows), a copy of it serves to put it back.
TEST_F (AudioFileStreams, WithoutAHardLinkACopyPutsBackTheTargetAlreadyReplaced)
{
    const auto replaced = folder_.getChildFile ("a.txt");
    const auto blocked = folder_.getChildFile ("c.txt");
    ASSERT_TRUE (replaced.replaceWithText ("old a"));
    ASSERT_EQ (::chmod (replaced.getFullPathName().toRawUTF8(), 0640), 0);

    const auto links = folder_.getChildFile ("links");
    ASSERT_TRUE (links.createDirectory());
    for (int i = 0;; ++i)
    {
        if (::link (replaced.getFullPathName().toRawUTF8(), links.getChildFile (juce::String (i)).getFullPathName().toRawUTF8()) != 0)
        {
            ASSERT_EQ (errno, EMLINK) << "this file system takes more hard links than can be tried here";
            break;
        }
        ASSERT_LT (i, 70000) << "no limit on hard links on this file system";
    }

    TemporaryOutputs outputs;
    writeAndBlockTheLast (outputs, { replaced, blocked });

    juce::String error;
    EXPECT_FALSE (outputs.commit (error));
    EXPECT_TRUE (error.startsWith ("cannot replace")) << error;
    EXPECT_EQ (fileNames(), (juce::StringArray { "a.txt=old a", "c.txt=", "links=" })) << "put back, and no hidden file left";
    struct stat status {};
    ASSERT_EQ (::stat (replaced.getFullPathName().toRawUTF8(), &status), 0);
    EXPECT_EQ (status.st_mode & 0777, 0640u) << "with its permissions";
}
