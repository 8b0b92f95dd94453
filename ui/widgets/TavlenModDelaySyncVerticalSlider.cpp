/*
 * Maps the slider's 0..1 value to one of the 19 note-division labels; the table position is the
 * value scaled by 18 and rounded.
 */
#include "ui/widgets/TavlenModDelaySyncVerticalSlider.h"

#include <iterator>

namespace
{
constexpr const char* noteDivisionTexts[] {
    "8/1", "4/1", "2/1", "1/1",
    "1/2D", "1/2", "1/2T",
    "1/4D", "1/4", "1/4T",
    "1/8D", "1/8", "1/8T",
    "1/16D", "1/16", "1/16T",
    "1/32D", "1/32", "1/32T",
};

constexpr int numNoteDivisions = static_cast<int> (std::size (noteDivisionTexts));
} // namespace

TavlenModDelaySyncVerticalSlider::TavlenModDelaySyncVerticalSlider (const juce::String& name)
    : TavlenVerticalSlider (name)
{
    setRange (0.0, 1.0, stepInterval);
}

juce::String TavlenModDelaySyncVerticalSlider::getTextFromValue (double value)
{
    // roundToInt takes an exact half to the even neighbour, as the rate-sync parameter does.
    const auto index = juce::roundToInt (value * 18.0);

    // A value outside the slider's range gives an index outside the table, and an empty text is
    // returned instead. Example: 0.5 × 18 = 9 gives "1/4T".
    if (index < 0 || index >= numNoteDivisions)
        return {};

    return noteDivisionTexts[index];
}
