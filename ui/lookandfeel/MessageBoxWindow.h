#pragma once

// The message box the look-and-feel makes where the framework has no native one (Linux): the
// framework's alert window with
// - its buttons drawn as the look's framed buttons (a rounded grey face, brighter under the mouse;
//   the default answer outlined in the accent colour), not as bare words;
// - the safe answer as the default: in a two-button question ("YES", "NO") Return and Escape both
//   answer with the second button, and it takes the keyboard focus first; the first button
//   answers only to a click or its initial letter;
// - its place centred on the plug-in window of the component it belongs to (the editor holding
//   it, else its top-level window), and kept on the screen that holds that centre.
// The buttons report what the framework's own box reports (two buttons: 1 for the first, 0 for
// the second), so the callers' numbering stays as it is. Message thread only.

#include "ui/lookandfeel/TavlenLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen
{
class MessageBoxWindow : public juce::AlertWindow
{
public:
    // buttonTexts holds the texts of the box's one, two or three buttons, in order.
    MessageBoxWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType iconType,
                      const juce::StringArray& buttonTexts, juce::Component* associatedComponent);
    ~MessageBoxWindow() override;

    // The button with that text, or nullptr.
    juce::TextButton* findButton (const juce::String& text) const;

    // Where a box of that size goes: centred on `centre`, moved inside `screenArea` as far as it
    // fits.
    static juce::Rectangle<int> placeOnScreen (juce::Rectangle<int> box, juce::Point<int> centre,
                                               juce::Rectangle<int> screenArea);

    // The look of the buttons: Tavlen::LookAndFeel with a rounded grey face under the caption.
    class ButtonLookAndFeel : public Tavlen::LookAndFeel
    {
    public:
        // Marks the button that Return presses; it is outlined in the accent colour.
        static void setDefaultAnswer (juce::Button&, bool isDefault);
        static bool isDefaultAnswer (juce::Button&);

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

private:
    void placeOverPluginWindow (juce::Component* associatedComponent);

    ButtonLookAndFeel buttonLookAndFeel_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageBoxWindow)
};
} // namespace Tavlen
