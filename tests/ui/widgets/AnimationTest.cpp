// The timer-driven animations, stepped by calling their timer callbacks directly: the film strip's
// frame sequence and hold, the scrolling text's pixel arithmetic and the scrambled text's reveal.
#include "ui/widgets/TavlenAnimationScrambledString.h"
#include "ui/widgets/TavlenAnimationScrollingString.h"
#include "ui/widgets/TavlenAnimationStrip.h"

#include "common/TavlenCommon.h"
#include "ui/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace wobbleton::test;

namespace
{
int frameOnShow (Tavlen::Animation::Strip& strip, int numFrames)
{
    const auto pixel = snapshot (strip).getPixelAt (strip.getWidth() / 2, strip.getHeight() / 2);
    return frameShownBy (pixel, numFrames).value_or (-1);
}

// One cycle as the strip should play it after its first tick: forward from frame 2 to the last
// frame, the last frame for the hold (at least one tick), back down to frame 1.
std::vector<int> expectedCycle (int numFrames, int holdTicks)
{
    const auto last = numFrames - 1;
    std::vector<int> cycle;

    for (int frame = 2; frame < last; ++frame)
        cycle.push_back (frame);

    cycle.insert (cycle.end(), static_cast<size_t> (juce::jmax (1, holdTicks)), last);

    for (int frame = last - 1; frame >= 1; --frame)
        cycle.push_back (frame);

    return cycle;
}

juce::Font creditsFont()
{
    return juce::Font (Tavlen::Fonts::openSansRegular);
}

juce::StringArray numberedLines (int count)
{
    juce::StringArray lines;

    for (int i = 1; i <= count; ++i)
        lines.add ("Developer Name " + juce::String (i));

    return lines;
}

void tick (juce::Timer& animation, int times)
{
    for (int i = 0; i < times; ++i)
        animation.timerCallback();
}

// True when `later` is `earlier` moved up by `rows` pixels (rows that came into view excepted).
bool movedUpBy (const juce::Image& earlier, const juce::Image& later, int rows)
{
    for (int y = 0; y + rows < earlier.getHeight(); ++y)
        for (int x = 0; x < earlier.getWidth(); ++x)
            if (later.getPixelAt (x, y).getARGB() != earlier.getPixelAt (x, y + rows).getARGB())
                return false;

    return true;
}

juce::uint8 maxAlpha (const juce::Image& image)
{
    juce::uint8 alpha = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            alpha = juce::jmax (alpha, image.getPixelAt (x, y).getAlpha());

    return alpha;
}
} // namespace

//==============================================================================
TEST (AnimationStrip, PlaysForwardHoldsTheLastFrameAndPlaysBackWithoutEverShowingFrameZero)
{
    struct Case
    {
        int numFrames;
        int holdSeconds; // -1: left at its default
        int expectedHoldTicks;
    };

    const Case cases[] {
        { 37, -1, 216 }, // the About logo: 9 seconds at 24 frames per second
        { 37, 2, 48 },
        { 37, 0, 1 },    // no hold: the last frame still shows for its own tick
        { 3, -1, 216 },  // frames 1 and 2 only
        { 2, -1, 216 },  // only frame 1 is ever shown
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.numFrames) + " frames, hold " + juce::String (c.holdSeconds));

        Tavlen::Animation::Strip strip (makeFilmStrip (4, 4, c.numFrames), 4);
        strip.stopTimer(); // stepped by hand below
        strip.setBounds (0, 0, 4, 4);

        if (c.holdSeconds >= 0)
            strip.setHoldLength (c.holdSeconds);

        EXPECT_EQ (frameOnShow (strip, c.numFrames), 1) << "before the first tick";

        const auto cycle = expectedCycle (c.numFrames, c.expectedHoldTicks);
        std::vector<int> expected (cycle);
        expected.insert (expected.end(), cycle.begin(), cycle.end()); // it starts again without a hold

        std::vector<int> shown;

        for (size_t i = 0; i < expected.size(); ++i)
        {
            strip.timerCallback();
            shown.push_back (frameOnShow (strip, c.numFrames));
        }

        EXPECT_EQ (shown, expected);
    }
}

