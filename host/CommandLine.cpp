/*
 * Turns the program's arguments into a CommandLine. Options are read in one pass, each value
 * checked for form and range as it comes, and the remaining arguments are collected as file names.
 * After the pass the mode is chosen: --help returns at once, --info takes no files, --demo takes
 * one output, and rendering takes an input and an output. Names are resolved against the current
 * working directory, and an empty name or one ending in a slash is refused before it becomes a
 * file. The usage text takes the effect's tail length from the processor.
 */
#include "host/CommandLine.h"

#include "host/HostInstance.h"
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
// The effect's tail in milliseconds, as the usage text shows it ("24").
juce::String tailText()
{
    // Whole milliseconds show without a fraction and others with one decimal: a tail of 0.024 s
    // gives "24", one of 0.0125 s gives "12.5". The 1e-6 ms tolerance absorbs rounding in the
    // multiplication.
    const auto ms = BrenvikWobbletonAudioProcessor::tailLengthSeconds() * 1000.0;
    return std::abs (ms - std::round (ms)) < 1.0e-6 ? juce::String (juce::roundToInt (ms)) : juce::String (ms, 1);
}

// The whole text must be a finite number.
std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return {};

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    // errno is cleared first because strtod only sets it on failure. ERANGE then marks overflow or
    // underflow ("1e400", "1e-400"), and an end short of the string marks trailing text, so "0.5x"
    // is refused; "inf" and "nan" parse but fail the finite test.
    errno = 0;
    const auto value = std::strtod (utf8.c_str(), &end);

    if (end != utf8.c_str() + utf8.size() || errno == ERANGE || ! std::isfinite (value))
        return {};
    return value;
}

std::optional<int> parseWholeNumber (const juce::String& text)
{
    const auto value = parseNumber (text);
    // Accepts only integral values no larger than 1e9 in size, so the cast to int cannot overflow:
    // "2", "2.0" and "1e3" pass, "2.5" does not.
    if (! value.has_value() || *value != std::floor (*value) || std::abs (*value) > 1.0e9)
        return {};
    return (int) *value;
}

juce::File fileArgument (const juce::String& path)
{
    // Relative names are taken from the working directory as it is when parsing.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// A path that ends in a slash names a folder; turned into a juce::File it would lose the slash and
// name a file instead.
bool namesAFolder (const juce::String& path, juce::String& error)
{
    if (! path.endsWithChar ('/'))
        return false;
    error = "'" + path + "' names a folder, not a file";
    return true;
}

// An empty name, turned into a juce::File, would name the current folder.
bool isEmptyName (const juce::String& path, const char* role, juce::String& error)
{
    if (path.isNotEmpty())
        return false;
    error = "the " + juce::String (role) + " file name is empty";
    return true;
}
} // namespace

