// The built host program, run as a user runs it: what it writes, what it prints, and how it fails.
// Bad input ends with exit status 2 and one line naming the fault, and leaves the output folder as
// it was: no output file, no temporary file, an existing output file untouched.
#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The program under test is fixed at build time by the WOBBLETON_HOST_PROGRAM definition, and
// every run() launches that file.
const juce::File program { WOBBLETON_HOST_PROGRAM };

struct ProgramRun
{
    // Stays -1 when the process could not be started, so a run that never happened cannot pass a
    // check for status 0 or 2.
    int exitCode = -1;
    juce::String output; // stdout and stderr together
};

// Each test gets its own fresh folder holding stereo.wav (2 channels, 44100 Hz, 32 bits) and
// mono.wav (1 channel, 48000 Hz, 16 bits), both 4800 samples long. TearDown deletes the folder
// with whatever the program wrote into it.
class HostProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new Uuid per test keeps repeated or parallel runs from sharing a folder, which matters
        // because the bad-input cases compare the folder's whole contents.
        folder_ = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wobbleton-program-" + juce::Uuid().toString());
        ASSERT_TRUE (folder_.createDirectory());
        ASSERT_TRUE (writeWav (file ("stereo.wav"), 2, 44100.0, 32));
        ASSERT_TRUE (writeWav (file ("mono.wav"), 1, 48000.0, 16));
    }

    void TearDown() override { folder_.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder_.getChildFile (name); }
    juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }

    // A fixed seed of 99 gives the same noise on every call, with samples in [-0.25, 0.25), so
    // rendered outputs are not silent.
    static juce::AudioBuffer<float> signal (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        juce::Random random (99);
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, 0.5f * (random.nextFloat() - 0.5f));
        return buffer;
    }

    // When createWriterFor succeeds the writer owns the stream, so the unique_ptr lets go of it
    // only then. On failure the unique_ptr still deletes the stream. The writer is destroyed on
    // return, after the samples are written.
    static bool writeWav (const juce::File& target, int numChannels, double sampleRate, int bits)
    {
        auto stream = std::make_unique<juce::FileOutputStream> (target);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bits, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release();
        return writer->writeFromAudioSampleBuffer (signal (numChannels, 4800), 0, 4800);
    }

    // The program path becomes the first element of the command line and the test's arguments
    // follow. ChildProcess::start by default captures both stdout and stderr, which is why
    // ProgramRun::output holds both.
    static ProgramRun run (const juce::StringArray& arguments)
    {
        juce::StringArray commandLine { program.getFullPathName() };
        commandLine.addArray (arguments);

        ProgramRun result;
        juce::ChildProcess process;
        // Records a test failure and returns exitCode -1 instead of aborting, so the calling test
        // still reports its own checks.
        if (! process.start (commandLine))
        {
            ADD_FAILURE() << "cannot start " << program.getFullPathName();
            return result;
        }
        // Reads until the program closes its output, so the wait below only collects the exit
        // status. The wait allows up to 60000 ms.
        result.output = process.readAllProcessOutput();
        EXPECT_TRUE (process.waitForProcessToFinish (60000));
        result.exitCode = (int) process.getExitCode();
        return result;
    }

    // Names and sizes of everything in the folder, hidden files too.
    juce::StringArray folderContents() const
    {
        juce::StringArray contents;
        // Not recursive, so a file inside a subfolder would not show. Each entry pairs a name with
        // a size, so rewriting an existing file with different content usually shows up as a
        // changed size.
        for (const auto& entry : juce::RangedDirectoryIterator (folder_, false, "*", juce::File::findFilesAndDirectories))
            contents.add (entry.getFile().getFileName() + " " + juce::String (entry.getFileSize()));
        // Sorting makes two snapshots comparable whatever order the directory iterator returns.
        contents.sort (false);
        return contents;
    }

    struct WavInfo
    {
        int channels = 0;
        juce::int64 samples = 0;
        double sampleRate = 0.0;
        unsigned int bits = 0;
        bool floatingPoint = false;
        // Starts true and is replaced by inspect() from the measured peak levels.
        bool silent = true;
    };

    // Returns an empty optional when the file cannot be opened as a WAV. Passing true hands the
    // stream to createReaderFor.
    static std::optional<WavInfo> inspect (const juce::File& wavFile)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (wavFile.createInputStream().release(), true));
        if (reader == nullptr)
            return {};

        WavInfo info { (int) reader->numChannels, reader->lengthInSamples, reader->sampleRate, reader->bitsPerSample,
                       reader->usesFloatingPointData };
        juce::Range<float> range;
        // Asks for one range, so only the first channel's minimum and maximum are measured.
        reader->readMaxLevels (0, reader->lengthInSamples, &range, 1);
        // Counts as silent only when both the lowest and the highest sample are exactly zero.
        info.silent = range.getStart() == 0.0f && range.getEnd() == 0.0f;
        return info;
    }

    juce::File folder_;
};

