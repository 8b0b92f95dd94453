#pragma once

// A rotary-knob look-and-feel for left/right balance controls: ten short tick arcs around the
// knob in two groups of five, the left group brightening as the value goes below the middle and
// the right group as it goes above; a round knob, grey (white under the mouse or when
// highlighted), with a black pointer. The settings strip keeps one; no control of the plug-in
// uses it at present. Message thread only.

#include "ui/lookandfeel/TavlenLookAndFeel.h"

#include <utility>

namespace Tavlen
{
class LookAndFeelLR : public Tavlen::LookAndFeel
{
public:
    LookAndFeelLR() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The alphas of the left and right tick groups for a slider value v (0..1): each runs from
    // 0.333 at the middle to 1.0 at its end, or from 1.0 down to 0.333 when invertAlpha_ is set.
    std::pair<float, float> groupAlphas (double v) const;

    bool highlight_ = false;   // the knob is white whatever the mouse does
    bool invertAlpha_ = false; // the tick groups fade towards their ends instead

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelLR)
};
} // namespace Tavlen
