#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Where a render takes its samples from and where it puts them, a block at a time, so that a
// render of any length needs only a block's worth of memory.
class SampleSource
{
public:
    virtual ~SampleSource() = default;

    virtual int getNumChannels() const = 0;
    virtual double getSampleRate() const = 0;

    // How many samples are expected, when known (for progress only; the source may end earlier).
    virtual std::optional<juce::int64> getExpectedLength() const = 0;

    // Fills up to numSamples samples of each channel. Fewer only at the end; 0 when it is over;
    // -1 on failure, with error filled.
    virtual int read (float* const* channels, int numSamples, juce::String& error) = 0;
};

class SampleSink
{
public:
    virtual ~SampleSink() = default;

    // Takes numSamples samples of each of the sink's channels. False on failure, with error filled.
    virtual bool write (const float* const* channels, int numSamples, juce::String& error) = 0;
};
