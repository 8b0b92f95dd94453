#pragma once

// Helpers for driving widgets without a window: solid-colour film strips whose frames can be
// told apart by colour, synthetic mouse events, delivery of pending asynchronous messages and a
// recorder for action-broadcaster messages.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace wobbleton::test
{
/** An opaque colour of its own for each of up to 60 frames. */
inline juce::Colour frameColour (int frameIndex)
{
    // Red alone tells the 60 frames apart: 4 apart from one frame to the next.
    return juce::Colour (static_cast<juce::uint8> (10 + 4 * frameIndex),
                         static_cast<juce::uint8> (200 - 3 * frameIndex),
                         static_cast<juce::uint8> ((frameIndex * 53) % 256));
}

/** numFrames frames of width x frameHeight stacked vertically, frame k filled with
    frameColour (k), followed by extraRows rows of magenta that no frame owns. */
inline juce::Image makeFilmStrip (int width, int frameHeight, int numFrames, int extraRows = 0)
{
    juce::Image strip (juce::Image::ARGB, width, frameHeight * numFrames + extraRows, true);
    juce::Graphics g (strip);

    for (int k = 0; k < numFrames; ++k)
    {
        g.setColour (frameColour (k));
        g.fillRect (0, k * frameHeight, width, frameHeight);
    }

    g.setColour (juce::Colours::magenta);
    g.fillRect (0, frameHeight * numFrames, width, extraRows);
    return strip;
}

inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

/** The frame of makeFilmStrip whose colour the pixel shows, if any. Alpha is ignored, and the
    colour may be off by the rounding of a translucent pixel. */
inline std::optional<int> frameShownBy (juce::Colour pixel, int numFrames)
{
    constexpr int tolerance = 3;

    for (int k = 0; k < numFrames; ++k)
    {
        const auto c = frameColour (k);

        if (std::abs (pixel.getRed() - c.getRed()) <= tolerance
            && std::abs (pixel.getGreen() - c.getGreen()) <= tolerance
            && std::abs (pixel.getBlue() - c.getBlue()) <= tolerance)
            return k;
    }

    return std::nullopt;
}

/** The component as it paints itself, on a transparent background. */
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** First and last rows with any visible pixel, or nothing for an empty picture. */
struct RowSpan
{
    int first = -1;
    int last = -1;
    bool empty() const { return first < 0; }
};

inline RowSpan paintedRows (const juce::Image& image)
{
    RowSpan span;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (data.getPixelColour (x, y).getAlpha() > 0)
            {
                if (span.first < 0)
                    span.first = y;

                span.last = y;
                break;
            }

    return span;
}

/** True when the two pictures have the same size and identical pixels. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;

    return true;
}

/** A mouse event for `component` at `position` (its own coordinates), as the framework would
    deliver it from the main mouse. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                    int numberOfClicks = 1,
                                    std::optional<juce::Point<float>> mouseDownPosition = std::nullopt,
                                    bool wasDragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component, &component, now,
                             mouseDownPosition.value_or (position), now, numberOfClicks, wasDragged);
}

/** Delivers every message posted so far: a marker posted now arrives after all of them. */
inline void deliverPendingMessages()
{
    auto markerArrived = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([markerArrived] { *markerArrived = true; });

    // Bounded, so that a broken message loop fails the test instead of hanging it.
    for (int attempt = 0; attempt < 500 && ! *markerArrived; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

/** Records the messages of the broadcasters it listens to, in order of arrival. */
class ActionRecorder : public juce::ActionListener
{
public:
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    juce::StringArray messages;
};
} // namespace wobbleton::test
