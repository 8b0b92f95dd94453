#pragma once

#include "ui/widgets/Tavlen4StateButton.h"

// A foot-switch style Tavlen4StateButton: the frame shows the toggle state and the press, never
// the mouse hovering. Toggled off: 0, or 1 while pressed; toggled on: 2, or 3 while pressed.
// A button that does not toggle on click always shows frame 0.
class Tavlen4StateButton3PDT : public Tavlen4StateButton
{
public:
    explicit Tavlen4StateButton3PDT (const juce::String& name);

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tavlen4StateButton3PDT)
};
