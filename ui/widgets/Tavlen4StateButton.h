#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button drawn from a strip picture of four equal frames stacked vertically (frame 0 at the
// top). Each paint picks one frame from the toggle state and the mouse and stretches it over the
// whole button, at opacity 0.4 while the button is disabled. Clicking toggles the state.
//
// This base shows the mouse-over frames: toggled on, 2 when highlighted, else 3; toggled off,
// 1 when highlighted, else 0; a button that does not toggle: 2 when down, 1 when highlighted,
// else 0. The variants choose their own frames. Without a valid picture nothing is drawn and the
// button still works. Message thread only.
class Tavlen4StateButton : public juce::Button
{
public:
    // The name is the component name and the button text, which nothing draws.
    explicit Tavlen4StateButton (const juce::String& name);
    ~Tavlen4StateButton() override = default;

    // Stores the strip; a valid one sets the frame size to its width x (height / 4): rows left
    // over by a height that is not a multiple of 4 are never drawn.
    void setImage (const juce::Image& image);

    virtual int getFrameHeight() const;
    virtual int getFrameWidth() const;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    // Draws frame `frameIndex` (0..3) over the whole button, at opacity 0.4 while disabled.
    void drawFrame (juce::Graphics& g, int frameIndex);

private:
    juce::Image image_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tavlen4StateButton)
};
