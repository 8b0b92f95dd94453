// The text of a device list row: one line, left-aligned and vertically centred, in the list's
// text colour, dimmed for channels and devices that are off.
#include "ui/devicesettings/DeviceListRowText.h"

#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::Image drawRowText (juce::Component& owner, const juce::String& text, juce::Rectangle<int> bounds, bool enabled)
{
    juce::Image image (juce::Image::ARGB, 400, 60, true);
    juce::Graphics g (image);
    Tavlen::drawTextLayout (g, owner, text, bounds, enabled);
    return image;
}
} // namespace

TEST (DeviceListRowText, TakesTheListTextColourFromItsParentsAndDimsWhenOff)
{
    juce::Component parent, owner;
    parent.addChildComponent (owner);
    parent.setColour (juce::ListBox::textColourId, juce::Colour (0xff40e0a0));

    const juce::Rectangle<int> bounds (10, 10, 300, 30);
    const auto on = UiTest::measureInk (drawRowText (owner, "Output 1 + 2", bounds, true), {}, 0);
    const auto off = UiTest::measureInk (drawRowText (owner, "Output 1 + 2", bounds, false), {}, 0);

    ASSERT_GT (on.count, 0);
    EXPECT_EQ (on.strongest, juce::Colour (0xff40e0a0));
    // The same colour at 60 % of the alpha (within the rounding of premultiplied pixels).
    EXPECT_NEAR (off.strongest.getRed(), 0x40, 2);
    EXPECT_NEAR (off.strongest.getGreen(), 0xe0, 2);
    EXPECT_NEAR (off.strongest.getBlue(), 0xa0, 2);
    EXPECT_NEAR (off.strongest.getAlpha(), 0.6 * 255, 2);
    EXPECT_EQ (on.bounds, off.bounds);
}

TEST (DeviceListRowText, OneLineLeftAlignedVerticallyCentredAndScaledWithTheRow)
{
    juce::Component owner;
    owner.setColour (juce::ListBox::textColourId, juce::Colours::white);

    const auto small = UiTest::measureInk (drawRowText (owner, "HHHH", { 20, 0, 300, 20 }, true));
    const auto large = UiTest::measureInk (drawRowText (owner, "HHHH", { 20, 10, 300, 40 }, true));

    EXPECT_NEAR (small.centroidY, 10.0f, 1.5f);
    EXPECT_NEAR (large.centroidY, 30.0f, 1.5f);
    EXPECT_LT (small.bounds.getX() - 20, 4);
    EXPECT_LT (large.bounds.getX() - 20, 6);
    EXPECT_NEAR ((float) large.bounds.getHeight() / (float) small.bounds.getHeight(), 2.0f, 0.25f);

    // A name too long for the row stays on its one line.
    const auto longName = UiTest::measureInk (drawRowText (owner, "A very long channel name that would need a second line",
                                                           { 0, 0, 120, 20 }, true));
    EXPECT_LE (longName.bounds.getBottom(), 20);
    EXPECT_LE (longName.bounds.getHeight(), large.bounds.getHeight());
}
