#pragma once

#include "host/SampleStreams.h"

#include <juce_audio_basics/juce_audio_basics.h>

// A signal held in memory as a sample source (the demo phrase, tests).
class BufferSource : public SampleSource
{
public:
    BufferSource (const juce::AudioBuffer<float>& samples, double sampleRate);

    int getNumChannels() const override { return samples_.getNumChannels(); }
    double getSampleRate() const override { return sampleRate_; }
    std::optional<juce::int64> getExpectedLength() const override { return samples_.getNumSamples(); }
    int read (float* const* channels, int numSamples, juce::String& error) override;

private:
    const juce::AudioBuffer<float>& samples_;
    double sampleRate_;
    int position_ = 0;
};

// Collects what is written into a buffer that grows as needed.
class BufferSink : public SampleSink
{
public:
    explicit BufferSink (int numChannels, int expectedLength = 0);

    bool write (const float* const* channels, int numSamples, juce::String& error) override;

    // The samples written so far, exactly as many as were written.
    juce::AudioBuffer<float> takeSamples();

private:
    juce::AudioBuffer<float> samples_;
    int length_ = 0;
};
