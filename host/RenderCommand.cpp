/*
 * Carries out one render or demo command. It resolves every output and refuses any that names an
 * input, checks that a state or preset file can be read, and opens the samples (a generated
 * phrase, or an audio file). Next it creates a temporary file for each output, streams the render
 * into the audio one, and writes the state and preset into the others. Only then does it commit
 * them all at once and report what was written. The slot indexes tie each output to its temporary
 * file, so they rely on resolveOutputs listing the outputs in a fixed order: audio, state, preset.
 */
#include "host/RenderCommand.h"

#include "host/AudioFileReader.h"
#include "host/AudioFileWriter.h"
#include "host/BufferStreams.h"
#include "host/DemoPhrase.h"
#include "host/DocumentFiles.h"
#include "host/FileChecks.h"
#include "host/OfflineRenderer.h"
#include "host/RenderProgress.h"
#include "host/TemporaryOutputs.h"

namespace
{
// The outputs the command line asks for, resolved and checked, in the order they are reported.
std::optional<std::vector<FileChecks::OutputTarget>> resolveOutputs (const CommandLine& commandLine, juce::String& error)
{
    // A default juce::File means that output was not asked for, and it is skipped. The order of
    // this list fixes the slot numbers that run() uses.
    std::vector<FileChecks::OutputTarget> outputs;
    for (const auto& [file, role] : { std::pair { commandLine.outputFile, "the output" },
                                      std::pair { commandLine.saveStateFile, "the state output" },
                                      std::pair { commandLine.savePresetFile, "the preset output" } })
    {
        if (file == juce::File())
            continue;
        auto target = FileChecks::resolveOutput (file, role, error);
        // Stops at the first output that fails, and resolveOutput has already filled error.
        if (! target.has_value())
            return {};
        outputs.push_back (std::move (*target));
    }
    return outputs;
}

// In demo mode there is no input file, so only a state or preset file can collide with an output.
std::vector<FileChecks::NamedPath> namedInputs (const CommandLine& commandLine)
{
    std::vector<FileChecks::NamedPath> inputs;
    if (commandLine.mode == CommandLine::Mode::render)
        inputs.push_back ({ commandLine.inputFile, "the input" });
    if (commandLine.settings.stateToLoad != juce::File())
        inputs.push_back ({ commandLine.settings.stateToLoad, "the state file" });
    if (commandLine.settings.presetToLoad != juce::File())
        inputs.push_back ({ commandLine.settings.presetToLoad, "the preset file" });
    return inputs;
}
} // namespace