TEST (AnimationStrip, DrawsTheCurrentFrameScaledIntoItsWholeBounds)
{
    // The About logo's geometry: 37 frames of 240 x 240, shown in a 131 x 131 square at scale 1.
    const int numFrames = 37;
    Tavlen::Animation::Strip strip (makeFilmStrip (240, 240, numFrames), 240);
    strip.stopTimer();
    strip.setBounds (0, 0, 131, 131);

    for (const int expectedFrame : { 1, 2, 3 })
    {
        SCOPED_TRACE (expectedFrame);
        const auto image = snapshot (strip);

        // Near the corners (the framework smooths the outermost row and column) and at the centre.
        for (const auto& point : { juce::Point<int> (1, 1), juce::Point<int> (129, 1), juce::Point<int> (1, 129),
                                   juce::Point<int> (129, 129), juce::Point<int> (65, 65) })
        {
            const auto pixel = image.getPixelAt (point.x, point.y);
            EXPECT_EQ (frameShownBy (pixel, numFrames), std::optional<int> (expectedFrame)) << point.toString();
            EXPECT_EQ (pixel.getAlpha(), 255) << point.toString();
        }

        strip.timerCallback();
    }
}

TEST (AnimationStrip, AClickOpensTheAddressOncePerClickOnlyWhenOneIsSet)
{
    struct RecordingStrip : Tavlen::Animation::Strip
    {
        using Strip::Strip;
        void launchURL (const juce::URL& url) override { launched.add (url.toString (true)); }
        juce::StringArray launched;
    };

    const auto address = juce::String ("https://tavlen.example/");

    struct Case
    {
        const char* what;
        std::function<void (RecordingStrip&)> configure;
        int expectedLaunches;
    };

    const Case cases[] {
        { "no address", [] (RecordingStrip&) {}, 0 },
        { "an address", [&] (RecordingStrip& s) { s.setURL (address); }, 2 },
        { "an address as plain characters", [] (RecordingStrip& s) { s.setURL ("https://tavlen.example/"); }, 2 },
        { "an address cleared again", [&] (RecordingStrip& s) { s.setURL (address); s.setURL (juce::String()); }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        RecordingStrip strip (makeFilmStrip (4, 4, 37), 4);
        strip.stopTimer();
        strip.setBounds (0, 0, 4, 4);
        c.configure (strip);

        strip.mouseDown (mouseEvent (strip, { 2.0f, 2.0f }));
        strip.mouseDown (mouseEvent (strip, { 1.0f, 3.0f }));

        ASSERT_EQ (strip.launched.size(), c.expectedLaunches);

        for (const auto& launched : strip.launched)
            EXPECT_EQ (launched, address);
    }
}

TEST (Animation, EachStartsItsOwnTimerAtItsRate)
{
    const juce::StringArray lines { "one", "two" };

    Tavlen::Animation::Strip strip (makeFilmStrip (4, 4, 37), 4);
    Tavlen::Animation::ScrollingString scrolling (lines);
    Tavlen::Animation::ScrambledString scrambled (lines);

    EXPECT_TRUE (strip.isTimerRunning());
    EXPECT_EQ (strip.getTimerInterval(), 41);     // 24 per second
    EXPECT_TRUE (scrolling.isTimerRunning());
    EXPECT_EQ (scrolling.getTimerInterval(), 83); // 12 per second
    EXPECT_TRUE (scrambled.isTimerRunning());
    EXPECT_EQ (scrambled.getTimerInterval(), 41);
}

//==============================================================================
TEST (AnimationScrollingString, LeavesTheTopAfterTheBlockHeightAndComesBackFromBelowTheBottom)
{
    struct Case
    {
        int numLines;
        float scale;
        int expectedTextHeight; // number of lines x 16 x scale, rounded
    };

    const Case cases[] {
        { 14, 1.0f, 224 },       // the About dialog's credits at scale 1
        { 14, 0.7075472f, 158 }, // the smallest editor (375 / 530): 14 x 11.32 = 158.49
        { 14, 2.0f, 448 },
        { 5, 0.53125f, 42 },     // 42.5: the half goes to the even neighbour
        { 3, 0.53125f, 26 },     // 25.5
    };

    const int width = 300;
    const int height = 500; // taller than every block, so a whole pass is visible

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.numLines) + " lines at scale " + juce::String (c.scale));

        const auto lines = numberedLines (c.numLines);
        Tavlen::Animation::ScrollingString credits (lines);
        credits.stopTimer();
        credits.setBounds (0, 0, width, height);
        credits.setFont (creditsFont());
        credits.setScale (c.scale);

        const auto firstPass = snapshot (credits);
        const auto firstRows = paintedRows (firstPass);
        ASSERT_FALSE (firstRows.empty());
        EXPECT_LT (firstRows.first, juce::roundToInt (16.0f * c.scale)) << "the first pass starts at the top";

        // One pixel up per tick.
        tick (credits, 7);
        EXPECT_TRUE (movedUpBy (firstPass, snapshot (credits), 7));

        // After as many ticks as the block is high, the block has left the top edge ...
        tick (credits, c.expectedTextHeight - 7);
        EXPECT_TRUE (paintedRows (snapshot (credits)).empty());

        // ... the next tick puts it just below the bottom edge ...
        tick (credits, 1);
        EXPECT_TRUE (paintedRows (snapshot (credits)).empty());

        // ... from where it climbs back, one pixel per tick, to where the first pass began.
        tick (credits, height - 1);
        const auto almostBack = snapshot (credits);
        EXPECT_EQ (paintedRows (almostBack).first, firstRows.first + 1);
        EXPECT_TRUE (movedUpBy (almostBack, firstPass, 1));

        tick (credits, 1);
        EXPECT_TRUE (samePixels (snapshot (credits), firstPass));
    }
}

