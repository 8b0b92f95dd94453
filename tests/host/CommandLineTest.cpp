// The host program's command line: every accepted form gives the intended settings, every
// unusable one a one-line reason naming what is wrong.
#include "host/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Builds the File a relative argument is expected to parse to, anchored at the process's current
// working folder, so expected values match whatever folder the tests run from.
juce::File inWorkingFolder (const char* path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Builds the expected result of the plain two-file form: render mode, both names under the working
// folder and default settings, which the optional adjust callback then edits in place; render
// ("in.wav", "out.wav", [] (RenderSettings& s) { s.bpm = 120.0; }) differs from the default only
// in bpm.
CommandLine render (const char* input, const char* output, const std::function<void (RenderSettings&)>& adjust = {})
{
    CommandLine commandLine;
    commandLine.mode = CommandLine::Mode::render;
    commandLine.inputFile = inWorkingFolder (input);
    commandLine.outputFile = inWorkingFolder (output);
    // Calling an empty std::function throws std::bad_function_call, so the empty default must be
    // tested first.
    if (adjust)
        adjust (commandLine.settings);
    return commandLine;
}

// Expected result for the forms without an input file (demo, info, help): only the mode, the
// output when given and the settings edits are set, so inputFile stays default-constructed, and
// expectSame holds the parser to that.
CommandLine withMode (CommandLine::Mode mode, const char* output = nullptr, const std::function<void (RenderSettings&)>& adjust = {})
{
    CommandLine commandLine;
    commandLine.mode = mode;
    // A null output stands for a form that takes no file, leaving outputFile default-constructed.
    if (output != nullptr)
        commandLine.outputFile = inWorkingFolder (output);
    if (adjust)
        adjust (commandLine.settings);
    return commandLine;
}

// Each field gets its own EXPECT_EQ, so a failing row reports every setting that differs by name,
// not just the first.
void expectSame (const CommandLine& actual, const CommandLine& expected)
{
    EXPECT_EQ (actual.mode, expected.mode);
    EXPECT_EQ (actual.inputFile, expected.inputFile);
    EXPECT_EQ (actual.outputFile, expected.outputFile);
    EXPECT_EQ (actual.saveStateFile, expected.saveStateFile);
    EXPECT_EQ (actual.savePresetFile, expected.savePresetFile);
    EXPECT_EQ (actual.settings.stateToLoad, expected.settings.stateToLoad);
    EXPECT_EQ (actual.settings.presetToLoad, expected.settings.presetToLoad);
    // Compared as a whole sequence, so order and duplicates count: the repeated "level" row must
    // keep both entries in the order given.
    EXPECT_EQ (actual.settings.parameterValues, expected.settings.parameterValues);
    EXPECT_EQ (actual.settings.bpm, expected.settings.bpm);
    EXPECT_EQ (actual.settings.blockSize, expected.settings.blockSize);
    EXPECT_EQ (actual.settings.outputChannels, expected.settings.outputChannels);
    EXPECT_EQ (actual.settings.hostBypass, expected.settings.hostBypass);
}
} // namespace

