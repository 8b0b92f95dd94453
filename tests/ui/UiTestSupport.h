#pragma once

// Helpers for drawing tests of user-interface components without a display: a stand-in desktop
// window that lets a test put the mouse over a component, and simple measurements of what a
// component or a look-and-feel drew into an image.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace UiTest
{
// A desktop window that lives only in memory: it places nothing on screen and paints nothing,
// but gives its component a peer through which mouse events are delivered.
class MemoryPeer : public juce::ComponentPeer
{
public:
    MemoryPeer (juce::Component& owner, int windowStyleFlags)
        : juce::ComponentPeer (owner, windowStyleFlags), bounds_ (owner.getBounds())
    {
    }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds_ = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds_; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds_.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds_.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> localPos, bool) const override { return bounds_.withZeroOrigin().contains (localPos); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds_;
};

// A 1920 x 1200 display while it lives, when the system reports none: the framework places and
// centres windows within the area of the display they are on, and a machine without a display
// has none.
class ScopedVirtualDisplay
{
public:
    ScopedVirtualDisplay()
    {
        auto& displays = list();
        if (! displays.isEmpty())
            return;

        juce::Displays::Display display;
        display.isMain = true;
        display.totalArea = display.userArea = { 0, 0, 1920, 1200 };
        display.scale = 1.0;
        display.dpi = 96.0;
        displays.add (display);
        added_ = true;
    }

    ~ScopedVirtualDisplay()
    {
        if (added_)
            list().clear();
    }

private:
    static juce::Array<juce::Displays::Display>& list()
    {
        return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays;
    }

    bool added_ = false;
};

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
