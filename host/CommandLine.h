#pragma once

#include "host/OfflineRenderer.h"

#include <juce_core/juce_core.h>

#include <optional>

// The host program's command line:
//   --info
//   [options] IN.wav OUT.wav
//   [options] --demo OUT.wav
// options: --set NAME=VALUE (repeatable), --bpm BPM, --block N, --channels 1|2, --host-bypass
struct CommandLine
{
    enum class Mode { help, info, render, demo };

    static constexpr int maximumBlockSize = 1 << 20;

    Mode mode = Mode::help;
    juce::File inputFile;
    juce::File outputFile;
    RenderSettings settings;

    // Returns nothing and fills error when the arguments are not usable.
    static std::optional<CommandLine> parse (const juce::StringArray& arguments, juce::String& error);

    static juce::String usage();
};
