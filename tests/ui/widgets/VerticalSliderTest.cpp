// The vertical image sliders: where the handle is drawn, the messages a mouse gesture sends and
// the note-division texts of the tempo-synced slider.
#include "ui/widgets/TavlenModDelaySyncVerticalSlider.h"
#include "ui/widgets/TavlenVerticalSlider.h"

#include "ui/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace wobbleton::test;

namespace
{
// Solid colour the test handle pictures are filled with. findHandle matches exactly this value, so
// nothing else the slider paints is counted as handle.
const juce::Colour handleColour { 0xff20c040 };

// Top row, left and right columns of the handle's pixels in a snapshot.
struct HandlePlacement
{
    // -1 stays when no pixel of the handle colour is found, e.g. when the slider has no picture.
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
};

// Scans row by row, so the first match fixes top and each later match moves bottom down. left and
// right take the smallest and largest matching column over all rows. The compare is exact, so any
// blended or resampled pixel would not count.
HandlePlacement findHandle (const juce::Image& image)
{
    HandlePlacement found;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == handleColour)
            {
                if (found.top < 0)
                    found.top = y;

                found.bottom = y;
                found.left = found.left < 0 ? x : juce::jmin (found.left, x);
                found.right = juce::jmax (found.right, x);
            }

    return found;
}

// Where the handle's centre stands for a value: pressing there grabs the handle in its middle.
float positionOf (TavlenVerticalSlider& slider, double value)
{
    // Uses the slider's own value-to-position mapping, so a press aimed here lands on the middle
    // of the drawn handle whatever its height.
    return static_cast<float> (slider.getHandleCentreY (value));
}

// One mouse gesture in the middle column: press at the position of `from`, drag through `via`,
// release there.
void dragGesture (TavlenVerticalSlider& slider, double from, std::initializer_list<double> via)
{
    // The middle column: x is 36 on the 72-wide sliders used here.
    const auto x = static_cast<float> (slider.getWidth()) / 2.0f;
    const juce::Point<float> downPosition { x, positionOf (slider, from) };
    auto position = downPosition;

    slider.mouseDown (mouseEvent (slider, downPosition));

    for (auto value : via)
    {
        position = { x, positionOf (slider, value) };
        // Each drag event carries the press point as its mouse-down position and marks the mouse
        // as moved, as the framework does during a real drag.
        slider.mouseDrag (mouseEvent (slider, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                      1, downPosition, true));
    }

    // Released where the last drag left the pointer, or at the press point when via is empty. It
    // counts as a drag only when there were drags, so an empty list is a plain click.
    slider.mouseUp (mouseEvent (slider, position, juce::ModifierKeys(), 1, downPosition, via.size() > 0));
}

// The second click of a double click on the handle, where it stands: press, release, then the
// double-click notice the framework sends after the release.
void doubleClickOnHandle (TavlenVerticalSlider& slider)
{
    // The handle's centre for the current value, so the double click lands on the handle rather
    // than on the track.
    const juce::Point<float> position { static_cast<float> (slider.getWidth()) / 2.0f,
                                        positionOf (slider, slider.getValue()) };

    // A click count of 2 on every event marks these as the second click. Down, up, then
    // double-click is the order the framework delivers them in.
    slider.mouseDown (mouseEvent (slider, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 2));
    slider.mouseUp (mouseEvent (slider, position, juce::ModifierKeys(), 2));
    slider.mouseDoubleClick (mouseEvent (slider, position, juce::ModifierKeys(), 2));
}

juce::String changeMessage (const char* name, const char* oldText, const char* newText)
{
    // The exact text the slider broadcasts to its action listeners after a gesture. Callers pass
    // values already written with five decimals.
    return juce::String ("TavlenVerticalSlider paramName:") + name + " oldValue:" + oldText + " curValue:" + newText;
}
} // namespace

