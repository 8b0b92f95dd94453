#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A transport that reports nothing but the host tempo, the one thing the effect asks for.
class HostPlayHead : public juce::AudioPlayHead
{
public:
    explicit HostPlayHead (double bpm);

    void setBpm (double bpm);
    juce::Optional<PositionInfo> getPosition() const override;

private:
    double bpm_;
};
