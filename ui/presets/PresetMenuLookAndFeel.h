#pragma once

// The look-and-feel of the preset menu's popup. The popup is drawn by the popup-menu methods of
// the base look-and-feel (no drop shadow); the two combo-box methods below draw a compact
// selector with a caption and an indicator bar, for combo boxes that are given this
// look-and-feel (the preset menu gives it to none). Message thread only.

#include "ui/lookandfeel/TavlenLookAndFeel.h"

namespace Tavlen::Brenvik::Menu
{
class LookAndFeel : public Tavlen::LookAndFeel
{
public:
    LookAndFeel() = default;

    // The caption and what lights the bar: 0 "IN" (lit by the active flag), 1 "OS" and 2 "FXQL"
    // (lit while an item other than the first is selected); any other mode has no caption.
    void setMode (int mode) noexcept { mode_ = mode; }
    int getMode() const noexcept { return mode_; }
    void setActive (bool active) noexcept { active_ = active; }
    bool isActive() const noexcept { return active_; }

    // Under the mouse: the selected item's text in upper case, white (dark grey while pressed).
    // Otherwise: a 2-px bar under the caption, accent orange when lit, else dark grey, and the
    // caption in grey.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    // Under the mouse the label covers the box but for a 1-px border top and bottom; otherwise it
    // keeps its place and font.
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

private:
    int mode_ = 0;
    bool active_ = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace Tavlen::Brenvik::Menu
