/*
 * Turns a parameter object into its record according to its kind: a choice keeps its last index as
 * maxValue and its current index as the default, a float keeps the larger range end and its
 * current value, and anything else becomes a switch with maxValue 0. normalisedDefault maps the
 * plain default back to 0..1.
 */
#include "processor/ParameterRecord.h"

ParameterRecord ParameterRecord::fromParameter (int parameterIndex, const juce::AudioProcessorParameter& parameter)
{
    ParameterRecord record;
    record.index = parameterIndex;
    record.name = parameter.getName (1024);

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        record.maxValue = choice->choices.size() - 1;
        record.isDiscrete = true;
        record.defaultValue = (float) choice->getIndex();
    }
    else if (auto* continuous = dynamic_cast<const juce::AudioParameterFloat*> (&parameter))
    {
        const auto& range = continuous->range;
        // Truncated to int, so a 0..1 range gives 1.
        record.maxValue = (int) juce::jmax (range.start, range.end);
        record.isDiscrete = false;
        record.defaultValue = continuous->get();
    }
    else
    {
        record.maxValue = 0;
        record.isDiscrete = false;
        record.defaultValue = parameter.getValue() >= 0.5f ? 1.0f : 0.0f;
    }

    return record;
}

float ParameterRecord::normalisedDefault() const
{
    // A switch's default is already 1 or 0, so it is used as is.
    if (maxValue == 0)
        return defaultValue;
    if (maxValue < 0)
        return 0.0f;
    if (isDiscrete)
        return defaultValue / ((float) maxValue + 0.000001f);
    return defaultValue / (float) maxValue;
}