TEST (AnimationScrollingString, GivesEachLineItsOwnBandOfOneFontHeightInOrder)
{
    // Only one line has text: it must appear in its own band, fontHeight rows per line above it.
    const float scale = 1.5f; // font height 24
    const int bandHeight = 24;

    for (int textLine = 0; textLine < 4; ++textLine)
    {
        SCOPED_TRACE (textLine);

        juce::StringArray lines { "", "", "", "" };
        lines.set (textLine, "Hg");

        Tavlen::Animation::ScrollingString credits (lines);
        credits.stopTimer();
        credits.setBounds (0, 0, 200, 200);
        credits.setFont (creditsFont());
        credits.setScale (scale);

        const auto rows = paintedRows (snapshot (credits));
        ASSERT_FALSE (rows.empty());
        EXPECT_GE (rows.first, textLine * bandHeight);
        EXPECT_LT (rows.last, (textLine + 1) * bandHeight);
    }
}

TEST (AnimationScrollingString, CutsLinesWiderThanItselfOnOneLineInsteadOfWrapping)
{
    const juce::StringArray lines { "An exceptionally long developer name that cannot possibly fit", "Next" };

    Tavlen::Animation::ScrollingString credits (lines);
    credits.stopTimer();
    credits.setBounds (0, 0, 80, 200);
    credits.setFont (creditsFont());
    credits.setScale (1.0f); // bands of 16 rows

    const auto image = snapshot (credits);
    const auto firstBand = paintedRows (image.getClippedImage ({ 0, 0, 80, 16 }));
    const auto secondBand = paintedRows (image.getClippedImage ({ 0, 16, 80, 16 }));
    const auto below = paintedRows (image.getClippedImage ({ 0, 32, 80, 168 }));

    EXPECT_FALSE (firstBand.empty());
    EXPECT_FALSE (secondBand.empty()) << "the next line keeps its own band";
    EXPECT_TRUE (below.empty()) << "nothing wraps onto further rows";
    EXPECT_GT (maxAlpha (image.getClippedImage ({ 0, 0, 10, 16 })), 0) << "the cut line starts at the left edge";
    EXPECT_GT (maxAlpha (image.getClippedImage ({ 70, 0, 10, 16 })), 0) << "and runs to the right edge";
}

