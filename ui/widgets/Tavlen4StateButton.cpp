/*
 * Implements the strip-picture button: setImage caches the frame size, paintButton picks a frame
 * index from the toggle and mouse state, and drawFrame copies that band of the strip over the
 * whole button. The variants override paintButton but all draw through drawFrame, so they share
 * the cached frame size.
 */
#include "ui/widgets/Tavlen4StateButton.h"

Tavlen4StateButton::Tavlen4StateButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (true);
}

void Tavlen4StateButton::setImage (const juce::Image& image)
{
    image_ = image;

    // An invalid picture leaves the earlier frame size in place, and drawFrame then draws nothing.
    // Example: a 40 x 162 strip gives 40 x 40 frames, and its last two rows are never shown.
    if (image_.isValid())
    {
        frameHeight_ = image_.getHeight() / 4;
        frameWidth_ = image_.getWidth();
    }

    repaint();
}

int Tavlen4StateButton::getFrameHeight() const
{
    // Computed from the picture, not from frameHeight_, so it reports 0 for an invalid picture
    // even when an earlier strip left a size cached.
    return image_.isValid() ? image_.getHeight() / 4 : 0;
}

int Tavlen4StateButton::getFrameWidth() const
{
    return image_.isValid() ? image_.getWidth() : 0;
}

void Tavlen4StateButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                      bool shouldDrawButtonAsDown)
{
    int frame = 0;

    // While clicks toggle, a press is not shown here; only the hover changes the frame within each
    // pair.
    if (getClickingTogglesState())
    {
        if (getToggleState())
            frame = shouldDrawButtonAsHighlighted ? 2 : 3;
        else
            frame = shouldDrawButtonAsHighlighted ? 1 : 0;
    }
    else if (shouldDrawButtonAsDown)
    {
        frame = 2;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        frame = 1;
    }

    drawFrame (g, frame);
}

void Tavlen4StateButton::drawFrame (juce::Graphics& g, int frameIndex)
{
    if (! image_.isValid())
        return;

    g.setOpacity (isEnabled() ? 1.0f : 0.4f);
    // Frame k starts k × frameHeight_ rows down the strip and is stretched to the button's size.
    g.drawImage (image_, 0, 0, getWidth(), getHeight(),
                 0, frameIndex * frameHeight_, frameWidth_, frameHeight_);
}
