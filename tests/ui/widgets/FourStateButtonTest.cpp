// The four-state image buttons: which frame of the strip each state shows, how it is drawn, and
// the on/off switch's clickable area.
#include "ui/widgets/Tavlen4StateButton.h"
#include "ui/widgets/Tavlen4StateButton3PDT.h"
#include "ui/widgets/Tavlen4StateButton3PDTLed.h"
#include "ui/widgets/Tavlen4StateButton3PDTMidiLearn.h"
#include "ui/widgets/Tavlen4StateButton3PDTShadow.h"

#include "ui/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace wobbleton::test;

namespace
{
// Makes the framework's paint hook callable with any pair of flags, including pairs that the
// framework itself never passes.
template <typename ButtonType>
struct Exposed : ButtonType
{
    using ButtonType::ButtonType;
    using ButtonType::paintButton;
};

// The frame a paint call draws, read from the centre of the button.
template <typename ButtonType>
std::optional<int> frameDrawn (Exposed<ButtonType>& button, bool highlighted, bool down)
{
    juce::Image canvas (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    {
        // The Graphics context lives in its own scope, so it is gone before the canvas is read
        // below.
        juce::Graphics g (canvas);
        // paintButton is called directly with the given flags, so the button's own mouse state
        // plays no part; only its toggle state and whatever prepare set can change the result.
        button.paintButton (g, highlighted, down);
    }
    // Only the centre pixel is read, away from the edges the framework smooths; 4 matches the
    // four-frame strips built in this file.
    return frameShownBy (canvas.getPixelAt (button.getWidth() / 2, button.getHeight() / 2), 4);
}

// Unlike frameDrawn, this paints through snapshot, so the flags come from the button's own state,
// set by setState or by mouse events.
std::optional<int> frameShown (juce::Component& button)
{
    return frameShownBy (snapshot (button).getPixelAt (button.getWidth() / 2, button.getHeight() / 2), 4);
}

// Expected frames for one class, four digits per row, in the flag order
// (not highlighted, up) (not highlighted, down) (highlighted, up) (highlighted, down).
struct FrameTable
{
    // Each member is four digit characters, one per flag pair in the order above; the four members
    // cover clicking-toggles on or off crossed with toggle state on or off.
    const char* togglingOn;
    const char* togglingOff;
    const char* notTogglingOn;
    const char* notTogglingOff;
};

// A fresh button is built for each of the four table rows, so no state carries over; prepare, when
// given, runs after the toggle state is set and before any painting, as the LED case needs.
template <typename ButtonType>
void expectFrames (const FrameTable& table, std::function<void (ButtonType&)> prepare = {})
{
    const struct
    {
        bool toggles;
        bool on;
        const char* expected;
    } rows[] {
        { true, true, table.togglingOn },
        { true, false, table.togglingOff },
        { false, true, table.notTogglingOn },
        { false, false, table.notTogglingOff },
    };

    for (const auto& row : rows)
    {
        // Each button is 12 x 12 and shows a strip of four 12 x 12 frames, so one frame fills it
        // exactly.
        Exposed<ButtonType> button ("switch");
        button.setBounds (0, 0, 12, 12);
        button.setImage (makeFilmStrip (12, 12, 4));
        // Every constructor turns clicking-toggles on, as a later check shows, so this call is
        // what switches it off for the false rows.
        button.setClickingTogglesState (row.toggles);
        button.setToggleState (row.on, juce::dontSendNotification);

        if (prepare)
            prepare (button);

        // The four flag pairs are walked in the same order as the table digits.
        for (const bool highlighted : { false, true })
            for (const bool down : { false, true })
            {
                // Order of the table digits: (h0 d0) (h0 d1) (h1 d0) (h1 d1).
                const auto digit = row.expected[(highlighted ? 2 : 0) + (down ? 1 : 0)] - '0';
                SCOPED_TRACE (juce::String ("toggles ") + (row.toggles ? "yes" : "no") + ", state "
                              + (row.on ? "on" : "off") + ", highlighted " + (highlighted ? "yes" : "no")
                              + ", down " + (down ? "yes" : "no"));
                // Worked example: for Tavlen4StateButton with clicking-toggles on and state on,
                // highlighted and not down reads digit index 2 + 0 = 2 of "3322", so frame 2 is
                // expected.
                EXPECT_EQ (frameDrawn (button, highlighted, down), std::optional<int> (digit));
            }
    }
}
} // namespace

//==============================================================================
TEST (FourStateButton, EachClassPicksItsFrameFromToggleStateAndMouse)
{
    {
        SCOPED_TRACE ("Tavlen4StateButton");
        // When clicking toggles, the highlight flag picks 3 or 2 when on and 0 or 1 when off, and
        // the down flag is ignored; when it does not toggle, the state is ignored and the frames
        // run 0, 2, 1, 2.
        expectFrames<Tavlen4StateButton> ({ "3322", "0011", "0212", "0212" });
    }
    {
        SCOPED_TRACE ("Tavlen4StateButton3PDT");
        // This class ignores the highlight flag: with clicking-toggles on, off gives 0 or 1 and on
        // gives 2 or 3 by the down flag; with it off, frame 0 is drawn for every pair.
        expectFrames<Tavlen4StateButton3PDT> ({ "2323", "0101", "0000", "0000" });
    }
    {
        SCOPED_TRACE ("Tavlen4StateButton3PDTShadow");
        // The shadow variant expects exactly the same table as the plain switch.
        expectFrames<Tavlen4StateButton3PDTShadow> ({ "2323", "0101", "0000", "0000" });
    }
    {
        SCOPED_TRACE ("Tavlen4StateButton3PDTLed, LED dark");
        // With the LED dark, a toggled-on button shows frame 0 when up, as if off, yet still 3
        // when down; without toggling, only the highlight flag matters, giving 0 or 2.
        expectFrames<Tavlen4StateButton3PDTLed> ({ "0303", "0101", "0202", "0202" });
    }
    {
        SCOPED_TRACE ("Tavlen4StateButton3PDTLed, LED lit");
        // Lighting the LED through prepare brings back the on frames 2 and 3 of the plain switch;
        // the other three rows are unchanged.
        expectFrames<Tavlen4StateButton3PDTLed> ({ "2323", "0101", "0202", "0202" },
                                                 [] (Tavlen4StateButton3PDTLed& b) { b.setLedState (true); });
    }
}

TEST (FourStateButton, EveryConstructorMakesAClickToggleTheButton)
{
    // The five classes are held through juce::Button, so one loop checks each through the
    // framework's interface; the MIDI-learn class is checked here though it has no row in the
    // frame table.
    std::vector<std::unique_ptr<juce::Button>> buttons;
    buttons.push_back (std::make_unique<Tavlen4StateButton> ("a"));
    buttons.push_back (std::make_unique<Tavlen4StateButton3PDT> ("b"));
    buttons.push_back (std::make_unique<Tavlen4StateButton3PDTShadow> ("c"));
    buttons.push_back (std::make_unique<Tavlen4StateButton3PDTLed> ("d"));
    buttons.push_back (std::make_unique<Tavlen4StateButton3PDTMidiLearn> ("e"));

    for (auto& button : buttons)
    {
        SCOPED_TRACE (button->getName());
        // The name given to each constructor must also become the button text.
        EXPECT_EQ (button->getButtonText(), button->getName());
        EXPECT_TRUE (button->getClickingTogglesState());
    }
}

//==============================================================================
TEST (FourStateButton3PDT, ShowsThePressAndTheStateButNeverTheHover)
{
    Tavlen4StateButton3PDT button ("rateInvertOnSwitch_");
    button.setBounds (0, 0, 92, 92);
    button.setImage (makeFilmStrip (92, 92, 4));
    button.setVisible (true);

    const struct
    {
        bool on;
        juce::Button::ButtonState mouse;
        int expectedFrame;
    } cases[] {
        { false, juce::Button::buttonNormal, 0 },
        { false, juce::Button::buttonOver, 0 },
        { false, juce::Button::buttonDown, 1 },
        { true, juce::Button::buttonNormal, 2 },
        { true, juce::Button::buttonOver, 2 },
        { true, juce::Button::buttonDown, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.on ? "on" : "off") + ", mouse state " + juce::String ((int) c.mouse));
        button.setToggleState (c.on, juce::dontSendNotification);
        // In the framework, buttonOver paints as highlighted and buttonDown as both highlighted
        // and down, so these cases reach paintButton with three of the four flag pairs.
        button.setState (c.mouse);
        EXPECT_EQ (frameShown (button), std::optional<int> (c.expectedFrame));
    }
}