std::optional<CommandLine> CommandLine::parse (const juce::StringArray& arguments, juce::String& error)
{
    CommandLine commandLine;
    // Render is the mode unless --help, --info or --demo changes it; the struct's own default of
    // help is replaced here.
    commandLine.mode = Mode::render;
    juce::StringArray files;
    bool demo = false;
    bool info = false;
    bool optionsEnded = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        if (optionsEnded)
        {
            files.add (argument);
            continue;
        }

        // Takes the argument after the option by advancing i, so the loop does not see it again. A
        // value may begin with '-': "--bpm -5" reaches the range check. When the option comes
        // last, the error names it, as in "--bpm needs a value".
        auto nextValue = [&] () -> std::optional<juce::String>
        {
            if (i + 1 >= arguments.size())
            {
                error = argument + " needs a value";
                return {};
            }
            return arguments[++i];
        };

        if (argument == "--")
        {
            optionsEnded = true; // what follows are files, even when they begin with '-'
        }
        else if (argument == "--help" || argument == "-h")
        {
            commandLine.mode = Mode::help;
            return commandLine;
        }
        else if (argument == "--info")
        {
            info = true;
        }
        else if (argument == "--demo")
        {
            demo = true;
        }
        else if (argument == "--host-bypass")
        {
            commandLine.settings.hostBypass = true;
        }
        else if (argument == "--set")
        {
            // Each --set adds one entry to parameterValues, in the order given and with repeats
            // kept, unless it names the host's bypass; no name is matched against the parameters
            // here.
            const auto assignment = nextValue();
            if (! assignment)
                return {};

            // Splits at the first '=' and trims only the name; parseNumber trims the value, so
            // "Mix = 0.5" gives Mix and 0.5. Without '=', upToFirstOccurrenceOf returns the whole
            // text, hence the contains check below.
            const auto name = assignment->upToFirstOccurrenceOf ("=", false, false).trim();
            const auto valueText = assignment->fromFirstOccurrenceOf ("=", false, false);
            if (! assignment->contains ("=") || name.isEmpty())
            {
                error = "--set needs NAME=VALUE, got '" + *assignment + "'";
                return {};
            }

            const auto value = parseNumber (valueText);
            if (! value.has_value())
            {
                error = "the value of " + name + " is not a number: '" + valueText + "'";
                return {};
            }
            // Both ends are allowed: 0 and 1 pass, 1.01 does not.
            if (*value < 0.0 || *value > 1.0)
            {
                error = "the value of " + name + " must lie between 0 and 1, got " + valueText.trim();
                return {};
            }
            // The host's own master bypass, which --info lists beside the parameters: a switch
            // of the host (on from 0.5), the same as --host-bypass; the later one has the last word.
            if (name == HostInstance::masterBypassId || name == HostInstance::masterBypassName)
                commandLine.settings.hostBypass = *value >= 0.5;
            else
                commandLine.settings.parameterValues.emplace_back (name, (float) *value);
        }
        else if (argument == "--state" || argument == "--save-state" || argument == "--preset" || argument == "--save-preset")
        {
            const auto path = nextValue();
            if (! path)
                return {};
            // An empty name would otherwise resolve to the working directory itself.
            if (path->isEmpty())
            {
                error = argument + " needs a file name";
                return {};
            }
            if (namesAFolder (*path, error))
                return {};

            const auto file = fileArgument (*path);
            // All four options share the checks above and differ only in where the file is stored.
            if (argument == "--state")
                commandLine.settings.stateToLoad = file;
            else if (argument == "--preset")
                commandLine.settings.presetToLoad = file;
            else if (argument == "--save-state")
                commandLine.saveStateFile = file;
            else
                commandLine.savePresetFile = file;
        }
        else if (argument == "--bpm")
        {
            const auto text = nextValue();
            if (! text)
                return {};
            const auto bpm = parseNumber (*text);
            // Above 0 and at most 1000: "0" and "-5" are refused, "1000" is accepted.
            if (! bpm.has_value() || *bpm <= 0.0 || *bpm > 1000.0)
            {
                error = "--bpm needs a tempo above 0 and at most 1000, got '" + *text + "'";
                return {};
            }
            commandLine.settings.bpm = *bpm;
        }
        else if (argument == "--block")
        {
            const auto text = nextValue();
            if (! text)
                return {};
            const auto blockSize = parseWholeNumber (*text);
            // From 1 to maximumBlockSize (1 << 20, which is 1048576) inclusive; "512.0" passes as
            // 512.
            if (! blockSize.has_value() || *blockSize < 1 || *blockSize > maximumBlockSize)
            {
                error = "--block needs a whole number from 1 to " + juce::String (maximumBlockSize) + ", got '" + *text + "'";
                return {};
            }
            commandLine.settings.blockSize = *blockSize;
        }
        else if (argument == "--channels")
        {
            const auto text = nextValue();
            if (! text)
                return {};
            const auto channels = parseWholeNumber (*text);
            // Only 1 or 2 is accepted, and "2.0" passes as 2.
            if (! channels.has_value() || (*channels != 1 && *channels != 2))
            {
                error = "--channels needs 1 or 2, got '" + *text + "'";
                return {};
            }
            commandLine.settings.outputChannels = *channels;
        }
        else if (argument.startsWith ("-") && argument.length() > 1)
        {
            // Only arguments of two or more characters that begin with '-' reach here; a lone "-"
            // falls through to the file names, as does every argument after "--".
            error = "unknown option '" + argument + "'";
            return {};
        }
        else
        {
            files.add (argument);
        }
    }

    // Checked after the loop rather than as names are added, so names after "--" are covered too.
    for (const auto& file : files)
        if (namesAFolder (file, error))
            return {};

    // --info outranks rendering but takes no files, and it refuses --demo beside it. Options given
    // with it are still parsed and checked.
    if (info)
    {
        if (demo || ! files.isEmpty())
        {
            error = "--info takes no files";
            return {};
        }
        commandLine.mode = Mode::info;
        return commandLine;
    }

    if (demo)
    {
        // --demo takes exactly one name, the output; adding an input makes two and is refused.
        if (files.size() != 1)
        {
            error = "--demo needs exactly one output file";
            return {};
        }
        if (isEmptyName (files[0], "output", error))
            return {};
        commandLine.mode = Mode::demo;
        commandLine.outputFile = fileArgument (files[0]);
        return commandLine;
    }

    if (files.size() != 2)
    {
        // With no files at all the message points to --help; one file, or three or more, gets the
        // general message.
        error = files.isEmpty() ? "no input and output file given (see --help)" : "expected an input and an output file";
        return {};
    }

    // Both names are checked before either becomes a file, the input first.
    if (isEmptyName (files[0], "input", error) || isEmptyName (files[1], "output", error))
        return {};
    commandLine.inputFile = fileArgument (files[0]);
    commandLine.outputFile = fileArgument (files[1]);
    return commandLine;
}

