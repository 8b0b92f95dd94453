// libFuzzer target for the host program's own path from an input file to its output: the bytes
// are an audio file on disk, rendered through the effect exactly as `brenvik-wobbleton IN OUT`
// does (path checks, libsndfile reading, streaming render, temporary output, header completion,
// rename). The rules after each file: a refusal is one line and leaves no file behind; a render
// leaves exactly its output, a float WAV that libsndfile reads back with as many samples as reported,
// all of them finite. A broken rule aborts.
//
// Build: a clang build directory with -DWOBBLETON_SANITIZERS=ON -DWOBBLETON_BUILD_FUZZERS=ON.
// Run:   LSAN_OPTIONS=suppressions=fuzz/leak-sanitizer.supp:print_suppressions=0 \
//        AudioFileFuzzer -max_total_time=300 -dict=fuzz/audio.dict new-corpus/ fuzz/audio-corpus/
#include "host/RenderCommand.h"

#include <juce_events/juce_events.h>

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{
void require (bool holds, const char* rule)
{
    if (holds)
        return;

    std::fprintf (stderr, "AudioFileFuzzer: broken rule: %s\n", rule);
    std::fflush (stderr);
    __builtin_trap();
}

// A folder of this process's own, for the input file and the output; removed at exit.
struct ScratchFolder
{
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wobbleton-audio-fuzz-" + juce::String (::getpid())))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

// Everything in the folder other than the input file, hidden files included.
juce::StringArray otherEntries (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName() != "input")
            names.add (entry.getFile().getFileName());
    return names;
}

void writeInput (const juce::File& file, const std::uint8_t* data, size_t size)
{
    std::FILE* stream = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    require (stream != nullptr && std::fwrite (data, 1, size, stream) == size && std::fclose (stream) == 0, "the input file can be written");
}

// Reads the output back; returns its length in samples, or -1 when it is not a float WAV (or
// RF64) with finite samples.
juce::int64 readBack (const juce::File& file)
{
    SF_INFO info {};
    auto* handle = sf_open (file.getFullPathName().toRawUTF8(), SFM_READ, &info);
    if (handle == nullptr)
        return -1;

    juce::int64 length = 0;
    // RF64 when the input's header promised more than a WAV file holds (a compressed file's
    // header can promise anything).
    bool finite = info.format == (SF_FORMAT_WAV | SF_FORMAT_FLOAT) || info.format == (SF_FORMAT_RF64 | SF_FORMAT_FLOAT);
    std::vector<float> block ((size_t) 4096 * (size_t) info.channels);
    for (sf_count_t count; (count = sf_readf_float (handle, block.data(), 4096)) > 0;)
    {
        for (sf_count_t i = 0; i < count * info.channels; ++i)
            finite = finite && std::isfinite (block[(size_t) i]);
        length += count;
    }
    sf_close (handle);
    return finite ? length : -1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static juce::ScopedJuceInitialiser_GUI juce;

    static const ScratchFolder scratch;
    const auto& folder = scratch.folder;
    const auto input = folder.getChildFile ("input");
    const auto output = folder.getChildFile ("output.wav");
    output.deleteFile();
    writeInput (input, data, size);

    CommandLine commandLine;
    commandLine.mode = CommandLine::Mode::render;
    commandLine.inputFile = input;
    commandLine.outputFile = output;

    std::ostringstream report, progress;
    juce::String error;
    const auto rendered = RenderCommand::run (commandLine, report, progress, false, error);

    if (rendered)
    {
        require (otherEntries (folder) == juce::StringArray { "output.wav" }, "a render leaves its output and nothing else");
        const auto written = readBack (output);
        require (written >= 0, "the output is a float WAV of finite samples");
        require (report.str().find (" " + std::to_string (written) + " samples") != std::string::npos,
                 "the output holds as many samples as reported");
    }
    else
    {
        require (error.isNotEmpty() && ! error.containsAnyOf ("\r\n"), "a refusal is one line");
        require (otherEntries (folder).isEmpty(), "a refusal leaves no file behind");
    }
    return 0;
}
