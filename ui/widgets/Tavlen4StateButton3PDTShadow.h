#pragma once

#include "ui/widgets/Tavlen4StateButton3PDT.h"

#include <limits>

// A Tavlen4StateButton3PDT that takes clicks only in the top-left part of its area: a point
// (x, y) of its own coordinates is the button's iff x <= hit width and y <= hit height; clicks
// elsewhere pass to what lies beneath. Used where the picture shows the switch on one side and
// only its shadow or surroundings on the other. Until setHitArea is called the whole button
// takes clicks.
class Tavlen4StateButton3PDTShadow : public Tavlen4StateButton3PDT
{
public:
    explicit Tavlen4StateButton3PDTShadow (const juce::String& name);

    void setHitArea (int width, int height);

    bool hitTest (int x, int y) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    int hitWidth_ = std::numeric_limits<int>::max();
    int hitHeight_ = std::numeric_limits<int>::max();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tavlen4StateButton3PDTShadow)
};
