// The embedded pictures: they decode, have the sizes and frame layouts the editor relies on, and
// their frames differ where a switch changes state.
#include "WobbletonResources.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
juce::Image decode (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

struct Average
{
    float red = 0, green = 0, blue = 0, alpha = 0, brightness = 0;
};

Average averageOver (const juce::Image& image, juce::Rectangle<int> area)
{
    Average sum;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const auto a = c.getFloatAlpha();
            sum.red += c.getFloatRed() * a;
            sum.green += c.getFloatGreen() * a;
            sum.blue += c.getFloatBlue() * a;
            sum.alpha += a;
            sum.brightness += c.getBrightness() * a;
            ++count;
        }
    const auto n = (float) juce::jmax (1, count);
    return { sum.red / n, sum.green / n, sum.blue / n, sum.alpha / n, sum.brightness / n };
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                ++count;
    return count;
}

// The largest difference of any channel between two equally sized areas of a picture, 0..255.
int maxDifference (const juce::Image& image, juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (a.getX() + x, a.getY() + y);
            const auto q = image.getPixelAt (b.getX() + x, b.getY() + y);
            largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                    std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
        }
    return largest;
}

// Frames drawn at different heights of a strip may differ by rounding in the last bit or two.
constexpr int sameWithinRounding = 3;
constexpr int clearlyDifferent = 40;

// Strongly red pixels (a lit symbol), light neutral ones (a grey symbol, also when pressed) and
// the accent orange.
bool isRed (juce::Colour c) { return c.getAlpha() > 200 && c.getRed() > 150 && c.getGreen() < 90 && c.getBlue() < 90; }
bool isLightGrey (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 100 && std::abs (c.getRed() - c.getGreen()) < 12
           && std::abs (c.getRed() - c.getBlue()) < 12;
}
bool isOrange (juce::Colour c) { return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 60 && c.getGreen() < 120 && c.getBlue() < 80; }

juce::Rectangle<int> frameOf (const juce::Image& strip, int frameHeight, int frame)
{
    return { 0, frame * frameHeight, strip.getWidth(), frameHeight };
}
} // namespace

TEST (Artwork, EveryPictureDecodesWithItsSize)
{
    struct Expected
    {
        const char* data;
        int size, width, height;
    };
    using namespace WobbletonResources;
    const Expected pictures[] = {
        { background_png, background_pngSize, 1060, 1300 },
        { onSwitchStrip_png, onSwitchStrip_pngSize, 200, 680 },
        { invertSwitchStrip_png, invertSwitchStrip_pngSize, 92, 368 },
        { handleRed_png, handleRed_pngSize, 72, 96 },
        { handleSilver_png, handleSilver_pngSize, 72, 96 },
        { handleGold_png, handleGold_pngSize, 72, 96 },
        { aboutLogoStrip_png, aboutLogoStrip_pngSize, 240, 8880 },
    };
    for (const auto& picture : pictures)
    {
        const auto image = decode (picture.data, picture.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
        EXPECT_TRUE (image.hasAlphaChannel());
    }
}

TEST (Artwork, BackgroundIsOpaqueAndLeavesTheTopRowsDark)
{
    const auto image = decode (WobbletonResources::background_png, WobbletonResources::background_pngSize);
    ASSERT_TRUE (image.isValid());

    EXPECT_EQ (countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() != 255; }), 0);

    // The top bar and the settings strip cover the first 120 rows: nothing is drawn there.
    EXPECT_LT (averageOver (image, { 0, 0, 1060, 120 }).brightness, 0.01f);
    EXPECT_GT (averageOver (image, { 160, 150, 740, 1100 }).brightness, 0.08f);
}

