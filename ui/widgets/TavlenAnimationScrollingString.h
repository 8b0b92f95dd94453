#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen::Animation
{
// Scrolls a block of text lines upwards, one pixel per tick at 12 ticks per second, without end:
// the first pass starts with the first line at the top; once the block has left the top edge it
// re-enters from just below the bottom edge. Each line is centred in a band of one font height
// and cut with an ellipsis when too wide. The owner must call setScale before the component is
// shown: the font height (16 × scale) and the block height come only from there.
// The lines are held by reference and must outlive the component. Message thread only.
class ScrollingString : public juce::Component,
                        public juce::Timer
{
public:
    explicit ScrollingString (const juce::StringArray& lines);
    ~ScrollingString() override;

    // Replaces the font, height included; call setScale afterwards to size it.
    void setFont (const juce::Font& font);

    // Font height = 16 × scale; block height = number of lines × font height, rounded.
    void setScale (float scale);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // One scroll step; the timer calls it every 1000 / 12 ms.
    void timerCallback() override;

private:
    const juce::StringArray& lines_;
    juce::Font font_;
    float scale_ = 1.0f;
    int scrollOffset_ = 0;
    int textHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollingString)
};
} // namespace Tavlen::Animation
