#pragma once

// Helpers for drawing tests of user-interface components without a display: a stand-in desktop
// window that lets a test put the mouse over a component, and simple measurements of what a
// component or a look-and-feel drew into an image.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace UiTest
{
// A top-level component "on the desktop" through a window that exists only in memory. Mouse
// events sent to it reach its children as real ones do, so isMouseOver, hover and press states
// work as they would in a window.
class DesktopHost : public juce::Component
{
public:
    explicit DesktopHost (juce::Rectangle<int> bounds);
    ~DesktopHost() override;

    // Moves the mouse to a point of this component, with the left button held down or not; a
    // change of the button state presses or releases it there. The window itself moves so that
    // the point lies where the system reports its mouse pointer (which stays put in tests).
    void moveMouseTo (juce::Point<float> position, bool leftButtonDown = false);
    // Moves the mouse far outside every component.
    void moveMouseAway();

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void* nativeWindowToAttachTo) override;
};

//==============================================================================
// What was drawn: everything below measures pixels whose alpha exceeds a threshold ("ink").
struct Ink
{
    juce::Rectangle<int> bounds;  // smallest rectangle holding all ink; empty when there is none
    int count = 0;                // ink pixels
    float centroidX = 0.0f;       // alpha-weighted centre of the ink
    float centroidY = 0.0f;
    juce::Colour strongest;       // the most opaque pixel (the first one found, row by row)
};

Ink measureInk (const juce::Image& image, juce::Rectangle<int> region = {}, int alphaThreshold = 16);

// The component drawn by the framework's snapshot into an image of its own size (scale 1),
// transparent where nothing is drawn.
juce::Image snapshot (juce::Component& component);

// Writes a PNG into the test build tree's snapshot folder (next to the test program) and returns
// the file, for looking at what a test drew. A background colour other than transparent is laid
// under the image first.
juce::File writeSnapshot (const juce::Image& image, const juce::String& name,
                          juce::Colour background = juce::Colours::transparentBlack);
} // namespace UiTest
