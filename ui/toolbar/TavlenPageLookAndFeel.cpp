/*
 * Paints the A/B buttons as bare captions. The background is left empty, and the caption colour
 * comes from the button's own hover and toggle state.
 */
#include "ui/toolbar/TavlenPageLookAndFeel.h"

#include "common/TavlenCommon.h"

namespace Tavlen
{
void PageLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void PageLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));

    // Hover is checked first, so under the mouse an active button looks the same as an inactive
    // one.
    if (button.isMouseOver())
        g.setColour (Colours::grey);
    else if (button.getToggleState())
        g.setColour (juce::Colours::white);
    else
        g.setColour (Colours::grey.darker (0.5f));

    g.drawText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                juce::Justification::centred, true);
}
} // namespace Tavlen
