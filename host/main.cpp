// brenvik-wobbleton: renders audio offline through the effect, as a host would, and shows what
// a host sees when it registers the plug-in.

#include "host/CommandLine.h"
#include "host/DemoPhrase.h"
#include "host/OfflineRenderer.h"
#include "host/PluginRegistration.h"
#include "host/WavFiles.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
constexpr int exitBadInput = 2;

int fail (const juce::String& message)
{
    std::cerr << "brenvik-wobbleton: error: " << message << std::endl;
    return exitBadInput;
}

int run (const juce::StringArray& arguments)
{
    juce::String error;
    const auto commandLine = CommandLine::parse (arguments, error);
    if (! commandLine.has_value())
        return fail (error);

    switch (commandLine->mode)
    {
        case CommandLine::Mode::help:
            std::cout << CommandLine::usage();
            return 0;

        case CommandLine::Mode::info:
            std::cout << PluginRegistration::read().describe();
            return 0;

        case CommandLine::Mode::render:
        case CommandLine::Mode::demo:
            break;
    }

    // Every output's folder must exist, and no output may be a folder, before anything is rendered
    // or written: a later output that fails would leave an earlier one behind, and replacing an
    // empty folder would remove it.
    for (const auto& file : { commandLine->outputFile, commandLine->saveStateFile, commandLine->savePresetFile })
    {
        if (file != juce::File() && ! file.getParentDirectory().isDirectory())
            return fail ("cannot write '" + file.getFullPathName() + "': its folder does not exist");
        if (file.isDirectory())
            return fail ("cannot write '" + file.getFullPathName() + "': it is a folder");
    }

    WavFiles::Audio input;
    if (commandLine->mode == CommandLine::Mode::demo)
    {
        input.samples = DemoPhrase::generate();
        input.sampleRate = DemoPhrase::sampleRate;
    }
    else
    {
        auto audio = WavFiles::read (commandLine->inputFile, error);
        if (! audio.has_value())
            return fail (error);
        input = std::move (*audio);
    }

    const auto result = OfflineRenderer::render (input.samples, input.sampleRate, commandLine->settings, error);
    if (! result.has_value())
        return fail (error);

    if (result->presetReport.isNotEmpty())
        std::cout << "preset " << commandLine->settings.presetToLoad.getFullPathName() << ": " << result->presetReport << std::endl;

    if (! WavFiles::write (commandLine->outputFile, result->audio, input.sampleRate, error))
        return fail (error);

    std::cout << "wrote " << commandLine->outputFile.getFullPathName() << " (" << result->audio.getNumChannels() << " channel(s), "
              << result->audio.getNumSamples() << " samples at " << input.sampleRate << " Hz)" << std::endl;

    if (commandLine->saveStateFile != juce::File())
    {
        // Written through a temporary file that replaces the target only once complete.
        if (! commandLine->saveStateFile.replaceWithData (result->stateChunk.getData(), result->stateChunk.getSize()))
            return fail ("cannot write the state file '" + commandLine->saveStateFile.getFullPathName() + "'");
        std::cout << "wrote state " << commandLine->saveStateFile.getFullPathName() << std::endl;
    }

    if (commandLine->savePresetFile != juce::File())
    {
        // The editor's own preset format: the framework's default XML text form.
        if (! result->presetXml.writeTo (commandLine->savePresetFile))
            return fail ("cannot write the preset file '" + commandLine->savePresetFile.getFullPathName() + "'");
        std::cout << "wrote preset " << commandLine->savePresetFile.getFullPathName() << std::endl;
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        return run (arguments);
    }
    catch (const std::exception& e)
    {
        return fail (juce::String ("unexpected failure: ") + e.what());
    }
}
