#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <ostream>

// The progress line of a long render: the share done and the position in the signal, redrawn in
// place a few times a second, and wiped when the render ends. Shown only where someone watches
// (the caller decides: the host program shows it when stderr is a terminal).
class RenderProgress
{
public:
    RenderProgress (std::ostream& stream, bool enabled, std::optional<juce::int64> expectedLength, double sampleRate);
    ~RenderProgress();

    void update (juce::int64 samplesDone);

    // The line for a position, e.g. "rendering  42% (12:36 of 30:00)".
    static juce::String describe (juce::int64 samplesDone, std::optional<juce::int64> expectedLength, double sampleRate);

private:
    std::ostream& stream_;
    bool enabled_;
    std::optional<juce::int64> expectedLength_;
    double sampleRate_;
    juce::uint32 lastDrawn_ = 0;
    bool drawn_ = false;
};
