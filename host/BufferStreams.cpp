/*
 * Holds signals in memory for the sample stream interfaces. BufferSource hands out a buffer it
 * only refers to, so that buffer must outlive it, reading forward from a moving position.
 * BufferSink appends into a buffer of its own, grows it as needed, and hands it over trimmed.
 */
#include "host/BufferStreams.h"

BufferSource::BufferSource (const juce::AudioBuffer<float>& samples, double sampleRate)
    : samples_ (samples), sampleRate_ (sampleRate)
{
}

int BufferSource::read (float* const* channels, int numSamples, juce::String&)
{
    // Clamped to what is left: with 1000 samples held, at position 900, a request for 256 gives
    // 100, and at the end it gives 0.
    const auto count = juce::jmin (numSamples, samples_.getNumSamples() - position_);
    for (int channel = 0; channel < samples_.getNumChannels(); ++channel)
        juce::FloatVectorOperations::copy (channels[channel], samples_.getReadPointer (channel, position_), count);
    position_ += count;
    return count;
}

BufferSink::BufferSink (int numChannels, int expectedLength)
    : samples_ (numChannels, expectedLength)
{
}

bool BufferSink::write (const float* const* channels, int numSamples, juce::String& error)
{
    if (numSamples > std::numeric_limits<int>::max() - length_)
    {
        error = "the signal is too long to hold in memory";
        return false;
    }

    if (length_ + numSamples > samples_.getNumSamples())
        {
        // At least doubles the buffer, capped at the int range: with 1024 held, 1000 already
        // written and 100 more coming, the buffer grows to 2048.
        const auto grown = juce::jmax ((juce::int64) length_ + numSamples, 2 * (juce::int64) samples_.getNumSamples());
        samples_.setSize (samples_.getNumChannels(), (int) juce::jmin (grown, (juce::int64) std::numeric_limits<int>::max()), true, false, true);
    }

    for (int channel = 0; channel < samples_.getNumChannels(); ++channel)
        samples_.copyFrom (channel, length_, channels[channel], numSamples);
    length_ += numSamples;
    return true;
}

juce::AudioBuffer<float> BufferSink::takeSamples()
{
    // Trims away the spare room that growth left, keeping the samples written.
    samples_.setSize (samples_.getNumChannels(), length_, true, false, true);
    return std::move (samples_);
}
