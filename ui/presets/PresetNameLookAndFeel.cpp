/*
 * Chooses the text a preset-name label draws so that its trailing modified marker survives
 * shortening. drawLabel hands fitPresetNameKeepingMarker the same width and minimum scale that it
 * then passes to drawFittedText. Because of this, the framework draws the returned text without
 * cutting it further.
 */
#include "ui/presets/PresetNameLookAndFeel.h"

namespace Tavlen::List
{
namespace
{
// A text that the framework draws in one line of that width without cutting it: it may squeeze
// a line down to the minimum scale. One pixel is kept spare, since the framework measures the
// glyphs' outlines rather than their advances.
bool fitsWithoutCutting (const juce::String& text, const juce::Font& font, float width, float minimumScale)
{
    // Example: at scale 0.7, a text 120 px wide needs 84 px, so it fits only if width is above 85.
    return font.getStringWidthFloat (text.trim()) * minimumScale < width - 1.0f;
}
} // namespace

juce::String fitPresetNameKeepingMarker (const juce::String& text, const juce::Font& font, float width,
                                         float minimumHorizontalScale)
{
    // A scale of 0 or less falls back to the framework default, as a label does.
    const auto minimumScale = minimumHorizontalScale > 0.0f ? minimumHorizontalScale
                                                            : juce::Font::getDefaultMinimumHorizontalScaleFactor();

    if (! text.endsWith (modifiedMarker) || fitsWithoutCutting (text, font, width, minimumScale))
        return text;

    // Drops the one-character marker; it is added back after "..." on each attempt.
    const auto name = text.dropLastCharacters (1);
    // Tries the longest prefix first and returns the first that fits. "Deep Pad*" gives "Deep
    // Pa...*", then "Deep P...*", and so on. trimEnd keeps a space out of "Deep ...*".
    for (auto length = name.length() - 1; length > 0; --length)
    {
        const auto shortened = name.substring (0, length).trimEnd() + "..." + modifiedMarker;
        if (fitsWithoutCutting (shortened, font, width, minimumScale))
            return shortened;
    }

    // When even a single character plus "...*" is too wide, only the marker is drawn.
    return modifiedMarker;
}

void PresetNameLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        // A disabled label draws both its text and its outline at half alpha.
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        const auto text = fitPresetNameKeepingMarker (label.getText(), font, static_cast<float> (textArea.getWidth()),
                                                      label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // The number of lines is the area's height divided by the font height, but at least 1.
        g.drawFittedText (text, textArea, label.getJustificationType(),
                          juce::jmax (1, static_cast<int> (static_cast<float> (textArea.getHeight()) / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}
} // namespace Tavlen::List
