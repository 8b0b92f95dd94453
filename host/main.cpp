// brenvik-wobbleton: renders audio offline through the effect, as a host would, and shows what
// a host sees when it registers the plug-in.

#include "common/TextFromBytes.h"
#include "host/CommandLine.h"
#include "host/PluginRegistration.h"
#include "host/RenderCommand.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <unistd.h>

namespace
{
// Every failure, including an unexpected exception, exits with this code.
constexpr int exitBadInput = 2;

int fail (const juce::String& message)
{
    // One line, whatever a file name holds.
    std::cerr << "brenvik-wobbleton: error: " << message.replaceCharacters ("\r\n", "  ") << std::endl;
    return exitBadInput;
}

int run (const juce::StringArray& arguments)
{
    juce::String error;
    const auto commandLine = CommandLine::parse (arguments, error);
    if (! commandLine.has_value())
        return fail (error);

    // Help and info print to standard output and return at once; only render and demo go on to
    // RenderCommand.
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

    // RenderCommand is told whether standard error is a terminal.
    if (! RenderCommand::run (*commandLine, std::cout, std::cerr, ::isatty (STDERR_FILENO) == 1, error))
        return fail (error);

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Held for the whole of main, so JUCE is initialised before any command runs and shut down
    // after.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i)
        arguments.add (Tavlen::textFromBytes (argv[i]));

    try
    {
        return run (arguments);
    }
    catch (const std::exception& e)
    {
        // Only std::exception is caught; its message goes out as one error line, like any other
        // failure.
        return fail (juce::String ("unexpected failure: ") + e.what());
    }
}