// name becomes the test's name through the lambda at the end of the suite, and reason must appear
// somewhere in the program's output.
struct BadInput
{
    const char* name;
    juce::StringArray arguments; // "@name" stands for the file of that name in the test's folder
    const char* reason;
};

// Lets googletest print a parameter by its name instead of dumping its bytes.
std::ostream& operator<< (std::ostream& stream, const BadInput& badInput) { return stream << badInput.name; }

class HostProgramBadInput : public HostProgram,
                            public ::testing::WithParamInterface<BadInput>
{
protected:
    // Replaces each "@name" with its full path in this test's folder. For example,
    // "@missing/out.wav" resolves to a file inside a subfolder that does not exist. Other
    // arguments are passed unchanged.
    juce::StringArray arguments() const
    {
        juce::StringArray resolved;
        for (const auto& argument : GetParam().arguments)
            resolved.add (argument.startsWith ("@") ? path (argument.substring (1)) : argument);
        return resolved;
    }
};
} // namespace

TEST_P (HostProgramBadInput, ExitsWithStatus2AndOneLineAndLeavesTheFolderAsItWas)
{
    // Inputs shared by several cases: a text file with a .wav name, a three-channel WAV, and a
    // directory named folder.wav. They are created before the snapshot, so they count as part of
    // the untouched folder.
    file ("notes.wav").replaceWithText ("this is not audio");
    ASSERT_TRUE (writeWav (file ("three.wav"), 3, 48000.0, 16));
    file ("folder.wav").createDirectory();
    const auto before = folderContents();

    const auto result = run (arguments());

    EXPECT_EQ (result.exitCode, 2) << result.output;
    EXPECT_TRUE (result.output.startsWith ("brenvik-wobbleton: error: ")) << result.output;
    EXPECT_TRUE (result.output.contains (GetParam().reason)) << result.output;
    // trimEnd drops the final newline, so any CR or LF still left means the program printed more
    // than one line.
    EXPECT_EQ (result.output.trimEnd().indexOfAnyOf ("\r\n"), -1) << "one line only:\n" << result.output;
    // An equal snapshot shows that no out.wav, state, preset or temporary file was left behind.
    EXPECT_EQ (folderContents(), before) << "no output and no temporary file may be left";
}

