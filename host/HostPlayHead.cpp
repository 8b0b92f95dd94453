/*
 * Answers each position query with only the current tempo; every other field stays unset.
 */
#include "host/HostPlayHead.h"

HostPlayHead::HostPlayHead (double bpm) : bpm_ (bpm) {}

void HostPlayHead::setBpm (double bpm)
{
    bpm_ = bpm;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm_);
    return info;
}
