/*
 * setLedState records the LED and repaints on a change, and paintButton reads the recorded state
 * when it picks the toggled-on frame.
 */
#include "ui/widgets/Tavlen4StateButton3PDTLed.h"

Tavlen4StateButton3PDTLed::Tavlen4StateButton3PDTLed (const juce::String& name)
    : Tavlen4StateButton (name)
{
}

void Tavlen4StateButton3PDTLed::setLedState (bool ledOn)
{
    ledOn_ = ledOn;

    // lastLedOn_ starts true, so even a first call with false repaints once.
    if (ledOn_ != lastLedOn_)
    {
        repaint();
        lastLedOn_ = ledOn_;
    }
}

void Tavlen4StateButton3PDTLed::paintButton (juce::Graphics& g, bool /*shouldDrawButtonAsHighlighted*/,
                                             bool shouldDrawButtonAsDown)
{
    int frame = 0;

    if (getClickingTogglesState())
    {
        // With a dark LED, a toggled-on button shows frame 0, the same picture as a toggled-off
        // one.
        if (getToggleState())
            frame = shouldDrawButtonAsDown ? 3 : (ledOn_ ? 2 : 0);
        else
            frame = shouldDrawButtonAsDown ? 1 : 0;
    }
    else if (shouldDrawButtonAsDown)
    {
        frame = 2;
    }

    drawFrame (g, frame);
}