TEST (AnimationScrollingString, DrawsInWhiteDarkenedByATenth)
{
    const juce::StringArray lines { "IIII" };

    Tavlen::Animation::ScrollingString credits (lines);
    credits.stopTimer();
    credits.setBounds (0, 0, 300, 100);
    credits.setFont (creditsFont());
    credits.setScale (4.0f); // 64-pixel strokes: fully covered pixels

    const auto image = snapshot (credits);
    int opaquePixels = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            if (pixel.getAlpha() == 255)
            {
                ++opaquePixels;
                ASSERT_EQ (pixel.getARGB(), 0xffe7e7e7u) << x << ", " << y;
            }
        }

    EXPECT_GT (opaquePixels, 100);
}

//==============================================================================
TEST (AnimationScrambledString, RevealsEachLineInTurnWhateverTheLengths)
{
    // Lines of every kind of length change, an empty line and a one-character line included.
    const juce::StringArray lines { "alpha", "be", "gamma-ray", "", "x" };

    Tavlen::Animation::ScrambledString text (lines);
    text.stopTimer();

    // The first cycle reveals the first line; each cycle reveals the next, round and round.
    for (int cycle = 0; cycle < 2 * lines.size(); ++cycle)
    {
        SCOPED_TRACE (cycle);
        tick (text, 144);
        EXPECT_EQ (text.getShownText(), lines[cycle % lines.size()]);
    }
}

TEST (AnimationScrambledString, OverwritesTheShownLineFromItsEndThenWritesTheNextFromItsStart)
{
    const juce::StringArray lines { "alpha", "be", "gamma-ray" };

    Tavlen::Animation::ScrambledString text (lines);
    text.stopTimer();
    tick (text, 2 * 144); // "be" is shown; the next cycle goes to "gamma-ray"
    ASSERT_EQ (text.getShownText(), "be");

    const auto isCapital = [] (juce::juce_wchar c) { return c >= 'A' && c <= 'Z'; };

    tick (text, 1);
    auto shown = text.getShownText();
    ASSERT_EQ (shown.length(), 2);
    EXPECT_EQ (shown[0], 'b');
    EXPECT_TRUE (isCapital (shown[1])) << shown;

    tick (text, 1);
    shown = text.getShownText();
    ASSERT_EQ (shown.length(), 2);
    EXPECT_TRUE (isCapital (shown[0]) && isCapital (shown[1])) << shown;

    // The scramble lasts as many ticks as the next line has characters, less one; then the next
    // line is written in, one character per tick.
    tick (text, 7 + 4);
    EXPECT_EQ (text.getShownText(), "gamm");

    tick (text, 5);
    EXPECT_EQ (text.getShownText(), "gamma-ray");
}

TEST (AnimationScrambledString, FadesWhileScramblingAndIsOpaqueOnceTheNextLineIsWritten)
{
    const juce::StringArray lines { "alpha", "be", "gamma-ray" };

    Tavlen::Animation::ScrambledString text (lines);
    text.stopTimer();
    text.setBounds (0, 0, 400, 100);
    text.setFont (juce::Font (Tavlen::Fonts::openSansBold).withHeight (60.0f));
    text.setColour (juce::Colours::white);

    tick (text, 2 * 144 + 8); // seven of the eight scramble ticks towards "gamma-ray"
    const auto expectedAlpha = 1.0 - std::pow (7.0 / 8.0, 1.618034) * 0.556;
    EXPECT_NEAR (maxAlpha (snapshot (text)), expectedAlpha * 255.0, 1.5);

    tick (text, 1);
    EXPECT_EQ (maxAlpha (snapshot (text)), 255);
}

TEST (AnimationScrambledString, WithoutLinesShowsNothingAndKeepsTicking)
{
    const juce::StringArray lines;

    Tavlen::Animation::ScrambledString text (lines);
    text.stopTimer();
    text.setBounds (0, 0, 100, 40);
    text.setColour (juce::Colours::white);

    tick (text, 300);
    EXPECT_TRUE (text.getShownText().isEmpty());
    EXPECT_TRUE (paintedRows (snapshot (text)).empty());
}
