#pragma once

#include <juce_core/juce_core.h>

class BrenvikWobbletonAudioProcessor;
struct ParameterRecord;

// Writes the processor's three documents from its program table without changing anything: the
// host state (all 12 programs with both sets, the current program, the settings-strip flag and the
// window scale), the current-program chunk (one program with both sets) and the preset file (the
// 14 values of the current set). Attribute order is part of the format: the readers go by position.
class StateXmlWriter
{
public:
    explicit StateXmlWriter (const BrenvikWobbletonAudioProcessor& processor) : processor_ (processor) {}

    juce::XmlElement buildHostState() const;
    juce::XmlElement buildPreset() const;
    juce::XmlElement buildCurrentProgram() const;

private:
    juce::XmlElement buildRoot() const;
    juce::XmlElement* addProperties (juce::XmlElement& root) const;
    void writeValueNodes (juce::XmlElement& parent, int program, int set) const;
    void writeValueNode (juce::XmlElement& parent, const ParameterRecord& record, float value) const;

    const BrenvikWobbletonAudioProcessor& processor_;
};