TEST (Artwork, SliderSlotsLieUnderTheSliderRectangles)
{
    const auto image = decode (WobbletonResources::background_png, WobbletonResources::background_pngSize);
    ASSERT_TRUE (image.isValid());

    // A 72-wide, 395-high slider with a 96-high handle: the handle's centre line runs from row
    // 260 + 48 (value 1) to 260 + 299 + 48 (value 0). The slot is a dark channel along the
    // middle of the rectangle over that whole travel, and the panel between wells is lighter.
    for (const int left : { 232, 319, 407, 494, 581, 668, 755 })
    {
        SCOPED_TRACE (left);
        const juce::Rectangle<int> slot { left + 34, 308, 4, 607 - 308 + 1 };
        EXPECT_LT (averageOver (image, slot).brightness, 0.03f);

        const auto well = averageOver (image, { left + 14, 280, 44, 360 });
        const auto panelBeside = averageOver (image, { left - 7, 300, 3, 300 });
        EXPECT_LT (well.brightness + 0.03f, panelBeside.brightness);
    }
}

TEST (Artwork, OnSwitchStripLampIsLitInTheOnFrames)
{
    const auto strip = decode (WobbletonResources::onSwitchStrip_png, WobbletonResources::onSwitchStrip_pngSize);
    ASSERT_TRUE (strip.isValid());
    const int frameHeight = strip.getHeight() / 4;
    ASSERT_EQ (frameHeight, 170);

    // The foot switch fills the left 100 pixels of a frame, the lamp sits in the right half.
    const auto lampArea = [&] (int frame) { return frameOf (strip, frameHeight, frame).withTrimmedLeft (100); };
    const auto switchArea = [&] (int frame) { return frameOf (strip, frameHeight, frame).withWidth (100); };

    for (const int dark : { 0, 1 })
        for (const int lit : { 2, 3 })
        {
            const auto off = averageOver (strip, lampArea (dark));
            const auto on = averageOver (strip, lampArea (lit));
            EXPECT_GT (on.red, off.red + 0.02f) << dark << " " << lit;
            EXPECT_GT (on.red - on.green, off.red - off.green) << dark << " " << lit;
        }

    // Pressing changes the switch, not the lamp; the state changes the lamp, not the switch.
    EXPECT_LE (maxDifference (strip, lampArea (0), lampArea (1)), sameWithinRounding);
    EXPECT_LE (maxDifference (strip, lampArea (2), lampArea (3)), sameWithinRounding);
    EXPECT_GT (maxDifference (strip, switchArea (0), switchArea (1)), clearlyDifferent);
    EXPECT_GT (maxDifference (strip, switchArea (2), switchArea (3)), clearlyDifferent);
    EXPECT_LE (maxDifference (strip, switchArea (0), switchArea (2)), sameWithinRounding);
    EXPECT_LE (maxDifference (strip, switchArea (1), switchArea (3)), sameWithinRounding);
}

TEST (Artwork, InvertSwitchStripSymbolIsGreyThenRed)
{
    const auto strip = decode (WobbletonResources::invertSwitchStrip_png, WobbletonResources::invertSwitchStrip_pngSize);
    ASSERT_TRUE (strip.isValid());
    const int frameHeight = strip.getHeight() / 4;
    ASSERT_EQ (frameHeight, 92);

    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE (frame);
        const auto area = frameOf (strip, frameHeight, frame);
        const auto red = countPixels (strip, area, isRed);
        const auto grey = countPixels (strip, area, isLightGrey);
        if (frame < 2)
        {
            EXPECT_EQ (red, 0);
            EXPECT_GT (grey, 100);
        }
        else
        {
            EXPECT_GT (red, 100);
            EXPECT_LT (grey, 10);
        }
    }
    EXPECT_GT (maxDifference (strip, frameOf (strip, frameHeight, 0), frameOf (strip, frameHeight, 1)), clearlyDifferent);
    EXPECT_GT (maxDifference (strip, frameOf (strip, frameHeight, 2), frameOf (strip, frameHeight, 3)), clearlyDifferent);
}