//==============================================================================
TEST (VerticalSlider, DrawsTheHandleUnscaledAtItsLeftEdgeWithItsTopAtTheValuesHeight)
{
    // expectedTop is round((1 - value) * (sliderHeight - handleHeight)). For example, 395 and 96
    // give a travel of 299, and value 0.25 gives 0.75 * 299 = 224.25, so 224. Value 0.8 gives
    // 59.8, so 60. With equal heights the travel is 0.
    struct Case
    {
        int sliderHeight;
        int handleHeight;
        double value;
        int expectedTop;
    };

    const Case cases[] {
        { 395, 96, 0.0, 299 },  // the editor's sliders: bottom of the travel
        { 395, 96, 0.5, 150 },  // 149.5 goes to the even neighbour
        { 395, 96, 1.0, 0 },
        { 395, 96, 0.25, 224 }, // 224.25
        { 395, 96, 0.8, 60 },   // 59.8
        { 200, 50, 0.5, 75 },
        { 100, 100, 0.3, 0 },   // a handle as tall as the slider never moves
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sliderHeight) + " high, " + juce::String (c.handleHeight)
                      + "-high handle, value " + juce::String (c.value));

        TavlenVerticalSlider slider ("levelKnob_");
        slider.setBounds (0, 0, 100, c.sliderHeight); // wider than the handle: it must not stretch
        // The picture is 72 wide on a 100-wide slider. A right edge at 71 shows it is drawn at its
        // own width from x 0, not stretched.
        slider.setImage (solidImage (72, c.handleHeight, handleColour));
        slider.setValue (c.value, juce::dontSendNotification);

        // A bottom of top + height - 1 shows the picture is not scaled vertically either.
        const auto handle = findHandle (snapshot (slider));
        EXPECT_EQ (handle.top, c.expectedTop);
        EXPECT_EQ (handle.bottom, c.expectedTop + c.handleHeight - 1);
        EXPECT_EQ (handle.left, 0);
        EXPECT_EQ (handle.right, 71);
    }
}

TEST (VerticalSlider, WithoutAHandlePictureDrawsNothingAndStillFollowsTheMouse)
{
    TavlenVerticalSlider slider ("rateSensitivityKnob_");
    slider.setBounds (0, 0, 72, 395);
    slider.setValue (0.2, juce::dontSendNotification);
    // An empty image: painting must draw nothing, while the mouse still maps positions to values.
    slider.setImage (juce::Image());

    EXPECT_TRUE (paintedRows (snapshot (slider)).empty());

    // Press at the position for 0.2 and drag to the position for 0.9; the value must follow even
    // with no handle drawn.
    dragGesture (slider, 0.2, { 0.9 });
    EXPECT_NEAR (slider.getValue(), 0.9, 1.0e-4);
}

TEST (VerticalSlider, ComesWithoutTextBoxFromZeroToOneInFineStepsAndTakesNoKeyboardFocus)
{
    TavlenVerticalSlider slider ("depthAmountKnob_");

    EXPECT_EQ (slider.getName(), "depthAmountKnob_");
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE (slider.getWantsKeyboardFocus());
    EXPECT_EQ (slider.getMinimum(), 0.0);
    EXPECT_EQ (slider.getMaximum(), 1.0);

    // 0.123456 reads back as 0.12346, so values snap to steps of 0.00001.
    slider.setValue (0.123456, juce::dontSendNotification);
    EXPECT_NEAR (slider.getValue(), 0.12346, 1.0e-9);
}