TEST (FourStateButton3PDT, AClickShowsThePressedFrameThenTheNewState)
{
    // The click must toggle the state and fire onClick whether or not a picture was set; without
    // one, nothing is painted at any point.
    for (const bool withPicture : { true, false })
    {
        SCOPED_TRACE (withPicture ? "with a picture" : "without a picture");

        Tavlen4StateButton3PDT button ("depthInvertOnSwitch_");
        button.setBounds (0, 0, 92, 92);
        button.setVisible (true);

        if (withPicture)
            button.setImage (makeFilmStrip (92, 92, 4));

        int clicks = 0;
        // Counting calls shows that the press and release together make exactly one click.
        button.onClick = [&clicks] { ++clicks; };

        // The framework button's mouse handlers, reached as any component's.
        juce::Component& component = button;
        const juce::Point<float> centre { 46.0f, 46.0f };
        // The press alone shows frame 1, off and down, and does not yet change the toggle state.
        component.mouseDown (mouseEvent (button, centre));

        if (withPicture)
            EXPECT_EQ (frameShown (button), std::optional<int> (1));
        else
            EXPECT_TRUE (paintedRows (snapshot (button)).empty());

        // Releasing with no mouse buttons held completes the click at the same point, which flips
        // the state to on and leaves the button up, so frame 2 follows.
        component.mouseUp (mouseEvent (button, centre, juce::ModifierKeys()));

        EXPECT_TRUE (button.getToggleState());
        EXPECT_EQ (clicks, 1);

        if (withPicture)
            EXPECT_EQ (frameShown (button), std::optional<int> (2));
        else
            EXPECT_TRUE (paintedRows (snapshot (button)).empty());
    }
}

