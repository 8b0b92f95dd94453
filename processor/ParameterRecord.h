#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the processor keeps about one of its parameters to convert between the normalised value
// a host sends and the plain value the state files show: a switch has maxValue 0, a continuous
// parameter 1, the note division 18 (its number of choices less one).
// A switch's normalised value is on above 0.5, as the effect hears it. The state writers, the
// preset-modified test and the editor decide with this same rule, so that what is stored and
// shown is what was heard, whatever value between 0 and 1 a host sent.
inline bool isSwitchOn (float normalisedValue) noexcept { return normalisedValue > 0.5f; }

struct ParameterRecord
{
    int index = 0;
    juce::String name;        // "rateFreq", not the host ID; the key in state files
    int maxValue = 0;
    bool isDiscrete = false;  // only the note division
    float defaultValue = 0.0f; // in plain units: 1/0, the default, or the default index

    // Built from the parameter object as it stands right after its creation.
    static ParameterRecord fromParameter (int index, const juce::AudioProcessorParameter& parameter);

    // The default as a normalised value, as the factory programs hold it. A division is stored
    // as index / (18 + 0.000001), which reads back as the same index.
    float normalisedDefault() const;
};