bool RenderCommand::run (const CommandLine& commandLine, std::ostream& report, std::ostream& progressStream, bool showProgress,
                         juce::String& error)
{
    const auto outputs = resolveOutputs (commandLine, error);
    if (! outputs.has_value() || ! FileChecks::checkNoOutputAliases (namedInputs (commandLine), *outputs, error))
        return false;

    // A state or preset that cannot be applied is refused before any output is begun.
    if (commandLine.settings.stateToLoad != juce::File() && ! DocumentFiles::readState (commandLine.settings.stateToLoad, error))
        return false;
    // The preset read here is only tested for success, so a bad preset fails before any temporary
    // file exists.
    if (commandLine.settings.presetToLoad != juce::File() && DocumentFiles::readPreset (commandLine.settings.presetToLoad, error) == nullptr)
        return false;

    juce::AudioBuffer<float> demoPhrase;
    std::unique_ptr<SampleSource> source;
    // A non-owning view of the file reader, which stays usable after ownership moves into source.
    // It is used for the checks after the render and stays null in demo mode.
    const AudioFileReader* fileReader = nullptr;
    if (commandLine.mode == CommandLine::Mode::demo)
    {
        demoPhrase = DemoPhrase::generate();
        source = std::make_unique<BufferSource> (demoPhrase, DemoPhrase::sampleRate);
    }
    else
    {
        auto reader = AudioFileReader::open (commandLine.inputFile, error);
        if (reader == nullptr)
            return false;
        fileReader = reader.get();
        source = std::move (reader);
    }

    // On any early return from here on, the destructor of temporaries discards every temporary
    // file created so far.
    TemporaryOutputs temporaries;
    std::vector<int> slots;
    for (const auto& output : *outputs)
    {
        // slots[i] belongs to (*outputs)[i], so slots[0] is the audio output.
        slots.push_back (temporaries.add (output.resolved, error));
        if (slots.back() < 0)
            return false;
    }

    // The output is the input plus the effect's tail: the WAV/RF64 choice and the progress line
    // count both.
    const auto outputChannels = OfflineRenderer::outputChannelsFor (commandLine.settings, source->getNumChannels());
    // Stays empty when the source does not know its length. The progress line then shows only the
    // position.
    std::optional<juce::int64> expectedOutputLength;
    if (const auto inputLength = source->getExpectedLength())
        expectedOutputLength = OfflineRenderer::outputLengthFor (commandLine.settings, *inputLength, source->getSampleRate());

    auto writer = AudioFileWriter::create (temporaries.getDescriptor (slots[0]), commandLine.outputFile, outputChannels,
                                           source->getSampleRate(), expectedOutputLength, error);
    if (writer == nullptr)
        return false;

    // The progress object lives only inside this block, so its destructor wipes the progress line
    // before any error or warning reaches progressStream.
    std::optional<RenderResult> result;
    {
        RenderProgress progress (progressStream, showProgress, expectedOutputLength, source->getSampleRate());
        result = OfflineRenderer::render (*source, *writer, commandLine.settings, error,
                                          [&progress] (juce::int64 done) { progress.update (done); });
    }
    if (! result.has_value() || ! writer->finish (error))
        return false;

    // The tail alone would look like a render: an input with nothing to read is refused instead.
    if (fileReader != nullptr)
        if (const auto nothingRead = fileReader->describeNothingRead())
        {
            error = *nothingRead;
            return false;
        }

    // Slot 1 goes to the state output when there is one, and the preset takes the next slot. With
    // only a preset asked for, the preset gets slot 1, just as resolveOutputs listed it.
    size_t next = 1;
    if (commandLine.saveStateFile != juce::File()
        && ! temporaries.write (slots[next++], result->stateChunk.getData(), result->stateChunk.getSize(), error))
        return false;

    if (commandLine.savePresetFile != juce::File())
    {
        // The editor's own preset format: the framework's default XML text form.
        juce::MemoryOutputStream text;
        result->presetXml.writeTo (text, {});
        if (! temporaries.write (slots[next++], text.getData(), text.getDataSize(), error))
            return false;
    }

    // No target is touched before this point, so any failure above leaves the existing files as
    // they were.
    if (! temporaries.commit (error))
        return false;

    // Rendered as far as it goes, but not in silence: the header promised more.
    if (fileReader != nullptr)
        if (const auto shortfall = fileReader->describeShortfall())
            progressStream << "brenvik-wobbleton: warning: " << shortfall->replaceCharacters ("\r\n", "  ") << std::endl;

    if (result->presetReport.isNotEmpty())
        report << "preset " << commandLine.settings.presetToLoad.getFullPathName() << ": " << result->presetReport << std::endl;

    // The reported length is what the writer actually took, which can differ from
    // expectedOutputLength.
    report << "wrote " << commandLine.outputFile.getFullPathName() << " (" << outputChannels << " channel(s), " << writer->getLengthWritten()
           << " samples at " << source->getSampleRate() << " Hz, " << writer->describeWrittenFormat() << ")" << std::endl;
    if (commandLine.saveStateFile != juce::File())
        report << "wrote state " << commandLine.saveStateFile.getFullPathName() << std::endl;
    if (commandLine.savePresetFile != juce::File())
        report << "wrote preset " << commandLine.savePresetFile.getFullPathName() << std::endl;
    return true;
}
