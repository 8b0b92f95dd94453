/*
 * The timer steps currentFrame_ forward or back, with reversing_ choosing the direction and
 * holdCounter_ delaying the backward run, and paint draws that frame's band. A click goes through
 * the virtual launchURL, so a subclass can replace the browser call.
 */
#include "ui/widgets/TavlenAnimationStrip.h"

namespace Tavlen::Animation
{
Strip::Strip (const juce::Image& filmStrip, int frameHeight)
    : filmStrip_ (filmStrip),
      frameWidth_ (filmStrip.getWidth()),
      frameHeight_ (frameHeight)
{
    jassert (frameHeight > 0);
    // Integer division: rows below the last whole frame are never shown. Example: a 300-row strip
    // with 64-row frames has 4 frames.
    numFrames_ = filmStrip_.getHeight() / frameHeight_;
    startTimerHz (framesPerSecond_);
}

Strip::~Strip()
{
    stopTimer();
}

void Strip::setURL (const juce::String& url)
{
    url_ = url;
}

void Strip::setURL (const char* url)
{
    url_ = juce::String (url);
}

void Strip::setHoldLength (int seconds)
{
    holdSeconds_ = seconds;
}

void Strip::paint (juce::Graphics& g)
{
    g.drawImage (filmStrip_, 0, 0, getWidth(), getHeight(),
                 0, frameHeight_ * currentFrame_, frameWidth_, frameHeight_);
}

void Strip::mouseDown (const juce::MouseEvent&)
{
    if (url_.isNotEmpty())
        launchURL (juce::URL (url_));
}

void Strip::launchURL (const juce::URL& url)
{
    url.launchInDefaultBrowser();
}

void Strip::timerCallback()
{
    const auto lastFrame = numFrames_ - 1;

    if (! reversing_)
    {
        ++currentFrame_;
        // Reset on every forward step so that the hold counts from zero once the last frame is
        // reached.
        holdCounter_ = 0;

        if (currentFrame_ >= lastFrame)
        {
            currentFrame_ = lastFrame;
            reversing_ = true;
        }
    }
    else
    {
        // Example: 9 seconds at 24 ticks per second make 216 ticks before the first backward step.
        // The counter then stays at its cap, so each later tick steps back.
        const auto holdTicks = holdSeconds_ * framesPerSecond_;
        holdCounter_ = juce::jmin (holdCounter_ + 1, holdTicks);

        if (holdCounter_ >= holdTicks)
        {
            --currentFrame_;

            // Turning at frame 1 keeps frame 0 out of the cycle.
            if (currentFrame_ <= 1)
            {
                currentFrame_ = 1;
                reversing_ = false;
            }
        }
    }

    repaint();
}
} // namespace Tavlen::Animation