// Each case's name becomes its test name, so names must be unique and valid as googletest
// identifiers.
INSTANTIATE_TEST_SUITE_P (Cases, HostProgramBadInput, ::testing::Values (
    BadInput { "missing_input", { "@missing.wav", "@out.wav" }, "no such file" },
    BadInput { "input_is_a_folder", { "@folder.wav", "@out.wav" }, "it is a folder" },
    BadInput { "input_not_a_wav", { "@notes.wav", "@out.wav" }, "is not a WAV file" },
    BadInput { "three_channel_input", { "@three.wav", "@out.wav" }, "has 3 channels" },
    BadInput { "stereo_to_mono", { "--channels", "1", "@stereo.wav", "@out.wav" }, "does not accept 2 input and 1 output" },
    BadInput { "unknown_parameter", { "--set", "wobble=0.5", "@stereo.wav", "@out.wav" }, "unknown parameter 'wobble'" },
    BadInput { "value_above_1", { "--set", "level=1.5", "@stereo.wav", "@out.wav" }, "the value of level must lie between 0 and 1" },
    BadInput { "value_below_0", { "--set", "BWbt_000900=-0.1", "@stereo.wav", "@out.wav" }, "the value of BWbt_000900 must lie between 0 and 1" },
    BadInput { "value_not_a_number", { "--set", "level=loud", "@stereo.wav", "@out.wav" }, "the value of level is not a number" },
    BadInput { "block_0", { "--block", "0", "@stereo.wav", "@out.wav" }, "--block needs a whole number" },
    BadInput { "block_negative", { "--block", "-256", "@stereo.wav", "@out.wav" }, "--block needs a whole number" },
    BadInput { "output_folder_missing", { "@stereo.wav", "@missing/out.wav" }, "its folder does not exist" },
    BadInput { "output_is_a_folder", { "@stereo.wav", "@folder.wav" }, "it is a folder" },
    BadInput { "state_output_is_a_folder", { "--save-state", "@folder.wav", "@stereo.wav", "@out.wav" }, "it is a folder" },
    BadInput { "preset_output_folder_missing", { "--save-preset", "@missing/p.twbnp", "@stereo.wav", "@out.wav" }, "its folder does not exist" },
    BadInput { "state_missing", { "--state", "@missing.state", "@stereo.wav", "@out.wav" }, "cannot read the state file" },
    BadInput { "preset_missing", { "--preset", "@missing.twbnp", "@stereo.wav", "@out.wav" }, "no such file" },
    BadInput { "preset_not_a_preset", { "--preset", "@notes.wav", "@stereo.wav", "@out.wav" }, "is not a preset of this format" },
    BadInput { "unknown_option", { "--loud", "@stereo.wav", "@out.wav" }, "unknown option '--loud'" },
    BadInput { "no_files", {}, "no input and output file given" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// The three runs fail in different ways: an unknown parameter, a channel layout the program
// refuses, and input that is not a WAV. Each one targets the same existing out.wav.
TEST_F (HostProgram, AFailedRenderLeavesAnExistingOutputFileUntouched)
{
    const auto output = file ("out.wav");
    output.replaceWithText ("an earlier take");
    file ("notes.wav").replaceWithText ("this is not audio");

    for (const auto& arguments : { juce::StringArray { "--set", "wobble=0.5", path ("stereo.wav"), output.getFullPathName() },
                                   juce::StringArray { "--channels", "1", path ("stereo.wav"), output.getFullPathName() },
                                   juce::StringArray { path ("notes.wav"), output.getFullPathName() } })
    {
        SCOPED_TRACE (arguments.joinIntoString (" "));
        EXPECT_EQ (run (arguments).exitCode, 2);
        // The earlier text must survive each failure byte for byte.
        EXPECT_EQ (output.loadFileAsString(), "an earlier take");
    }
}

TEST_F (HostProgram, RendersA32BitFloatWavLikeItsInputAndReplacesAnEarlierOutput)
{
    const auto output = file ("out.wav");
    output.replaceWithText ("an earlier take");

    // The block size of 333 divides neither 4800 nor 5859 (17 × 333 = 5661), so the last block is
    // shorter than the others.
    const auto stereo = run ({ "--set", "level=0.5", "--bpm", "100", "--block", "333", path ("stereo.wav"), output.getFullPathName() });
    EXPECT_EQ (stereo.exitCode, 0) << stereo.output;
    // The program replaces the earlier text file, and its report starts with the output path.
    EXPECT_TRUE (stereo.output.startsWith ("wrote " + output.getFullPathName())) << stereo.output;
    const auto info = inspect (output);
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (info->channels, 2);
    // The tail is 24 ms at 44100 Hz, which is 1058.4 samples rounded up to 1059. Added to 4800
    // that gives 5859, the count the program's report must show.
    EXPECT_EQ (info->samples, 4800 + 1059) << "the input and the effect's tail of 24 ms";
    EXPECT_TRUE (stereo.output.contains ("5859 samples at 44100 Hz")) << stereo.output;
    EXPECT_EQ (info->sampleRate, 44100.0);
    EXPECT_EQ (info->bits, 32u);
    EXPECT_TRUE (info->floatingPoint);
    EXPECT_FALSE (info->silent);

    const auto widened = file ("wide.wav");
    // A 16-bit mono input at 48000 Hz must come out as 2-channel, 32-bit float output at the same
    // rate.
    const auto monoToStereo = run ({ "--channels", "2", path ("mono.wav"), widened.getFullPathName() });
    EXPECT_EQ (monoToStereo.exitCode, 0) << monoToStereo.output;
    const auto wideInfo = inspect (widened);
    ASSERT_TRUE (wideInfo.has_value());
    EXPECT_EQ (wideInfo->channels, 2);
    EXPECT_EQ (wideInfo->sampleRate, 48000.0);
    EXPECT_EQ (wideInfo->bits, 32u) << "the output is 32-bit float whatever the input's format";

    // Exactly four entries: stereo.wav, mono.wav, out.wav and wide.wav, so a successful run leaves
    // no temporary file either.
    EXPECT_EQ (folderContents().size(), 4) << folderContents().joinIntoString (", ");
}

// A preset another XML tool has saved (UTF-16, a byte-order mark, comments around the root)
// loads as the program's own and renders the same samples.
TEST_F (HostProgram, PresetsSavedByOtherToolsLoadAndRenderTheSame)
{
    // Saves the preset while rendering first.wav. That render only serves to produce own.twbnp.
    const auto saved = run ({ "--set", "level=0.3", "--set", "depthAmount=0.8", "--set", "stereo=1", "--save-preset", path ("own.twbnp"),
                              path ("stereo.wav"), path ("first.wav") });
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    const auto text = file ("own.twbnp").loadFileAsString();
    ASSERT_TRUE (text.contains ("tavlenPatch"));

    // The reference is rendered from the saved preset, not from the --set values, so every variant
    // below is compared with a preset-driven render.
    const auto reference = run ({ "--preset", path ("own.twbnp"), path ("stereo.wav"), path ("reference.wav") });
    ASSERT_EQ (reference.exitCode, 0) << reference.output;
    juce::MemoryBlock expected;
    ASSERT_TRUE (file ("reference.wav").loadFileAsData (expected));

    juce::MemoryOutputStream utf16;
    // The declaration's encoding is changed to match the bytes, and writeText then writes UTF-16
    // with a byte-order mark. A null line ending leaves the text's line breaks as they are.
    utf16.writeText (text.replace ("UTF-8", "UTF-16"), true, true, nullptr);
    ASSERT_TRUE (file ("utf16.twbnp").replaceWithData (utf16.getData(), utf16.getDataSize()));
    // The "<?a tool?>" sits inside the comment, so it is comment text and not a processing
    // instruction.
    ASSERT_TRUE (file ("commented.twbnp").replaceWithText ("<!-- exported by <?a tool?> -->\r\n" + text));
    // Written as bytes: the mark must not be re-encoded as text.
    juce::MemoryBlock bom ("\xef\xbb\xbf", 3);
    bom.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // 26 is the byte length of the literal without its terminator: a newline, the 24-character
    // processing instruction, and a newline, placed after the root element.
    bom.append ("\n<?seen by another tool?>\n", 26);
    ASSERT_TRUE (file ("bom.twbnp").replaceWithData (bom.getData(), bom.getSize()));

    for (const auto* name : { "utf16", "bom", "commented" })
    {
        SCOPED_TRACE (name);
        const auto result = run ({ "--preset", path (juce::String (name) + ".twbnp"), path ("stereo.wav"), path (juce::String (name) + ".wav") });
        EXPECT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.contains ("loaded")) << result.output;
        juce::MemoryBlock rendered;
        ASSERT_TRUE (file (juce::String (name) + ".wav").loadFileAsData (rendered));
        // Whole WAV files must match byte for byte, so a preset loaded from any of these encodings
        // has to give exactly the same rendered samples.
        EXPECT_TRUE (rendered == expected);
    }

    // A broken one is refused with the reason.
    ASSERT_TRUE (file ("broken.twbnp").replaceWithText (text.upToLastOccurrenceOf ("</Properties>", false, false)));
    // The preset text is cut off before its last "</Properties>", which leaves elements unclosed,
    // and the program must reject it as not well-formed XML.
    const auto broken = run ({ "--preset", path ("broken.twbnp"), path ("stereo.wav"), path ("broken.wav") });
    EXPECT_EQ (broken.exitCode, 2);
    EXPECT_TRUE (broken.output.contains ("is not a preset of this format: not well-formed XML")) << broken.output;
    // A refused preset must not create the output file.
    EXPECT_FALSE (file ("broken.wav").exists());
}

TEST_F (HostProgram, InfoListsTheFourteenParametersAndTheHostsMasterBypass)
{
    const auto result = run ({ "--info" });
    EXPECT_EQ (result.exitCode, 0) << result.output;

    // Fourteen parameter IDs, including both BWbt_000500 and BWbt_000501, plus the host's bypass
    // ID.
    for (const auto* id : { "BWbt_000000", "BWbt_000100", "BWbt_000200", "BWbt_000300", "BWbt_000400", "BWbt_000500", "BWbt_000501",
                            "BWbt_000600", "BWbt_000700", "BWbt_000800", "BWbt_000900", "BWbt_001000", "BWbt_001100", "BWbt_001200",
                            "MasterBypassID" })
        EXPECT_TRUE (result.output.contains (id)) << id;

    // stereo -> mono is not in the list, which matches the stereo_to_mono bad-input case.
    EXPECT_TRUE (result.output.contains ("mono -> mono, mono -> stereo, stereo -> stereo")) << result.output;
    EXPECT_TRUE (result.output.contains ("programs: none shown to hosts")) << result.output;
}

TEST_F (HostProgram, DemoWritesThePhraseAs32BitFloatAt48kHz)
{
    const auto demo = file ("demo.wav");
    const auto result = run ({ "--demo", demo.getFullPathName() });
    EXPECT_EQ (result.exitCode, 0) << result.output;

    const auto info = inspect (demo);
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (info->sampleRate, 48000.0);
    EXPECT_EQ (info->bits, 32u);
    EXPECT_TRUE (info->floatingPoint);
    EXPECT_EQ (info->channels, 1);
    // 7.6 s at 48000 Hz is 364800 samples, and the 24 ms tail is exactly 1152 samples, so the file
    // holds 365952 samples in total.
    EXPECT_EQ (info->samples, (juce::int64) (7.6 * 48000.0) + 1152) << "the phrase and the effect's tail of 24 ms";
    EXPECT_FALSE (info->silent);
}

TEST_F (HostProgram, HelpPrintsTheUsageAndSucceeds)
{
    const auto result = run ({ "--help" });
    EXPECT_EQ (result.exitCode, 0);
    // The usage text must describe the output length in the same terms the render tests check: the
    // input plus a 24 ms tail.
    EXPECT_TRUE (result.output.startsWith ("usage: brenvik-wobbleton")) << result.output;
    EXPECT_TRUE (result.output.contains ("the input plus the effect's tail of 24 ms")) << result.output;
}
