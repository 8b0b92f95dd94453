#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A short mono phrase of plucked notes, with clear onsets and held notes between them, so that
// both the vibrato and its swell after each onset can be heard. The same every time.
struct DemoPhrase
{
    static constexpr double sampleRate = 48000.0;
    static juce::AudioBuffer<float> generate();
};