//==============================================================================
// The mouse works on the drawn handle (72 x 96 on a 72 x 395 slider, as in the editor): its travel
// is 299 px, while the framework's own track runs over 371 px.
namespace
{
// Gives both kinds the editor's geometry: 72 x 395 with a 72 x 96 handle. The handle's top then
// travels from 0 to 299 and its centre from 48 to 347. The sync slider is built as the derived
// class but used through the base pointer.
std::unique_ptr<TavlenVerticalSlider> makeEditorSlider (bool sync)
{
    std::unique_ptr<TavlenVerticalSlider> slider;
    if (sync)
        slider = std::make_unique<TavlenModDelaySyncVerticalSlider> ("rateFreqSyncKnob_");
    else
        slider = std::make_unique<TavlenVerticalSlider> ("rateFreqKnob_");

    slider->setBounds (0, 0, 72, 395);
    slider->setImage (solidImage (72, 96, handleColour));
    return slider;
}

// All presses go at x 36, the middle of the 72-wide slider.
void press (TavlenVerticalSlider& slider, float y)
{
    slider.mouseDown (mouseEvent (slider, { 36.0f, y }));
}

void dragTo (TavlenVerticalSlider& slider, float fromY, float toY)
{
    // A drag event always reports the original press point as its down position, not the previous
    // drag point.
    slider.mouseDrag (mouseEvent (slider, { 36.0f, toY }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                  1, juce::Point<float> { 36.0f, fromY }, true));
}

void release (TavlenVerticalSlider& slider, float fromY, float atY)
{
    // Counts as a drag only when the release point differs from the press point, so pressing and
    // releasing at the same y is a click.
    slider.mouseUp (mouseEvent (slider, { 36.0f, atY }, juce::ModifierKeys(), 1, juce::Point<float> { 36.0f, fromY },
                                atY != fromY));
}
} // namespace

TEST (VerticalSliderMouse, APressOnTheHandleChangesNothingWhereverOnTheHandleItLands)
{
    struct Case
    {
        bool sync;
        double value;
    };

    std::vector<Case> cases { { false, 0.0 }, { false, 0.12345 }, { false, 0.5 }, { false, 0.77777 }, { false, 1.0 } };
    for (int index = 0; index < 19; ++index) // every note division, where the framework's track jumped a step
        cases.push_back ({ true, index * TavlenModDelaySyncVerticalSlider::stepInterval });

    for (const auto& c : cases)
    {
        auto slider = makeEditorSlider (c.sync);
        slider->setValue (c.value, juce::dontSendNotification);
        const auto valueBefore = slider->getValue(); // on the slider's own steps
        // Where the handle is actually drawn, measured in a snapshot rather than computed.
        const auto top = static_cast<float> (findHandle (snapshot (*slider)).top);

        int changes = 0;
        // Counts every value change: a click on the handle must not move the value by even one
        // step.
        slider->onValueChange = [&changes] { ++changes; };

        for (const auto offset : { 0.0f, 20.0f, 48.0f, 70.0f, 95.5f }) // top row to bottom row of the handle
        {
            SCOPED_TRACE (juce::String (c.sync ? "sync" : "plain") + " slider at " + juce::String (c.value, 5)
                          + ", pressed " + juce::String (offset) + " px below the handle's top");
            press (*slider, top + offset);
            release (*slider, top + offset, top + offset);

            // Exact equality: any re-rounding of the value caused by the click fails here.
            EXPECT_EQ (slider->getValue(), valueBefore);
            EXPECT_EQ (changes, 0);
        }
    }
}

TEST (VerticalSliderMouse, ADragMovesTheDrawnHandleAsFarAsThePointerMoves)
{
    struct Case
    {
        double start;
        float grabBelowTop; // where on the handle it is grabbed
        float pointerTravel; // negative: up
    };

    // The ±299 cases cross the whole travel, e.g. from value 0 (top at 299) up 299 px to top 0.
    // The others stay within it, so the handle must follow the pointer exactly, whatever point on
    // the handle was grabbed.
    const Case cases[] {
        { 0.5, 48.0f, -100.0f }, { 0.5, 10.0f, 100.0f }, { 0.0, 90.0f, -299.0f }, { 1.0, 5.0f, 299.0f },
        { 0.25, 60.0f, -37.0f }, { 0.9, 30.0f, 13.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("from ") + juce::String (c.start) + " by " + juce::String (c.pointerTravel) + " px");
        auto slider = makeEditorSlider (false);
        slider->setValue (c.start, juce::dontSendNotification);
        const auto topBefore = findHandle (snapshot (*slider)).top;

        const auto downY = static_cast<float> (topBefore) + c.grabBelowTop;
        press (*slider, downY);
        // A halfway drag, then the full one; both report the original press point as their down
        // position.
        dragTo (*slider, downY, downY + c.pointerTravel * 0.5f);
        dragTo (*slider, downY, downY + c.pointerTravel);
        release (*slider, downY, downY + c.pointerTravel);

        // The drawn handle moves as far as the pointer did, to within 1 px of rounding.
        EXPECT_NEAR (findHandle (snapshot (*slider)).top - topBefore, c.pointerTravel, 1.0);
    }
}

