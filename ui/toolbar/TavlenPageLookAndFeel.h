#pragma once

// The look-and-feel of the A/B page's two text buttons ("A" and "B"): no background, and the
// caption alone shows the state: white while its set is active, dark grey while it is not, grey
// while the mouse is over the button. Tavlen::Page holds one by value as Page::LookAndFeel.
// Message thread only.

#include "ui/lookandfeel/TavlenLookAndFeel.h"

namespace Tavlen
{
class PageLookAndFeel : public Tavlen::LookAndFeel
{
public:
    PageLookAndFeel() = default;

    // Draws nothing.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The caption in the text-button font (Open Sans Bold 17), centred on one line in the whole
    // button and cut with an ellipsis when too wide. Grey while the mouse is over the button;
    // otherwise white when toggled on, grey darkened by 0.5 when off. The two flags are not used:
    // the button is asked instead.
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageLookAndFeel)
};
} // namespace Tavlen
