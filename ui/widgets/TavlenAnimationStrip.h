#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen::Animation
{
// Plays a film strip (frames of equal height stacked vertically, frame 0 at the top) at 24 frames
// per second: frames 1 .. last forward, a hold of 9 seconds (216 ticks) on the last frame, back to
// frame 1 one frame per tick, and forward again without a hold. Frame 0 is never shown. Each frame
// is drawn scaled into the whole component. A click opens the web address, if one is set, in the
// default browser. Animates from construction to destruction; message thread only.
class Strip : public juce::Component,
              public juce::Timer
{
public:
    // frameHeight must be positive; the frame count is image height / frameHeight.
    Strip (const juce::Image& filmStrip, int frameHeight);
    ~Strip() override;

    void setURL (const juce::String& url);
    void setURL (const char* url);

    // Seconds the last frame is held before playing backwards.
    void setHoldLength (int seconds);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // One animation step; the timer calls it every 1000 / 24 ms.
    void timerCallback() override;

protected:
    // Opens the address in the default browser.
    virtual void launchURL (const juce::URL& url);

private:
    juce::Image filmStrip_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int numFrames_ = 0;
    int framesPerSecond_ = 24;
    int currentFrame_ = 1;
    int holdCounter_ = 0;
    bool reversing_ = false;
    int holdSeconds_ = 9;
    juce::String url_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Strip)
};
} // namespace Tavlen::Animation