//==============================================================================
TEST (FourStateButton, StretchesTheWholeFrameOverTheButtonAndDimsItWhenDisabled)
{
    struct Case
    {
        int stripWidth, frameHeight, buttonWidth, buttonHeight;
        bool enabled;
        int expectedAlpha;
    };

    // 102 is 0.4 x 255 = 102 rounded, the alpha of an opaque frame drawn by a disabled button.
    const Case cases[] {
        { 200, 170, 200, 170, true, 255 },  // the on/off switch at its own size
        { 92, 92, 92, 92, false, 102 },     // a disabled invert switch: opacity 0.4
        { 10, 10, 200, 170, true, 255 },    // a small frame stretched
        { 10, 10, 60, 30, false, 102 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stripWidth) + " x " + juce::String (c.frameHeight) + " frames on a "
                      + juce::String (c.buttonWidth) + " x " + juce::String (c.buttonHeight) + " button, "
                      + (c.enabled ? "enabled" : "disabled"));

        Tavlen4StateButton3PDT button ("onSwitch_");
        button.setBounds (0, 0, c.buttonWidth, c.buttonHeight);
        button.setImage (makeFilmStrip (c.stripWidth, c.frameHeight, 4));
        button.setToggleState (true, juce::dontSendNotification); // frame 2: neighbours on both sides
        // Disabling changes only the opacity; the frame chosen stays the on frame.
        button.setEnabled (c.enabled);

        const auto image = snapshot (button);

        // Near the four corners (the framework smooths the outermost row and column of a
        // stretched picture) and at the centre.
        const auto right = c.buttonWidth - 2;
        // right and bottom are one pixel in from the last column and row, e.g. 198 and 168 for a
        // 200 x 170 button.
        const auto bottom = c.buttonHeight - 2;

        for (const auto& point : { juce::Point<int> (1, 1), juce::Point<int> (right, 1), juce::Point<int> (1, bottom),
                                   juce::Point<int> (right, bottom),
                                   juce::Point<int> (c.buttonWidth / 2, c.buttonHeight / 2) })
        {
            SCOPED_TRACE (point.toString());
            const auto pixel = image.getPixelAt (point.x, point.y);
            EXPECT_EQ (frameShownBy (pixel, 4), std::optional<int> (2));
            // A tolerance of one allows for rounding when the opacity is applied.
            EXPECT_NEAR (pixel.getAlpha(), c.expectedAlpha, 1);
        }
    }
}

TEST (FourStateButton, SplitsTheStripIntoFourFramesAndNeverDrawsTheRowsLeftOver)
{
    struct Case
    {
        int width, height;
        int expectedFrameWidth, expectedFrameHeight;
    };

    // The frame height is the strip height divided by four with the remainder dropped: 680 / 4 =
    // 170, while 43 / 4 and 41 / 4 both give 10, leaving 3 and 1 rows over.
    const Case cases[] {
        { 200, 680, 200, 170 },
        { 92, 368, 92, 92 },
        { 20, 43, 20, 10 },  // three rows left over
        { 20, 41, 20, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));

        Tavlen4StateButton3PDT button ("switch");
        // The rows left over go to makeFilmStrip as its last argument, so the strip's total height
        // is c.height.
        button.setImage (makeFilmStrip (c.width, c.expectedFrameHeight, 4, c.height - 4 * c.expectedFrameHeight));
        EXPECT_EQ (button.getFrameWidth(), c.expectedFrameWidth);
        EXPECT_EQ (button.getFrameHeight(), c.expectedFrameHeight);

        // Frame 3, pressed and on, at the frame's own size: the leftover magenta rows stay out.
        button.setBounds (0, 0, c.expectedFrameWidth, c.expectedFrameHeight);
        button.setVisible (true);
        button.setToggleState (true, juce::dontSendNotification);
        // Pressed and on selects frame 3, the frame next to the leftover rows, so any of those
        // rows drawn would show as a pixel not read as frame 3.
        button.setState (juce::Button::buttonDown);

        const auto image = snapshot (button);

        // Every pixel is checked, and ASSERT stops at the first one that is off, reporting its
        // coordinates.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (frameShownBy (image.getPixelAt (x, y), 4), std::optional<int> (3)) << x << ", " << y;
    }

    Tavlen4StateButton3PDT withoutPicture ("switch");
    EXPECT_EQ (withoutPicture.getFrameWidth(), 0);
    EXPECT_EQ (withoutPicture.getFrameHeight(), 0);
}

