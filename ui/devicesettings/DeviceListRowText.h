#pragma once

// The texts of the device list boxes (the channel lists of the settings panel and the MIDI input
// list of the device selector): the name of one row in the list's text colour, dimmed for a
// channel or device that is switched off, and the message an empty list shows. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen
{
// Draws the text on one line, left-aligned and vertically centred in the bounds, with the default
// font at 0.6 of the bounds' height and the owner's ListBox::textColourId colour (looked up through
// its parents), at 60 % of its alpha when not enabled.
void drawTextLayout (juce::Graphics& g, juce::Component& owner, const juce::String& text,
                     const juce::Rectangle<int>& textBounds, bool enabled);

// The message of an empty list: grey, at half the row height, centred in the list's upper half,
// shortened with an ellipsis. Called from the list's paintOverChildren: under a look whose list
// background is opaque, the list's viewport fills itself and would hide anything painted earlier.
void drawNoItemsMessage (juce::Graphics& g, const juce::ListBox& list, const juce::String& message);
} // namespace Tavlen
