/*
 * Draws a compact mode selector for combo boxes. Under the mouse it shows the selected item's
 * text; otherwise it shows a caption chosen by the mode, with a short bar beneath it. Both
 * drawComboBox and positionComboBoxText branch on isMouseOver (true), so the label is placed over
 * the box only while the hover text is shown.
 */
#include "ui/presets/PresetMenuLookAndFeel.h"

#include "common/TavlenCommon.h"

namespace Tavlen::Brenvik::Menu
{
namespace
{
juce::String captionForMode (int mode)
{
    // Any mode other than 0 to 2 gets an empty caption, so only the bar is drawn.
    switch (mode)
    {
        case 0: return "IN";
        case 1: return "OS";
        case 2: return "FXQL";
        default: return {};
    }
}
} // namespace

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                int, int, int, int, juce::ComboBox& box)
{
    const auto font = Tavlen::LookAndFeel::makeDefaultFont();
    g.setFont (font);

    if (box.isMouseOver (true))
    {
        g.setColour (isButtonDown ? Tavlen::Colours::grey.darker (0.5f) : juce::Colours::white);
        g.drawText (box.getItemText (box.getSelectedItemIndex()).toUpperCase(), 0, 0, width, box.getHeight(),
                    juce::Justification::centred, true);
        return;
    }

    const auto caption = captionForMode (mode_);
    // getSelectedItemIndex gives -1 when nothing is selected, and -1 != 0 also lights the bar in
    // modes 1 and 2.
    const auto lit = mode_ == 0 ? active_ : box.getSelectedItemIndex() != 0;

    // An 8-px margin is kept above and below. For a height of 30, extent is 14, the bar fills y 20
    // to 22, and the caption gets y 8 with a height of 10. Heights of 16 or less draw nothing.
    const auto extent = juce::jmax (0, height - 16);
    const auto barHeight = juce::jmin (extent, 2);
    const auto captionWidth = font.getStringWidth (caption);
    // The bar spans the caption's width. For a width of 60 and a caption 30 wide, margin is 15, so
    // the bar starts at x 16 and is 28 wide.
    const auto margin = (width - captionWidth) / 2;

    g.setColour (lit ? Tavlen::Colours::accentOrange : Tavlen::Colours::grey.darker (1.0f));
    g.fillRoundedRectangle (juce::Rectangle<int> (margin + 1, 8 + extent - barHeight,
                                                  juce::jmax (0, width - 2 * margin - 2), barHeight).toFloat(),
                            0.1f);

    g.setColour (Tavlen::Colours::grey);
    g.drawText (caption, 0, 8, width, juce::jmax (0, extent - barHeight - 2), juce::Justification::centred, true);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    if (! box.isMouseOver (true))
        return;

    label.setBounds (1, 1, box.getWidth(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}
} // namespace Tavlen::Brenvik::Menu
