#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <optional>

// Reading and writing the host program's WAV files. A write goes to a temporary file beside the
// target, which replaces the target only once it is complete: a failure leaves nothing behind.
struct WavFiles
{
    struct Audio
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
    };

    static std::optional<Audio> read (const juce::File& file, juce::String& error);

    // Writes 32-bit float samples at the given rate.
    static bool write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate,
                       juce::String& error);
};
