#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// Renders a whole signal through a fresh plug-in instance, the way a host renders a clip offline:
// parameters arrive before the effect is initialised, then the clip goes through in host blocks.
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
    juce::AudioBuffer<float> audio;
    juce::String presetReport;     // what the preset reader said, in words; empty without a preset
    juce::MemoryBlock stateChunk;  // the instance's host state after rendering
    juce::XmlElement presetXml { "tavlenPatch" }; // the active set as a preset document after rendering
};

class OfflineRenderer
{
public:
    // Returns the rendered signal and the instance's state, or nothing with error filled in.
    static std::optional<RenderResult> render (const juce::AudioBuffer<float>& input, double sampleRate,
                                               const RenderSettings& settings, juce::String& error);
};
