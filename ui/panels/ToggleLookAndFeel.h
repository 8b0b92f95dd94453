#pragma once

// The look-and-feel of the settings strip's text toggles (Tavlen::Control::Toggle): no
// background, the caption in the upper part of the button and, under it, a thin bar that is
// accent orange while the toggle is on and dark grey while it is off. The toggle holds one by
// value as Toggle::LookAndFeel. Message thread only.

#include "ui/lookandfeel/TavlenLookAndFeel.h"

namespace Tavlen::Control
{
class ToggleLookAndFeel : public Tavlen::LookAndFeel
{
public:
    ToggleLookAndFeel() = default;

    // Open Sans SemiBold, height 15, extra kerning 0.01, whatever the button and height.
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    // With (x, y, w, h) the button's bounds in its parent: the band (x, y + 8, w, h - 16) holds,
    // from the bottom, the 2-px bar (1 px in from either side), a 2-px gap and the caption, which
    // is centred on one line and cut with an ellipsis when too wide. The caption is grey, white
    // while the mouse is over the button, grey darkened by 0.5 while it is pressed there. The two
    // flags are not used: the button is asked instead.
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The parts of the band for a button of these bounds.
    struct Layout
    {
        juce::Rectangle<int> indicator;
        juce::Rectangle<int> caption;
    };

    static Layout layoutFor (juce::Rectangle<int> buttonBounds);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleLookAndFeel)
};
} // namespace Tavlen::Control
