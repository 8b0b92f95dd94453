/*
 * Picks the foot-switch frame, where the press rather than the hover chooses within each pair, and
 * draws it through the base's drawFrame.
 */
#include "ui/widgets/Tavlen4StateButton3PDT.h"

Tavlen4StateButton3PDT::Tavlen4StateButton3PDT (const juce::String& name)
    : Tavlen4StateButton (name)
{
}

void Tavlen4StateButton3PDT::paintButton (juce::Graphics& g, bool /*shouldDrawButtonAsHighlighted*/,
                                          bool shouldDrawButtonAsDown)
{
    int frame = 0;

    // Without click toggling, even a pressed button keeps frame 0.
    if (getClickingTogglesState())
    {
        if (getToggleState())
            frame = shouldDrawButtonAsDown ? 3 : 2;
        else
            frame = shouldDrawButtonAsDown ? 1 : 0;
    }

    drawFrame (g, frame);
}