TEST (CommandLineParse, AcceptsEveryGoodForm)
{
    // Lies outside the working folder, showing that an absolute input is kept as given while the
    // relative output in the same row is still anchored at the working folder.
    const auto absoluteInput = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("in.wav");

    // Each row pairs an argument list with the complete expected result, built with the helpers
    // above or with an immediately invoked lambda where a field they leave out must be set.
    const struct
    {
        juce::StringArray arguments;
        CommandLine expected;
    } cases[] {
        { { "in.wav", "out.wav" }, render ("in.wav", "out.wav") },
        { { absoluteInput.getFullPathName(), "takes/out.wav" }, [&] { auto c = render ("", "takes/out.wav"); c.inputFile = absoluteInput; return c; }() },
        { { "--set", "level=0.25", "--set", "BWbt_000200=1", "--bpm", "96.5", "--block", "64", "--channels", "1", "--host-bypass",
            "in.wav", "out.wav" },
          render ("in.wav", "out.wav", [] (RenderSettings& s) {
              // Names other than the master bypass's are kept as typed, ID-like ones included,
              // each paired with its value as a float.
              s.parameterValues = { { "level", 0.25f }, { "BWbt_000200", 1.0f } };
              s.bpm = 96.5;
              s.blockSize = 64;
              s.outputChannels = 1;
              s.hostBypass = true;
          }) },
        // Options may follow the files; a repeated parameter is kept in order; the edges of each range.
        { { "in.wav", "--set", "level=0", "--block", "1", "out.wav", "--set", "level= 1 ", "--bpm", "1000", "--channels", "2" },
          render ("in.wav", "out.wav", [] (RenderSettings& s) {
              // "level= 1 " yields 1.0, so spaces around a value are accepted; 0 and 1 are the
              // ends of the range for which "level=1.01" and "level=-0.5" are refused.
              s.parameterValues = { { "level", 0.0f }, { "level", 1.0f } };
              // 1 is the smallest block size; the next row gives the largest, 1 << 20 = 1048576,
              // while 1048577 is refused.
              s.blockSize = 1;
              // 1000 is the highest tempo accepted; 1000.5 is refused.
              s.bpm = 1000.0;
              s.outputChannels = 2;
          }) },
        { { "--block", "1048576", "in.wav", "out.wav" }, render ("in.wav", "out.wav", [] (RenderSettings& s) { s.blockSize = 1 << 20; }) },
        { { "--state", "session.state", "--preset", "presets/warm.twbnp", "--save-state", "after.state", "--save-preset", "after.twbnp",
            "in.wav", "out.wav" },
          [] {
              // The documents to load belong to the settings, while the files to save are fields
              // of CommandLine itself; every name is anchored at the working folder like the audio
              // files.
              auto c = render ("in.wav", "out.wav", [] (RenderSettings& s) {
                  s.stateToLoad = inWorkingFolder ("session.state");
                  s.presetToLoad = inWorkingFolder ("presets/warm.twbnp");
              });
              c.saveStateFile = inWorkingFolder ("after.state");
              c.savePresetFile = inWorkingFolder ("after.twbnp");
              return c;
          }() },
        { { "--demo", "demo.wav" }, withMode (CommandLine::Mode::demo, "demo.wav") },
        { { "--bpm", "120", "demo.wav", "--demo" }, withMode (CommandLine::Mode::demo, "demo.wav", [] (RenderSettings& s) { s.bpm = 120.0; }) },
        { { "--info" }, withMode (CommandLine::Mode::info) },
        { { "--help" }, withMode (CommandLine::Mode::help) },
        { { "-h" }, withMode (CommandLine::Mode::help) },
        // The host's master bypass, by its name or ID, is the host's switch, not a parameter;
        // the later of it and --host-bypass counts.
        { { "--set", "MasterBypassID=1", "in.wav", "out.wav" }, render ("in.wav", "out.wav", [] (RenderSettings& s) { s.hostBypass = true; }) },
        { { "--host-bypass", "--set", "Master Bypass=0.4", "--set", "level=1", "in.wav", "out.wav" },
          render ("in.wav", "out.wav", [] (RenderSettings& s) { s.parameterValues = { { "level", 1.0f } }; }) },
        { { "--set", "Master Bypass=0", "--host-bypass", "in.wav", "out.wav" }, render ("in.wav", "out.wav", [] (RenderSettings& s) { s.hostBypass = true; }) },
        // '--' ends the options: what follows is a file, even '--help' or '-x.wav'.
        { { "--host-bypass", "--", "-in.wav", "--help" }, render ("-in.wav", "--help", [] (RenderSettings& s) { s.hostBypass = true; }) },
        { { "--demo", "--", "-" }, withMode (CommandLine::Mode::demo, "-") },
    };

    for (const auto& testCase : cases)
    {
        // Adds the joined arguments to every failure message, naming the row that failed.
        SCOPED_TRACE (testCase.arguments.joinIntoString (" "));
        juce::String error;
        // Success is an engaged optional; failure is told only through the error text, which must
        // stay empty on success.
        const auto parsed = CommandLine::parse (testCase.arguments, error);
        // ASSERT leaves the whole test when a row fails, so *parsed is never read from an empty
        // optional; the rows after it are then not run.
        ASSERT_TRUE (parsed.has_value()) << error;
        EXPECT_TRUE (error.isEmpty());
        expectSame (*parsed, testCase.expected);
    }
}

