#pragma once

#include "processor/ParameterRecord.h"

#include <juce_core/juce_core.h>

// The words and value conversions of the processor's one XML vocabulary (root "tavlenPatch"),
// shared by its writer and its reader. Tag names compare without regard to case, parameter names
// exactly; most attributes are read by position.
namespace StateXmlFormat
{
extern const juce::String root;
extern const juce::String deviceName;
extern const juce::String properties;
extern const juce::String preset;
extern const juce::String channel;
extern const juce::String value;
extern const juce::String formatVersion;
extern const juce::String displayName;

// A number as juce::String::getDoubleValue reads it, without its overflow on exponents of ten
// digits or more (read as 9999, which gives the same infinity or zero).
double readNumber (const juce::String& text);

// An index from outside into a table of that size; anything out of range counts as 0.
int indexOrZero (const juce::String& text, int size);

// The integer nearest to x, halfway cases to the even neighbour; 0 when there is none.
int nearestInteger (float x);

// A Value element's text as a normalised value for its record; never NaN.
float textToValue (const juce::XmlElement& valueNode, const ParameterRecord& record);

// The text a Value element carries for a normalised value of that record.
juce::String valueToText (const ParameterRecord& record, float value);

// A stored value as it compares with a document's: switches as 0 or 1.
float heardValue (const ParameterRecord& record, float value);
} // namespace StateXmlFormat
