#pragma once

#include "ui/widgets/TavlenVerticalSlider.h"

// The tempo-synced rate slider: a TavlenVerticalSlider in 18 steps whose value text is the note
// division of index = nearest integer to value × 18, from "8/1" (0) to "1/32T" (18).
class TavlenModDelaySyncVerticalSlider : public TavlenVerticalSlider
{
public:
    // The step, a single-precision value just below 1/18, as the rate-sync parameter uses it.
    static constexpr double stepInterval = 0.05555552616715431;

    explicit TavlenModDelaySyncVerticalSlider (const juce::String& name);

    // The note division of the value; an empty text outside indexes 0..18. No suffix.
    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavlenModDelaySyncVerticalSlider)
};