TEST (VerticalSliderMouse, TheSyncSliderLandsOnTheStepNearestToWhereThePointerTookTheHandle)
{
    // Nineteen steps share the 299-px travel, so neighbouring steps lie 299 / 18, about 16.6 px,
    // apart.
    const auto stepPixels = 299.0 / 18.0;

    for (int startIndex : { 0, 3, 9, 17 })
        for (const auto travel : { -40.0f, -17.0f, 8.0f, 60.0f })
        {
            SCOPED_TRACE (juce::String ("from index ") + juce::String (startIndex) + " by " + juce::String (travel) + " px");
            auto slider = makeEditorSlider (true);
            slider->setValue (startIndex * TavlenModDelaySyncVerticalSlider::stepInterval, juce::dontSendNotification);
            const auto topBefore = findHandle (snapshot (*slider)).top;

            const auto downY = static_cast<float> (topBefore) + 30.0f;
            press (*slider, downY);
            dragTo (*slider, downY, downY + travel);
            release (*slider, downY, downY + travel);

            // The top the pointer alone would give, clamped to the travel. For example, index 0
            // has its top at 299, and moving 8 px down asks for 307, which clamps to 299.
            const auto wanted = juce::jlimit (0.0, 299.0, topBefore + static_cast<double> (travel));
            // Snapping may leave the handle up to half a step from that, plus 1 px of rounding.
            EXPECT_LE (std::abs (findHandle (snapshot (*slider)).top - wanted), stepPixels / 2.0 + 1.0);
        }
}

TEST (VerticalSliderMouse, APressOnTheTrackBringsTheHandlesCentreThereAndADragGoesOnFromIt)
{
    struct Case
    {
        double start;
        float pressY;
        double expected; // the value whose handle centre is at pressY: 1 - (pressY - 48) / 299
    };

    // By that formula, a press at 197.5 gives 1 - 149.5 / 299 = 0.5, and a press at 108 gives 1 -
    // 60 / 299. Presses above 48 or below 347 clamp to 1 and 0.
    const Case cases[] {
        { 0.2, 48.0f, 1.0 },       // centre of the topmost handle
        { 0.8, 347.0f, 0.0 },      // centre of the lowest one
        { 0.9, 197.5f, 0.5 },
        { 0.0, 10.0f, 1.0 },       // above the travel
        { 1.0, 390.0f, 0.0 },      // below it
        { 0.0, 108.0f, 1.0 - 60.0 / 299.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("from ") + juce::String (c.start) + ", pressed at " + juce::String (c.pressY));
        auto slider = makeEditorSlider (false);
        slider->setValue (c.start, juce::dontSendNotification);

        // Unlike a press on the handle, a press on the track jumps the value at once, before any
        // drag.
        press (*slider, c.pressY);
        EXPECT_NEAR (slider->getValue(), c.expected, 1.0e-5);

        // The handle's top after the jump is the reference the following drag is measured from.
        const auto topAfterPress = findHandle (snapshot (*slider)).top;
        dragTo (*slider, c.pressY, c.pressY + 20.0f);
        release (*slider, c.pressY, c.pressY + 20.0f);

        const auto movedBy = findHandle (snapshot (*slider)).top - topAfterPress;
        // Only when the press and the 20-px drag both stay within the centre's range of 48 to 347
        // must the handle move the full distance. At 390 the value is already 0, so dragging
        // further down cannot move it.
        if (c.pressY >= 48.0f && c.pressY + 20.0f <= 347.0f)
            EXPECT_NEAR (movedBy, 20, 1);
    }
}

