// Sizes, frame layouts and control rectangles the artwork is drawn for, in the editor's
// 1060 x 1300 design space (the window shows it at half size times the window scale).
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace artwork
{
// Picture sizes.
constexpr int backgroundWidth = 1060;
constexpr int backgroundHeight = 1300;

constexpr int stripFrames = 4;
constexpr int onSwitchFrameWidth = 200;
constexpr int onSwitchFrameHeight = 170;
constexpr int invertSwitchFrameSize = 92;

constexpr int handleWidth = 72;
constexpr int handleHeight = 96;

constexpr int logoFrameSize = 240;
constexpr int logoFrames = 37;

// The editor's controls on the background.
constexpr int sliderTop = 260;
constexpr int sliderWidth = 72;
constexpr int sliderHeight = 395;
constexpr std::array<int, 7> sliderLefts { 232, 319, 407, 494, 581, 668, 755 };

inline juce::Rectangle<int> sliderBounds (int index)
{
    return { sliderLefts[(size_t) index], sliderTop, sliderWidth, sliderHeight };
}

const juce::Rectangle<int> onSwitchBounds { 478, 950, onSwitchFrameWidth, onSwitchFrameHeight };
const juce::Rectangle<int> rateInvertBounds { 353, 695, invertSwitchFrameSize, invertSwitchFrameSize };
const juce::Rectangle<int> depthInvertBounds { 615, 695, invertSwitchFrameSize, invertSwitchFrameSize };

// The foot switch takes clicks only in the left 100 pixels of its frame; the lamp sits on the right.
constexpr int footSwitchHitWidth = 100;

// A handle's top runs from (slider height - handle height) at value 0 to 0 at value 1; the
// handle's centre line is the value mark.
constexpr int handleTravel = sliderHeight - handleHeight;

inline float valueMarkY (float value)
{
    return (float) sliderTop + (1.0f - value) * (float) handleTravel + (float) handleHeight * 0.5f;
}

// The top bar (60 rows) and the settings strip (to row 120, half transparent) lie over the top of
// the window: the pedal starts below them.
constexpr int coveredTopRows = 120;

// Theme colours.
namespace colours
{
    const juce::Colour grey { 0xffa5a4a4 };
    const juce::Colour accentOrange { 0xffed562b };
    const juce::Colour red { 0xffc72026 };
    const juce::Colour panelBackground { 0xff000000 };
}
} // namespace artwork
