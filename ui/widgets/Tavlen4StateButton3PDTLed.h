#pragma once

#include "ui/widgets/Tavlen4StateButton.h"

// A Tavlen4StateButton whose "on" picture also needs a lit LED: toggled on, it shows frame 3
// while pressed, else frame 2 while the LED is lit and frame 0 while it is dark; toggled off,
// 1 while pressed, else 0. A button that does not toggle shows 2 while down, else 0.
class Tavlen4StateButton3PDTLed : public Tavlen4StateButton
{
public:
    explicit Tavlen4StateButton3PDTLed (const juce::String& name);

    // Repaints only when the LED state changes.
    void setLedState (bool ledOn);

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    bool ledOn_ = false;
    bool lastLedOn_ = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tavlen4StateButton3PDTLed)
};