//==============================================================================
TEST (VerticalSlider, AGestureThatChangesTheValueSendsOneMessageOnMouseUpOnly)
{
    TavlenVerticalSlider slider ("rateRiseKnob_");
    slider.setBounds (0, 0, 72, 395);
    slider.setValue (0.25, juce::dontSendNotification);

    // Records each action message the slider broadcasts, once pending messages are delivered.
    ActionRecorder recorder;
    slider.addActionListener (&recorder);

    const auto x = 36.0f;
    const juce::Point<float> down { x, positionOf (slider, 0.25) };
    const juce::Point<float> up { x, positionOf (slider, 0.75) };

    slider.mouseDown (mouseEvent (slider, down));
    slider.mouseDrag (mouseEvent (slider, up, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1, down, true));
    // Delivers anything queued, so a message sent during the drag would show up now.
    deliverPendingMessages();

    EXPECT_NEAR (slider.getValue(), 0.75, 1.0e-5);
    EXPECT_TRUE (recorder.messages.isEmpty()) << "nothing is sent while the button is held";

    // The release ends the gesture, and the one message goes out now.
    slider.mouseUp (mouseEvent (slider, up, juce::ModifierKeys(), 1, down, true));
    deliverPendingMessages();

    ASSERT_EQ (recorder.messages.size(), 1);
    // oldValue is the value at the press and curValue the value at release, both with five
    // decimals.
    EXPECT_EQ (recorder.messages[0], changeMessage ("rateRiseKnob_", "0.25000", "0.75000"));
    // After sending, getOldValue holds the new value, so the next gesture reports from there.
    EXPECT_FLOAT_EQ (slider.getOldValue(), 0.75f);

    // Detached before the recorder goes out of scope.
    slider.removeActionListener (&recorder);
}

