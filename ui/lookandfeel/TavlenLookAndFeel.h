#pragma once

// The maker's base look-and-feel: a flat, dark theme of greys on black from the shared theme
// colours, the embedded Open Sans typefaces for every text the framework draws, flat combo boxes
// and text buttons, its own popup-menu drawing, a dotted corner resizer and no drop shadows.
//
// Every other look-and-feel of the plug-in derives from it. The editor installs one of those
// subclasses as the framework's default while it lives, so popup menus, tooltips, slider value
// bubbles, call-out boxes, labels and the window's corner resizer all draw with it.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tavlen
{
// The golden ratio, used as the gap between the corner resizer's cells.
inline constexpr float goldenRatio = 1.618034f;

class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Starts from the framework's default dark colour scheme and replaces part of its colour table.
    LookAndFeel();
    ~LookAndFeel() override;

    // Open Sans SemiBold, height 14, extra kerning 0.05: the font of menus, combo boxes and labels.
    static juce::Font makeDefaultFont();
    // Open Sans Bold, height 17: the text-button font.
    static juce::Font makeButtonFont();

    //==============================================================================
    // No window gets a drop-shadow component from this look-and-feel.
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;

    //==============================================================================
    // Text buttons have no background.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    // White while the mouse is over the button itself; otherwise its on or off text colour, at half
    // alpha when disabled. The two flags are not used: the button is asked instead.
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    //==============================================================================
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    // Unlike the framework's own item drawing, the font keeps its height in items lower than it.
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    //==============================================================================
    // A flat rectangle in the box's background colour: no outline, no arrow, no rounded corners.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    juce::Font getLabelFont (juce::Label&) override;

    //==============================================================================
    juce::Font getSliderPopupFont (juce::Slider&) override;
    // The value bubble goes above or below the slider, wherever it fits.
    int getSliderPopupPlacement (juce::Slider&) override;

    //==============================================================================
    // Six small rounded squares forming a right-angled triangle in the bottom-right corner, drawn
    // at 80 % of the resizer's size from its top-left corner; accent orange while dragged.
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    //==============================================================================
    // Message boxes where the system has none of its own (Linux): a Tavlen::MessageBoxWindow, with
    // framed buttons, the safe answer as the default, centred on the plug-in window and on-screen.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;

    //==============================================================================
    // The shadow is rendered once into the image the call-out box keeps and hands back.
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                   juce::Image& cachedImage) override;

private:
    void initialiseColours();

    // Grey dots for the corner resizer on dark backgrounds; black ones when false.
    bool greyResizerDots_ = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace Tavlen
