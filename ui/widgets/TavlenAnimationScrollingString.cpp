/*
 * The timer lowers scrollOffset_ by one each tick and repaints, and paint lays the lines out in
 * bands starting at that offset. setScale must run first because it fixes the font height and
 * textHeight_, which both the layout and the wrap test use.
 */
#include "ui/widgets/TavlenAnimationScrollingString.h"

namespace Tavlen::Animation
{
namespace
{
constexpr float baseFontHeight = 16.0f;
constexpr int ticksPerSecond = 12;
} // namespace

ScrollingString::ScrollingString (const juce::StringArray& lines)
    : lines_ (lines)
{
    startTimerHz (ticksPerSecond);
}

ScrollingString::~ScrollingString()
{
    stopTimer();
}

void ScrollingString::setFont (const juce::Font& font)
{
    font_ = font;
}

void ScrollingString::setScale (float scale)
{
    scale_ = scale;
    font_.setHeight (baseFontHeight * scale_);
    // Uses the line count at the time of the call. Example: 10 lines at scale 1.5 give a 24-pixel
    // font and a 240-pixel block.
    textHeight_ = juce::roundToInt (static_cast<float> (lines_.size()) * font_.getHeight());
}

void ScrollingString::paint (juce::Graphics& g)
{
    g.setFont (font_);
    g.setColour (juce::Colours::white.darker (0.1f));

    const auto lineHeight = static_cast<int> (font_.getHeight());
    auto y = scrollOffset_;
    auto remaining = textHeight_;

    for (const auto& line : lines_)
    {
        // Bands are capped by what is left of textHeight_, so lines beyond the counted block get
        // zero-height bands.
        const auto bandHeight = juce::jmin (remaining, lineHeight);
        g.drawText (line, juce::Rectangle<int> (0, y, getWidth(), bandHeight),
                    juce::Justification::centred, true);
        y += bandHeight;
        remaining -= bandHeight;
    }
}

void ScrollingString::resized()
{
}

void ScrollingString::timerCallback()
{
    // The block has left the top once its top is textHeight_ above the edge. Example: component
    // height 100 and block 240 make the offset run 0 down to -240, then jump to 100.
    if (scrollOffset_ > -textHeight_)
        --scrollOffset_;
    else
        scrollOffset_ = getHeight();

    repaint();
}
} // namespace Tavlen::Animation
