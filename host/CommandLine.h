#pragma once

#include "host/OfflineRenderer.h"

#include <juce_core/juce_core.h>

#include <optional>

// The host program's command line:
//   --info
//   [options] IN OUT.wav      (IN: any mono or stereo file libsndfile reads)
//   [options] --demo OUT.wav
// options: --set NAME=VALUE (repeatable), --bpm BPM, --block N, --channels 1|2, --host-bypass,
//          --state FILE, --save-state FILE, --preset FILE, --save-preset FILE
struct CommandLine
{
    enum class Mode { help, info, render, demo };

    static constexpr int maximumBlockSize = 1 << 20;

    Mode mode = Mode::help;
    juce::File inputFile;
    juce::File outputFile;
    juce::File saveStateFile;  // the instance's host state after rendering, if wanted
    juce::File savePresetFile; // the active set as a preset file after rendering, if wanted
    RenderSettings settings;

    // Returns nothing and fills error when the arguments are not usable.
    static std::optional<CommandLine> parse (const juce::StringArray& arguments, juce::String& error);

    static juce::String usage();
};
