/*
 * Draws a one-line progress display on a stream and rewrites it in place with "\r" and the
 * erase-to-end-of-line sequence. Redraws come at most once every 200 ms, and the destructor clears
 * the line only if one was drawn.
 */
#include "host/RenderProgress.h"

namespace
{
constexpr juce::uint32 redrawIntervalMs = 200;

juce::String minutesAndSeconds (double seconds)
{
    // The seconds are truncated, so 756.9 s shows as "12:36".
    const auto whole = (juce::int64) seconds;
    return juce::String (whole / 60) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}
} // namespace

RenderProgress::RenderProgress (std::ostream& stream, bool enabled, std::optional<juce::int64> expectedLength, double sampleRate)
    : stream_ (stream), enabled_ (enabled), expectedLength_ (expectedLength), sampleRate_ (sampleRate)
{
    // A length of zero or less counts as unknown, so describe() never divides by it.
    if (expectedLength_.has_value() && *expectedLength_ <= 0)
        expectedLength_.reset();
}

RenderProgress::~RenderProgress()
{
    if (drawn_)
        stream_ << "\r\033[K" << std::flush;
}

juce::String RenderProgress::describe (juce::int64 samplesDone, std::optional<juce::int64> expectedLength, double sampleRate)
{
    const auto position = minutesAndSeconds ((double) samplesDone / sampleRate);
    if (! expectedLength.has_value() || *expectedLength <= 0)
        return "rendering (" + position + ")";

    // Clamped because samplesDone can pass the expected length. For example, 250 of 200 shows
    // 100%, and 50 of 200 shows 25%.
    const auto percent = juce::jlimit<juce::int64> (0, 100, samplesDone * 100 / *expectedLength);
    return "rendering " + juce::String (percent).paddedLeft (' ', 3) + "% (" + position + " of "
         + minutesAndSeconds ((double) *expectedLength / sampleRate) + ")";
}

void RenderProgress::update (juce::int64 samplesDone)
{
    if (! enabled_)
        return;

    const auto now = juce::Time::getMillisecondCounter();
    // The first call always draws. The unsigned subtraction still gives the right interval when
    // the millisecond counter wraps around.
    if (drawn_ && now - lastDrawn_ < redrawIntervalMs)
        return;

    lastDrawn_ = now;
    drawn_ = true;
    stream_ << "\r" << describe (samplesDone, expectedLength_, sampleRate_) << "\033[K" << std::flush;
}