TEST (VerticalSlider, SendsOnlyForGesturesThatEndOnAnotherValue)
{
    struct Case
    {
        const char* what;
        double start;
        std::vector<double> path; // the press is at start, then drags through these
        const char* expectedMessage; // nullptr: none
    };

    // The second case moves and ends on its start value, so sending depends on comparing start and
    // end values, not on whether the mouse moved.
    const std::vector<Case> cases {
        { "a click on the handle", 0.25, {}, nullptr },
        { "a drag that comes back to where it began", 0.4, { 0.7, 0.1, 0.4 }, nullptr },
        { "a drag up", 0.25, { 0.5, 0.75 }, "oldValue:0.25000 curValue:0.75000" },
        { "a drag down to the bottom", 0.6, { 0.0 }, "oldValue:0.60000 curValue:0.00000" },
        { "a drag past the top", 0.5, { 1.0 }, "oldValue:0.50000 curValue:1.00000" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        TavlenVerticalSlider slider ("depthRiseKnob_");
        slider.setBounds (0, 0, 72, 395);
        slider.setValue (c.start, juce::dontSendNotification);

        ActionRecorder recorder;
        slider.addActionListener (&recorder);

        const auto x = 36.0f;
        const juce::Point<float> down { x, positionOf (slider, c.start) };
        auto position = down;
        slider.mouseDown (mouseEvent (slider, down));

        for (auto value : c.path)
        {
            // Past the top: a position above the slider's travel.
            position = { x, value >= 1.0 ? -20.0f : positionOf (slider, value) };
            slider.mouseDrag (mouseEvent (slider, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1, down, true));
        }

        // With an empty path the release is at the press point and not flagged as a drag, i.e. a
        // click.
        slider.mouseUp (mouseEvent (slider, position, juce::ModifierKeys(), 1, down, ! c.path.empty()));
        deliverPendingMessages();

        if (c.expectedMessage == nullptr)
        {
            EXPECT_TRUE (recorder.messages.isEmpty()) << recorder.messages.joinIntoString (" | ");
        }
        else
        {
            ASSERT_EQ (recorder.messages.size(), 1);
            EXPECT_EQ (recorder.messages[0], juce::String ("TavlenVerticalSlider paramName:depthRiseKnob_ ") + c.expectedMessage);
        }

        slider.removeActionListener (&recorder);
    }
}

TEST (VerticalSlider, EachGestureReportsFromTheValueItBeganWith)
{
    TavlenVerticalSlider slider ("levelKnob_");
    slider.setBounds (0, 0, 72, 395);
    slider.setValue (0.25, juce::dontSendNotification);

    ActionRecorder recorder;
    slider.addActionListener (&recorder);

    dragGesture (slider, 0.25, { 0.75 });
    slider.setValue (0.1, juce::dontSendNotification); // a refresh from the processor between gestures
    dragGesture (slider, 0.1, { 0.5 });
    deliverPendingMessages();

    // The second message reports from 0.1, not from 0.75. The old value is taken when a gesture
    // begins, so a silent setValue between gestures is respected.
    ASSERT_EQ (recorder.messages.size(), 2);
    EXPECT_EQ (recorder.messages[0], changeMessage ("levelKnob_", "0.25000", "0.75000"));
    EXPECT_EQ (recorder.messages[1], changeMessage ("levelKnob_", "0.10000", "0.50000"));

    slider.removeActionListener (&recorder);
}

TEST (VerticalSlider, ADoubleClickReportsTheJumpToTheReturnValueWhenItChangesTheValue)
{
    struct Case
    {
        const char* what;
        bool sync;
        double start;
        double returnValue;
        bool returnEnabled;
        const char* expectedMessage; // nullptr: none
        double expectedValue;
    };

    const float oneSixth = 1.0f / 6.0f; // the sync slider's return value, index 3 ("1/1")
    // The step the sync slider snaps 1/6 to, 3 / 18 of the range. The returned value must land on
    // this step.
    const auto sixthStep = 3 * TavlenModDelaySyncVerticalSlider::stepInterval;
    // Index 15 is 15 / 18 = 5/6, written 0.83333 in the expected message.
    const auto fifteenthStep = 15 * TavlenModDelaySyncVerticalSlider::stepInterval;

    // A message goes out only when the double-click changes the value. With the return disabled,
    // the value stays at start and nothing is sent.
    const Case cases[] {
        { "from 0.3 back to 0.5", false, 0.3, 0.5, true, "oldValue:0.30000 curValue:0.50000", 0.5 },
        { "already at 0.5", false, 0.5, 0.5, true, nullptr, 0.5 },
        { "double-click return disabled", false, 0.3, 0.5, false, nullptr, 0.3 },
        { "sync slider from 1/32D (index 15, 5/6) to 1/1", true, fifteenthStep, oneSixth, true,
          "oldValue:0.83333 curValue:0.16667", sixthStep },
        { "sync slider already at 1/1", true, sixthStep, oneSixth, true, nullptr, sixthStep },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        std::unique_ptr<TavlenVerticalSlider> slider;

        if (c.sync)
            slider = std::make_unique<TavlenModDelaySyncVerticalSlider> ("rateFreqSyncKnob_");
        else
            slider = std::make_unique<TavlenVerticalSlider> ("rateFreqKnob_");

        slider->setBounds (0, 0, 72, 395);
        slider->setDoubleClickReturnValue (c.returnEnabled, c.returnValue);
        slider->setValue (c.start, juce::dontSendNotification);

        ActionRecorder recorder;
        slider->addActionListener (&recorder);

        doubleClickOnHandle (*slider);
        deliverPendingMessages();

        EXPECT_NEAR (slider->getValue(), c.expectedValue, 1.0e-6);

        if (c.expectedMessage == nullptr)
        {
            EXPECT_TRUE (recorder.messages.isEmpty()) << recorder.messages.joinIntoString (" | ");
        }
        else
        {
            ASSERT_EQ (recorder.messages.size(), 1);
            EXPECT_EQ (recorder.messages[0], juce::String ("TavlenVerticalSlider paramName:")
                                                 + slider->getName() + " " + c.expectedMessage);
            EXPECT_FLOAT_EQ (slider->getOldValue(), static_cast<float> (c.start))
                << "the value before the jump is kept as the gesture's value";
        }

        slider->removeActionListener (&recorder);
    }
}

//==============================================================================
TEST (SyncVerticalSlider, ShowsTheNoteDivisionOfEachOfItsNineteenSteps)
{
    // The text for each index, from the longest division at value 0 to the shortest at the top of
    // the range.
    const char* expected[] { "8/1",  "4/1",   "2/1",  "1/1",   "1/2D",  "1/2",  "1/2T",
                             "1/4D", "1/4",   "1/4T", "1/8D",  "1/8",   "1/8T", "1/16D",
                             "1/16", "1/16T", "1/32D", "1/32", "1/32T" };

    TavlenModDelaySyncVerticalSlider slider ("rateFreqSyncKnob_");

    for (int index = 0; index < 19; ++index)
    {
        SCOPED_TRACE (index);
        // index / 18 puts the value on step index, so each text is read for a value the slider
        // already holds.
        slider.setValue (index / 18.0, juce::dontSendNotification);
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), expected[index]);
    }
}

