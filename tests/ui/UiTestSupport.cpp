/*
 * Implements the in-memory desktop host and the image measurements declared in the header.
 * DesktopHost puts itself on the desktop through a MemoryPeer of its own making and feeds mouse
 * events straight into that peer. measureInk, snapshot and writeSnapshot work on images that tests
 * take of components.
 */
#include "ui/UiTestSupport.h"

namespace UiTest
{

DesktopHost::DesktopHost (juce::Rectangle<int> bounds)
{
    // Bounds are set before addToDesktop because MemoryPeer copies the owner's bounds when it is
    // constructed.
    setBounds (bounds);
    setOpaque (false);
    // addToDesktop calls createNewPeer, which yields a MemoryPeer instead of a native window.
    addToDesktop (0);
    setVisible (true);
}

DesktopHost::~DesktopHost()
{
    // Moves the mouse away while the peer still exists, so hover states end before the window
    // leaves the desktop.
    moveMouseAway();
    removeFromDesktop();
}

juce::ComponentPeer* DesktopHost::createNewPeer (int styleFlags, void*)
{
    return new MemoryPeer (*this, styleFlags);
}

void DesktopHost::moveMouseTo (juce::Point<float> position, bool leftButtonDown)
{
    const auto modifiers = leftButtonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)
                                          : juce::ModifierKeys();
    // Components that query ModifierKeys::currentModifiers then see the same button state as the
    // event carries.
    juce::ModifierKeys::currentModifiers = modifiers;

    // The framework asks the system where the mouse pointer is when it decides whether the mouse
    // is over a component, so the window moves to put that point under the requested position.
    setTopLeftPosition ((juce::Desktop::getInstance().getMainMouseSource().getScreenPosition() - position).roundToInt());

    // getPeer returns null when the component is not on the desktop; the event is then skipped.
    if (auto* peer = getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

void DesktopHost::moveMouseAway()
{
    juce::ModifierKeys::currentModifiers = {};

    if (auto* peer = getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { -10000.0f, -10000.0f }, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

//==============================================================================
Ink measureInk (const juce::Image& image, juce::Rectangle<int> region, int alphaThreshold)
{
    // An empty region means the whole image.
    if (region.isEmpty())
        region = image.getBounds();

    Ink ink;
    // The extremes start past any pixel coordinate, so the first ink pixel sets all four.
    int left = std::numeric_limits<int>::max(), top = left, right = -1, bottom = -1;
    double weight = 0.0, sumX = 0.0, sumY = 0.0;
    int strongestAlpha = -1;

    for (int y = region.getY(); y < region.getBottom(); ++y)
    {
        for (int x = region.getX(); x < region.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            const int alpha = pixel.getAlpha();

            if (alpha <= alphaThreshold)
                continue;

            ++ink.count;
            left = juce::jmin (left, x);
            top = juce::jmin (top, y);
            right = juce::jmax (right, x);
            bottom = juce::jmax (bottom, y);
            weight += alpha;
            // Weights pixel centres: a single ink pixel at x = 3 gives a centroid of 3.5.
            sumX += alpha * (x + 0.5);
            sumY += alpha * (y + 0.5);

            // The strict comparison keeps the first of equally opaque pixels in row order.
            if (alpha > strongestAlpha)
            {
                strongestAlpha = alpha;
                ink.strongest = pixel;
            }
        }
    }

    // With no ink, bounds stay empty and the centroids stay 0, which also avoids dividing by a
    // zero weight.
    if (ink.count > 0)
    {
        // right and bottom are inclusive, so ink in columns 2 to 4 gives a width of 3.
        ink.bounds = { left, top, right - left + 1, bottom - top + 1 };
        ink.centroidX = (float) (sumX / weight);
        ink.centroidY = (float) (sumY / weight);
    }

    return ink;
}

juce::Image snapshot (juce::Component& component)
{
    // Components here are not opaque, so the snapshot is an ARGB image that starts transparent.
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

juce::File writeSnapshot (const juce::Image& image, const juce::String& name, juce::Colour background)
{
    juce::Image picture (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    {
        juce::Graphics g (picture);
        g.fillAll (background);
        g.drawImageAt (image, 0, 0);
    }

    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getChildFile ("snapshots");
    folder.createDirectory();

    const auto file = folder.getChildFile (name + ".png");
    // Deleted first because a JUCE FileOutputStream opened on an existing file appends to it.
    file.deleteFile();

    // If the stream cannot be opened, nothing is written, but the file is still returned.
    if (juce::FileOutputStream out (file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (picture, out);

    return file;
}
} // namespace UiTest
