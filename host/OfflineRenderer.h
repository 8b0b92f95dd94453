#pragma once

#include "host/SampleStreams.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Renders a signal through a fresh plug-in instance, the way a host renders a clip offline:
// parameters arrive before the effect is initialised, then the clip streams through in host
// blocks, from a sample source to a sample sink, in memory that does not grow with its length.
struct RenderSettings
{
    juce::File stateToLoad;  // a host state chunk restored before rendering, as a session reload
    juce::File presetToLoad; // a preset file loaded into the active set before rendering
    std::vector<std::pair<juce::String, float>> parameterValues; // parameter name or ID, normalised value
    std::optional<double> bpm;
    int blockSize = 1024;
    std::optional<int> outputChannels; // default: the input's channel count
    bool hostBypass = false;
};

struct RenderResult
{
    juce::AudioBuffer<float> audio; // the rendered signal, when rendered into memory
    juce::String presetReport;     // what the preset reader said, in words; empty without a preset
    juce::MemoryBlock stateChunk;  // the instance's host state after rendering
    juce::XmlElement presetXml { "tavlenPatch" }; // the active set as a preset document after rendering
};

class OfflineRenderer
{
public:
    // Told after each block: samples rendered so far.
    using Progress = std::function<void (juce::int64 samplesDone)>;

    // The number of output channels a render of this source gives.
    static int outputChannelsFor (const RenderSettings& settings, int inputChannels)
    {
        return settings.outputChannels.value_or (inputChannels);
    }

    // What a render adds after the input, in whole samples: the tail the plug-in reports, so
    // that its delayed end is not cut. None under the host's bypass, whose pass-through has none.
    static juce::int64 tailSamplesFor (const RenderSettings& settings, double sampleRate);

    // How long a render of an input of this length is.
    static juce::int64 outputLengthFor (const RenderSettings& settings, juce::int64 inputLength, double sampleRate)
    {
        return inputLength + tailSamplesFor (settings, sampleRate);
    }

    // Streams the source through the effect into the sink, which takes outputChannelsFor()
    // channels, then silence for tailSamplesFor(). Returns the instance's state (and no audio),
    // or nothing with error filled in. Progress counts the tail too.
    static std::optional<RenderResult> render (SampleSource& source, SampleSink& sink, const RenderSettings& settings,
                                               juce::String& error, const Progress& progress = {});

    // Renders a signal held in memory; the result holds the rendered signal.
    static std::optional<RenderResult> render (const juce::AudioBuffer<float>& input, double sampleRate,
                                               const RenderSettings& settings, juce::String& error);
};