//==============================================================================
TEST (FourStateButton3PDTShadow, TakesClicksOnlyInsideItsHitArea)
{
    // The on/off switch: 200 x 170 with a hit area of 100 x 178, so the left half takes clicks.
    Tavlen4StateButton3PDTShadow onSwitch ("onSwitch_");
    onSwitch.setBounds (0, 0, 200, 170);
    // Worked numbers from the cases below: columns up to and including x = 100 are taken and 101
    // is not, and y = 170 is taken because the area's 178 rows reach past the button's 170.
    onSwitch.setHitArea (100, 178);

    const struct
    {
        int x, y;
        bool taken;
    } cases[] {
        { 150, 80, false },
        { 100, 170, true },
        { 100, 80, true },
        { 101, 80, false },
        { 0, 0, true },
        { 50, 169, true },
        { 199, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        // hitTest takes coordinates relative to the button.
        EXPECT_EQ (onSwitch.hitTest (c.x, c.y), c.taken);
    }
}

TEST (FourStateButton3PDTShadow, ClicksOutsideTheHitAreaReachWhatLiesBeneath)
{
    juce::Component container;
    container.setBounds (0, 0, 1060, 1300);
    container.setVisible (true);

    Tavlen4StateButton3PDTShadow onSwitch ("onSwitch_");
    container.addAndMakeVisible (onSwitch);
    onSwitch.setBounds (478, 950, 200, 170);
    onSwitch.setHitArea (100, 178);

    // getComponentAt asks the child's hitTest, so a point the switch refuses falls through to the
    // container, whose default hit test accepts it.
    EXPECT_EQ (container.getComponentAt (juce::Point<int> (478 + 50, 950 + 80)), &onSwitch);
    EXPECT_EQ (container.getComponentAt (juce::Point<int> (478 + 150, 950 + 80)), &container);
    EXPECT_EQ (container.getComponentAt (juce::Point<int> (478 + 199, 950 + 169)), &container);
}

TEST (FourStateButton3PDTShadow, TakesClicksEverywhereUntilGivenAHitArea)
{
    Tavlen4StateButton3PDTShadow button ("onSwitch_");
    button.setBounds (0, 0, 200, 170);

    // Before setHitArea, the switch takes clicks at both far corners of its bounds.
    EXPECT_TRUE (button.hitTest (0, 0));
    EXPECT_TRUE (button.hitTest (199, 169));
}

//==============================================================================
TEST (FourStateButton3PDTLed, ShowsTheOnFrameOnlyOnceTheLedIsLit)
{
    Tavlen4StateButton3PDTLed button ("led");
    button.setBounds (0, 0, 12, 12);
    button.setImage (makeFilmStrip (12, 12, 4));
    // The button is toggled on, yet frame 0 shows until the LED is lit, and frame 0 returns once
    // the LED is dark again.
    button.setToggleState (true, juce::dontSendNotification);

    EXPECT_EQ (frameShown (button), std::optional<int> (0));
    button.setLedState (true);
    EXPECT_EQ (frameShown (button), std::optional<int> (2));
    button.setLedState (false);
    EXPECT_EQ (frameShown (button), std::optional<int> (0));
}

TEST (FourStateButton3PDTMidiLearn, TheRightButtonNeitherPressesNorTogglesTheSwitch)
{
    Tavlen4StateButton3PDTMidiLearn button ("learn");
    button.setBounds (0, 0, 92, 92);
    button.setImage (makeFilmStrip (92, 92, 4));
    button.setVisible (true);

    const juce::Point<float> centre { 46.0f, 46.0f };
    // A right-button press leaves the button in its normal state with frame 0 on show.
    button.mouseDown (mouseEvent (button, centre, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    EXPECT_EQ (frameShown (button), std::optional<int> (0));

    // The left button is the framework button's.
    button.mouseDown (mouseEvent (button, centre));
    // The left press shows frame 1, and the release then toggles the button on, as a plain click
    // does.
    EXPECT_EQ (frameShown (button), std::optional<int> (1));
    button.mouseUp (mouseEvent (button, centre, juce::ModifierKeys()));
    EXPECT_TRUE (button.getToggleState());
}
