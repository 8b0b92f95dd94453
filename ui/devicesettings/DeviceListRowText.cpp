/*
 * Holds the text drawing shared by the channel and MIDI lists. drawTextLayout lays out one row's
 * name through an AttributedString and a TextLayout, and drawNoItemsMessage writes the empty-list
 * message.
 */
#include "ui/devicesettings/DeviceListRowText.h"

namespace Tavlen
{
void drawTextLayout (juce::Graphics& g, juce::Component& owner, const juce::String& text,
                     const juce::Rectangle<int>& textBounds, bool enabled)
{
    const auto textColour = owner.findColour (juce::ListBox::textColourId, true)
                                 .withMultipliedAlpha (enabled ? 1.0f : 0.6f);

    juce::AttributedString attributedString (text);
    attributedString.setColour (textColour);
    // The font size follows the bounds: a 20-pixel row gives a 12-pixel font.
    attributedString.setFont ((float) textBounds.getHeight() * 0.6f);
    attributedString.setJustification (juce::Justification::centredLeft);
    attributedString.setWordWrap (juce::AttributedString::WordWrap::none);

    juce::TextLayout textLayout;
    textLayout.createLayout (attributedString, (float) textBounds.getWidth(), (float) textBounds.getHeight());
    textLayout.draw (g, textBounds.toFloat());
}

void drawNoItemsMessage (juce::Graphics& g, const juce::ListBox& list, const juce::String& message)
{
    g.setColour (juce::Colours::grey);
    g.setFont (0.5f * (float) list.getRowHeight());
    // The message gets only the upper half of the list's height, so in a 60-pixel list it is
    // centred 15 pixels from the top.
    g.drawText (message, 0, 0, list.getWidth(), list.getHeight() / 2, juce::Justification::centred, true);
}
} // namespace Tavlen
