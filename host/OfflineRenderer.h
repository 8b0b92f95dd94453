#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <utility>
#include <vector>

// Renders a whole signal through a fresh plug-in instance, the way a host renders a clip offline:
// parameters arrive before the effect is initialised, then the clip goes through in host blocks.
struct RenderSettings
{
    std::vector<std::pair<juce::String, float>> parameterValues; // parameter name or ID, normalised value
    std::optional<double> bpm;
    int blockSize = 1024;
    std::optional<int> outputChannels; // default: the input's channel count
    bool hostBypass = false;
};

class OfflineRenderer
{
public:
    // Returns the rendered signal, or nothing with error filled in.
    static std::optional<juce::AudioBuffer<float>> render (const juce::AudioBuffer<float>& input, double sampleRate,
                                                           const RenderSettings& settings, juce::String& error);
};
