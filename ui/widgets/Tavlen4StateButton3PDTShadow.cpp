/*
 * Limits clicks through hitTest against a stored width and height; painting is the foot-switch's
 * unchanged.
 */
#include "ui/widgets/Tavlen4StateButton3PDTShadow.h"

Tavlen4StateButton3PDTShadow::Tavlen4StateButton3PDTShadow (const juce::String& name)
    : Tavlen4StateButton3PDT (name)
{
}

void Tavlen4StateButton3PDTShadow::setHitArea (int width, int height)
{
    hitWidth_ = width;
    hitHeight_ = height;
}

bool Tavlen4StateButton3PDTShadow::hitTest (int x, int y)
{
    // Both bounds are inclusive and nothing below zero is tested: after setHitArea (50, 30), (50,
    // 30) is a hit but (51, 0) is not.
    return x <= hitWidth_ && y <= hitHeight_;
}

void Tavlen4StateButton3PDTShadow::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                bool shouldDrawButtonAsDown)
{
    Tavlen4StateButton3PDT::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}