TEST (SyncVerticalSlider, SnapsToNineteenStepsEndingJustBelowOne)
{
    const auto step = TavlenModDelaySyncVerticalSlider::stepInterval;

    struct Case
    {
        double requested;
        int expectedIndex;
        const char* expectedText;
    };

    // The value is snapped to the nearest of the 19 steps: 0.53 is 9.54 steps, so index 10, and
    // 1/6 is 3 steps. 1.0 snaps to index 18.
    const Case cases[] {
        { 0.0, 0, "8/1" },
        { 1.0 / 6.0, 3, "1/1" },
        { 0.5, 9, "1/4T" },
        { 0.53, 10, "1/8D" },
        { 1.0, 18, "1/32T" },
    };

    TavlenModDelaySyncVerticalSlider slider ("rateFreqSyncKnob_");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        slider.setValue (c.requested, juce::dontSendNotification);
        EXPECT_DOUBLE_EQ (slider.getValue(), c.expectedIndex * step);
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), c.expectedText);
    }

    slider.setValue (1.0, juce::dontSendNotification);
    EXPECT_LT (slider.getValue(), 1.0) << "the top step is 18 single-precision steps, just below 1";
}

TEST (SyncVerticalSlider, RoundsHalfwayValuesToTheEvenIndexAndHasNoTextOutsideTheTable)
{
    struct Case
    {
        double value;
        const char* expectedText;
    };

    // A value becomes an index by rounding value * 18: 3.4 gives 3 and 3.6 gives 4. Exact halves
    // go to the even index. Indices outside 0 to 18 have no text, e.g. 18.6 gives 19 and -0.6
    // gives -1, while -0.4 rounds to 0.
    const Case cases[] {
        { 0.25, "1/2D" },  // 4.5 steps: index 4, not 5
        { 0.75, "1/16" },  // 13.5 steps: index 14
        { 3.4 / 18.0, "1/1" },
        { 3.6 / 18.0, "1/2D" },
        { 18.4 / 18.0, "1/32T" },
        { 18.6 / 18.0, "" },
        { -0.6 / 18.0, "" },
        { -0.4 / 18.0, "8/1" },
    };

    TavlenModDelaySyncVerticalSlider slider ("rateFreqSyncKnob_");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // getTextFromValue gets the raw value without the slider's snapping or range limit, so
        // values outside 0 to 1 reach the table lookup.
        EXPECT_EQ (slider.getTextFromValue (c.value), c.expectedText);
    }
}