TEST (Artwork, HandlesHaveTheirFinishes)
{
    const auto red = decode (WobbletonResources::handleRed_png, WobbletonResources::handleRed_pngSize);
    const auto silver = decode (WobbletonResources::handleSilver_png, WobbletonResources::handleSilver_pngSize);
    const auto gold = decode (WobbletonResources::handleGold_png, WobbletonResources::handleGold_pngSize);
    ASSERT_TRUE (red.isValid() && silver.isValid() && gold.isValid());

    // The cap, away from the value line across the middle.
    const juce::Rectangle<int> cap { 16, 12, 40, 28 };
    const auto r = averageOver (red, cap), s = averageOver (silver, cap), g = averageOver (gold, cap);
    EXPECT_GT (r.red, 2.0f * r.green);
    EXPECT_NEAR (s.red, s.blue, 0.06f);
    EXPECT_GT (s.brightness, 0.5f);
    EXPECT_GT (g.red, g.blue + 0.2f);
    EXPECT_GT (g.green, g.blue + 0.1f);

    // Each handle is solid over its cap, so the track does not show through.
    for (const auto* handle : { &red, &silver, &gold })
        EXPECT_GT (averageOver (*handle, { 12, 8, 48, 80 }).alpha, 0.99f);
}

TEST (Artwork, AboutLogoStripHasThirtySevenFramesThatAnimate)
{
    const auto strip = decode (WobbletonResources::aboutLogoStrip_png, WobbletonResources::aboutLogoStrip_pngSize);
    ASSERT_TRUE (strip.isValid());
    constexpr int frameSize = 240;
    ASSERT_EQ (strip.getHeight() / frameSize, 37);
    ASSERT_EQ (strip.getHeight() % frameSize, 0);

    // Frame 0 is a still in grey; frames 1 .. 36 build the emblem up, each a step on.
    EXPECT_EQ (countPixels (strip, frameOf (strip, frameSize, 0), isOrange), 0);
    for (int frame = 2; frame < 37; ++frame)
    {
        SCOPED_TRACE (frame);
        EXPECT_GT (maxDifference (strip, frameOf (strip, frameSize, frame - 1), frameOf (strip, frameSize, frame)),
                   clearlyDifferent);
    }
    EXPECT_GT (countPixels (strip, frameOf (strip, frameSize, 36), isOrange), 1500);
    EXPECT_GT (averageOver (strip, frameOf (strip, frameSize, 36)).alpha,
               averageOver (strip, frameOf (strip, frameSize, 1)).alpha);
}

// The dialog plays frames 1 .. 36 and back to 1: each of them shows the whole emblem (at least its
// grey still), so the logo never blinks out.
TEST (Artwork, EveryFrameTheAboutDialogShowsHoldsTheWholeEmblem)
{
    const auto strip = decode (WobbletonResources::aboutLogoStrip_png, WobbletonResources::aboutLogoStrip_pngSize);
    ASSERT_TRUE (strip.isValid());
    constexpr int frameSize = 240;
    const auto visible = [] (juce::Colour c) { return c.getAlpha() > 64; };
    const auto stillPixels = countPixels (strip, frameOf (strip, frameSize, 0), visible);
    ASSERT_GT (stillPixels, 3000);

    for (int frame = 1; frame < 37; ++frame)
    {
        SCOPED_TRACE (frame);
        const auto area = frameOf (strip, frameSize, frame);
        EXPECT_GE (countPixels (strip, area, visible), stillPixels * 9 / 10);

        // The ring is there all round: its top, bottom, left and right points.
        const auto centre = area.getCentre();
        const auto ringRadius = juce::roundToInt ((frameSize - 16) * 0.43f);
        for (const auto offset : { juce::Point<int> (0, -ringRadius), juce::Point<int> (0, ringRadius),
                                   juce::Point<int> (-ringRadius, 0), juce::Point<int> (ringRadius, 0) })
            EXPECT_GT (strip.getPixelAt (centre.x + offset.x, centre.y + offset.y).getAlpha(), 64) << offset.toString();
    }
}
