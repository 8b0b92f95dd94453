#include "processor/StateXmlFormat.h"

#include <cmath>

namespace StateXmlFormat
{
const juce::String root { "tavlenPatch" };
const juce::String deviceName { "DeviceName" };
const juce::String properties { "Properties" };
const juce::String preset { "Preset" };
const juce::String channel { "Channel" };
const juce::String value { "Value" };
const juce::String formatVersion { "1.0" };
const juce::String displayName { "Brenvik Wobbleton" };

double readNumber (const juce::String& text)
{
    // The framework sums an exponent's digits in an int, which overflows from ten significant
    // digits on. Beyond four they change nothing (1e9999 is already infinite, 1e-9999 zero).
    auto t = text.getCharPointer().findEndOfWhitespace();
    if (*t == '-' || *t == '+')
        ++t;
    for (bool point = false; t.isDigit() || (*t == '.' && ! point); ++t)
        point = point || *t == '.';

    if (*t == 'e' || *t == 'E')
    {
        if (*++t == '-' || *t == '+')
            ++t;
        while (*t == '0')
            ++t;

        auto end = t;
        int digits = 0;
        for (; end.isDigit(); ++end)
            ++digits;

        if (digits > 4)
            return (juce::String (text.getCharPointer(), t) + "9999" + juce::String (end)).getDoubleValue();
    }

    return text.getDoubleValue();
}

int indexOrZero (const juce::String& text, int size)
{
    const auto index = text.getIntValue();
    return index >= 0 && index < size ? index : 0;
}

int nearestInteger (float x)
{
    const auto rounded = std::nearbyint (x);
    if (! std::isfinite (rounded) || std::abs (rounded) > 2.0e9f)
        return 0;
    return (int) rounded;
}

float textToValue (const juce::XmlElement& valueNode, const ParameterRecord& record)
{
    if (record.maxValue == 0)
        return valueNode.getAllSubText().trim() == "true" ? 1.0f : 0.0f;

    // "nan" is read by the framework as a NaN; like any other text that is not a number it reads
    // as 0 here, so that no NaN reaches the parameters and the effect.
    const auto number = (float) readNumber (valueNode.getAllSubText());
    if (std::isnan (number))
        return 0.0f;

    if (record.isDiscrete)
        return number / ((float) record.maxValue + 0.000001f);
    return number / (float) record.maxValue;
}

juce::String valueToText (const ParameterRecord& record, float value)
{
    if (record.maxValue == 0)
        return ::isSwitchOn (value) ? "true" : "false";
    if (record.isDiscrete)
        return juce::String (nearestInteger ((float) record.maxValue * value));
    return juce::String (value, 5);
}

float heardValue (const ParameterRecord& record, float value)
{
    if (record.maxValue == 0)
        return ::isSwitchOn (value) ? 1.0f : 0.0f;
    return value;
}
} // namespace StateXmlFormat