juce::String CommandLine::usage()
{
    // The tail length is spliced in through tailText, so the text follows the processor's value.
    return "usage: brenvik-wobbleton --info\n"
           "       brenvik-wobbleton [options] [--] IN.wav OUT.wav\n"
           "       brenvik-wobbleton [options] --demo [--] OUT.wav\n"
           "IN.wav: a mono or stereo audio file that libsndfile reads (WAV, also extensible, W64 and RF64; AIFF;\n"
           "    FLAC; Ogg...), 8000 to 768000 Hz; a regular file, not a pipe or a device.\n"
           "OUT.wav: a 32-bit float WAV file at the input's sample rate (RF64 beyond 4 GB). It is as long as\n"
           "    the input plus the effect's tail of " + tailText() + " ms (the longest delay it applies; none with\n"
           "    --host-bypass), so the delayed end of the input is not cut. Every output is written\n"
           "    beside its target and replaces it only once all are complete; no output may be an input\n"
           "    or another output. Progress is shown on stderr when it is a terminal.\n"
           "    '--' ends the options: a file name after it may begin with '-'.\n"
           "options:\n"
           "  --set NAME=VALUE  set a parameter (name or ID) to a normalised value 0..1; repeatable;\n"
           "                    \"Master Bypass\" (MasterBypassID) is the host's own bypass\n"
           "  --bpm BPM         host tempo reported by the play head (default: no play head;\n"
           "                    a tempo-synced rate then runs at 120 BPM)\n"
           "  --block N         host block size (default 1024)\n"
           "  --channels 1|2    output channels (default: as the input)\n"
           "  --host-bypass     render with the host's master bypass on\n"
           "  --state FILE      restore a host state chunk before rendering\n"
           "  --save-state FILE write the instance's host state chunk after rendering\n"
           "  --preset FILE     load a preset file into the active set before rendering\n"
           "  --save-preset FILE write the active set as a preset file after rendering\n";
}