TEST (CommandLineParse, RefusesEveryUnusableFormWithOneLineNamingTheFault)
{
    const struct
    {
        // Only a prefix of the message: a row may give just its start, as "--bpm needs a tempo"
        // for values whose full message also states the range and the value, spelled out in the
        // row for '0'.
        juce::StringArray arguments;
        const char* reason;
    } cases[] {
        { {}, "no input and output file given" },
        { { "in.wav" }, "expected an input and an output file" },
        { { "a.wav", "b.wav", "c.wav" }, "expected an input and an output file" },
        { { "--demo" }, "--demo needs exactly one output file" },
        { { "--demo", "a.wav", "b.wav" }, "--demo needs exactly one output file" },
        { { "--info", "a.wav" }, "--info takes no files" },
        { { "--info", "--demo", "a.wav" }, "--info takes no files" },
        { { "--frobnicate", "in.wav", "out.wav" }, "unknown option '--frobnicate'" },

        { { "in.wav", "out.wav", "--set" }, "--set needs a value" },
        { { "--set", "level", "in.wav", "out.wav" }, "--set needs NAME=VALUE, got 'level'" },
        { { "--set", "=0.5", "in.wav", "out.wav" }, "--set needs NAME=VALUE, got '=0.5'" },
        { { "--set", "level=", "in.wav", "out.wav" }, "the value of level is not a number" },
        { { "--set", "level=loud", "in.wav", "out.wav" }, "the value of level is not a number: 'loud'" },
        { { "--set", "level=0.5x", "in.wav", "out.wav" }, "the value of level is not a number" },
        { { "--set", "level=nan", "in.wav", "out.wav" }, "the value of level is not a number" },
        { { "--set", "level=inf", "in.wav", "out.wav" }, "the value of level is not a number" },
        { { "--set", "level=1.01", "in.wav", "out.wav" }, "the value of level must lie between 0 and 1, got 1.01" },
        { { "--set", "level=-0.5", "in.wav", "out.wav" }, "the value of level must lie between 0 and 1, got -0.5" },

        { { "in.wav", "out.wav", "--state" }, "--state needs a value" },
        { { "--preset", "", "in.wav", "out.wav" }, "--preset needs a file name" },
        { { "--save-state", "", "in.wav", "out.wav" }, "--save-state needs a file name" },
        { { "in.wav", "out.wav", "--save-preset" }, "--save-preset needs a value" },

        { { "in.wav", "out.wav", "--bpm" }, "--bpm needs a value" },
        { { "--bpm", "0", "in.wav", "out.wav" }, "--bpm needs a tempo above 0 and at most 1000, got '0'" },
        { { "--bpm", "-120", "in.wav", "out.wav" }, "--bpm needs a tempo" },
        { { "--bpm", "1000.5", "in.wav", "out.wav" }, "--bpm needs a tempo" },
        { { "--bpm", "fast", "in.wav", "out.wav" }, "--bpm needs a tempo" },

        { { "in.wav", "out.wav", "--block" }, "--block needs a value" },
        { { "--block", "0", "in.wav", "out.wav" }, "--block needs a whole number from 1 to 1048576, got '0'" },
        { { "--block", "-64", "in.wav", "out.wav" }, "--block needs a whole number" },
        { { "--block", "2.5", "in.wav", "out.wav" }, "--block needs a whole number" },
        { { "--block", "1048577", "in.wav", "out.wav" }, "--block needs a whole number" },
        { { "--block", "big", "in.wav", "out.wav" }, "--block needs a whole number" },

        { { "in.wav", "out.wav", "--channels" }, "--channels needs a value" },
        { { "--channels", "3", "in.wav", "out.wav" }, "--channels needs 1 or 2, got '3'" },
        { { "--channels", "0", "in.wav", "out.wav" }, "--channels needs 1 or 2" },
        { { "--channels", "1.5", "in.wav", "out.wav" }, "--channels needs 1 or 2" },
        { { "--channels", "stereo", "in.wav", "out.wav" }, "--channels needs 1 or 2" },

        // A trailing slash names a folder; it is not quietly dropped.
        { { "in.wav", "out/zz/" }, "'out/zz/' names a folder, not a file" },
        { { "--save-state", "states/", "in.wav", "out.wav" }, "'states/' names a folder, not a file" },
        { { "--", "in.wav", "out.wav", "--set" }, "expected an input and an output file" },
        // An empty name is no file, not the current folder.
        { { "", "out.wav" }, "the input file name is empty" },
        { { "in.wav", "" }, "the output file name is empty" },
        { { "--demo", "" }, "the output file name is empty" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.arguments.joinIntoString (" "));
        juce::String error;
        // Every row must yield no result; the message must then begin with the row's reason.
        EXPECT_FALSE (CommandLine::parse (testCase.arguments, error).has_value());
        EXPECT_TRUE (error.startsWith (testCase.reason)) << error;
        // containsAnyOf takes its argument as a set of characters, so either a carriage return or
        // a line feed anywhere fails the row.
        EXPECT_FALSE (error.containsAnyOf ("\r\n")) << error;
    }
}

TEST (CommandLineParse, UsageNamesEveryForm)
{
    // Checked by substring, so placeholders such as "NAME=VALUE" and "1|2" must appear in the
    // usage text exactly as written here.
    const auto usage = CommandLine::usage();
    for (const auto* option : { "--info", "--demo", "--set NAME=VALUE", "--bpm", "--block", "--channels 1|2", "--host-bypass",
                                "--state FILE", "--save-state FILE", "--preset FILE", "--save-preset FILE", "IN.wav OUT.wav" })
        EXPECT_TRUE (usage.contains (option)) << option;
}
