#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <optional>

// Whole audio files in memory, for callers that want the signal at once (reference renders and
// tests); the host program itself streams (AudioFileReader, AudioFileWriter). Reading takes what
// AudioFileReader takes; writing goes through a temporary file beside the target, which replaces
// the target only once it is complete: a failure leaves nothing behind.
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
