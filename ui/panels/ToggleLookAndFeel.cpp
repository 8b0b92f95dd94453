/*
 * Draws the toggle's bar and caption: drawButtonText takes both rectangles from layoutFor and its
 * font from getTextButtonFont.
 */
#include "ui/panels/ToggleLookAndFeel.h"

#include "common/TavlenCommon.h"

namespace Tavlen::Control
{
juce::Font ToggleLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (Tavlen::Fonts::openSansSemiBold).withHeight (15.0f).withExtraKerningFactor (0.01f);
}

ToggleLookAndFeel::Layout ToggleLookAndFeel::layoutFor (juce::Rectangle<int> buttonBounds)
{
    const auto x = buttonBounds.getX(), y = buttonBounds.getY();
    const auto w = buttonBounds.getWidth(), h = buttonBounds.getHeight();

    // For 60 x 30 bounds at the origin: band (0, 8, 60, 14), bar (1, 20, 58, 2), caption (0, 8,
    // 60, 10).
    auto band = juce::Rectangle<int> (x, y + 8, w, juce::jmax (0, h - 16));

    Layout layout;
    const auto bar = band.removeFromBottom (2);
    layout.indicator = { bar.getX() + 1, bar.getY(), juce::jmax (0, bar.getWidth() - 2), bar.getHeight() };
    band.removeFromBottom (2);
    layout.caption = band;
    return layout;
}

void ToggleLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // These are bounds in the parent; inside Toggle the button fills its parent from (0, 0), so
    // they match its local area.
    const auto layout = layoutFor (button.getBounds());

    g.setColour (button.getToggleState() ? Tavlen::Colours::accentOrange : Tavlen::Colours::grey.darker (1.0f));
    g.fillRoundedRectangle (layout.indicator.toFloat(), 0.1f);

    g.setFont (getTextButtonFont (button, button.getHeight()));

    if (! button.isMouseOver())
        g.setColour (Tavlen::Colours::grey);
    else if (button.isMouseButtonDown())
        g.setColour (Tavlen::Colours::grey.darker (0.5f));
    else
        g.setColour (juce::Colours::white);

    g.drawText (button.getButtonText(), layout.caption, juce::Justification::centred, true);
}
} // namespace Tavlen::Control
