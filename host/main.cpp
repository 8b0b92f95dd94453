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

    const auto output = OfflineRenderer::render (input.samples, input.sampleRate, commandLine->settings, error);
    if (! output.has_value())
        return fail (error);

    if (! WavFiles::write (commandLine->outputFile, *output, input.sampleRate, error))
        return fail (error);

    std::cout << "wrote " << commandLine->outputFile.getFullPathName() << " (" << output->getNumChannels() << " channel(s), "
              << output->getNumSamples() << " samples at " << input.sampleRate << " Hz)" << std::endl;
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
