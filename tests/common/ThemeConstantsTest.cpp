// The palette, the level-meter icon and the character sets of the common header.
#include "common/TavlenCommon.h"

#include <gtest/gtest.h>

using namespace Tavlen;

namespace
{
// Compares colours as packed 0xAARRGGBB values, so a failure prints one number.
juce::uint32 argb (const juce::Colour& c) { return c.getARGB(); }

// Counts the separate shapes in a path by counting the elements that begin a new sub-path.
int countSubPaths (const juce::Path& path)
{
    int count = 0;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ++count;
    return count;
}
} // namespace

TEST (ThemeColours, PaletteValues)
{
    // Each case refers to the constant itself, so the expected value is checked against what the
    // header defines.
    const struct { const juce::Colour& colour; juce::uint32 expected; const char* name; } cases[] = {
        { Colours::grey, 0xFFA5A4A4, "grey" },
        { Colours::greyAlt, 0xFFA5A4A4, "greyAlt" },
        { Colours::green, 0xFF6FBE44, "green" },
        { Colours::yellow, 0xFFFED402, "yellow" },
        { Colours::red, 0xFFC72026, "red" },
        { Colours::rose, 0xFFEB364B, "rose" },
        { Colours::lightBlue, 0xFF61D0FF, "lightBlue" },
        { Colours::vermilion, 0xFFCF3D28, "vermilion" },
        { Colours::accentOrange, 0xFFED562B, "accentOrange" },
        { Colours::panelBackground, 0xFF000000, "panelBackground" },
        { Colours::pluginBackground, 0xFF000000, "pluginBackground" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (argb (c.colour), c.expected) << c.name;

    // The same value, but two constants.
    EXPECT_NE (&Colours::grey, &Colours::greyAlt);
}

TEST (ThemeColours, DerivedColoursAreExact)
{
    // Black brightened by 0.1 gives 23 in every channel; grey at alpha 0.1 rounds 25.5 up to 26.
    EXPECT_EQ (argb (Colours::menuBackground), 0xFF171717u);
    EXPECT_EQ (argb (Colours::highlightGrey), 0x1AA5A4A4u);
    EXPECT_EQ (Colours::highlightGrey.getAlpha(), 26);
}

// Entry 0 is grey and pairs with the icon's whole row; entries 1 to 6 are green, 7 to 9 yellow and
// 10 red, one colour per bar, so colours and paths must have the same count.
TEST (ThemeColours, MeterSegmentsPairWithTheMeterIcon)
{
    const juce::uint32 expected[] = { 0xFFA5A4A4,
                                      0xFF6FBE44, 0xFF6FBE44, 0xFF6FBE44, 0xFF6FBE44, 0xFF6FBE44, 0xFF6FBE44,
                                      0xFFFED402, 0xFFFED402, 0xFFFED402,
                                      0xFFC72026 };

    ASSERT_EQ (Colours::meterSegments.size(), 11);
    EXPECT_EQ (Colours::meterSegments.size(), Icons::meterPaths.size());

    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (argb (Colours::meterSegments[i]), expected[i]) << "entry " << i;
}

// The alternate table must hold equal paths entry for entry; entry 0 is the row of ten bars, so it
// has ten sub-paths, and each later entry is a single bar.
TEST (MeterIcon, TablesHoldTheRowThenEachBar)
{
    ASSERT_EQ (Icons::meterPaths.size(), 11);
    ASSERT_EQ (Icons::meterPathsAlt.size(), 11);

    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE (Icons::meterPaths[i] == Icons::meterPathsAlt[i]) << "entry " << i;

    EXPECT_EQ (countSubPaths (Icons::meterPaths[0]), 10);
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ (countSubPaths (Icons::meterPaths[i]), 1) << "bar " << i;
}

TEST (MeterIcon, Bounds)
{
    // The row spans x 4 to 54 and y 7 to 23; bar 1 shares the row's left edge and bar 10 its right
    // edge, each within 1e-4.
    const struct { int entry; float left, top, right, bottom; } cases[] = {
        { 0, 4.0f, 7.0f, 54.0f, 23.0f },
        { 1, 4.0f, 7.0f, 11.55f, 23.0f },
        { 10, 46.45f, 7.0f, 54.0f, 23.0f },
    };

    for (const auto& c : cases)
    {
        const auto bounds = Icons::meterPaths[c.entry].getBounds();
        EXPECT_NEAR (bounds.getX(), c.left, 1.0e-4f) << "entry " << c.entry;
        EXPECT_NEAR (bounds.getY(), c.top, 1.0e-4f) << "entry " << c.entry;
        EXPECT_NEAR (bounds.getRight(), c.right, 1.0e-4f) << "entry " << c.entry;
        EXPECT_NEAR (bounds.getBottom(), c.bottom, 1.0e-4f) << "entry " << c.entry;
    }
}

TEST (MeterIcon, BarsLeanRightAndStandInOrderInsideTheRow)
{
    for (int i = 1; i < 11; ++i)
    {
        const auto& bar = Icons::meterPaths[i];
        const auto bounds = bar.getBounds();

        // A parallelogram 16 high whose top edge is shifted right by one edge width (about 3.77).
        EXPECT_NEAR (bounds.getHeight(), 16.0f, 1.0e-4f) << "bar " << i;
        // Bar 1 runs from x 4 to 11.55, a width of 7.55, twice the edge shift.
        EXPECT_NEAR (bounds.getWidth(), 2.0f * 3.775f, 0.02f) << "bar " << i;
        // Inside near the bottom-left, outside near the top-left and inside near the top-right:
        // the shape leans right.
        EXPECT_TRUE (bar.contains (bounds.getX() + 1.0f, 22.5f)) << "bar " << i;
        EXPECT_FALSE (bar.contains (bounds.getX() + 1.0f, 7.5f)) << "bar " << i;
        EXPECT_TRUE (bar.contains (bounds.getRight() - 1.0f, 7.5f)) << "bar " << i;

        // Each bar's centre must also lie inside the row path.
        EXPECT_TRUE (Icons::meterPaths[0].contains (bounds.getCentre())) << "bar " << i;

        // Ten bars from a first left edge of 4 to a last of 46.45 step (46.45 - 4) / 9, about
        // 4.717, so each step is checked within 0.02 of 4.72.
        if (i > 1)
            EXPECT_NEAR (bounds.getX() - Icons::meterPaths[i - 1].getBounds().getX(), 4.72f, 0.02f) << "bar " << i;
    }
}

TEST (CharSets, Values)
{
    // The digit set lists 0 at both ends, giving 11 characters, and the two decimal sets repeat
    // that listing before their extra characters.
    EXPECT_EQ (CharSets::digits, "01234567890");
    EXPECT_EQ (CharSets::digits.length(), 11);
    EXPECT_EQ (CharSets::signedDecimal, "01234567890-.");
    EXPECT_EQ (CharSets::unsignedDecimal, "01234567890.");
    EXPECT_EQ (CharSets::unsignedDecimal.length(), 12);

    // What a text editor restricted to each set lets through.
    EXPECT_EQ (juce::String ("-12.5e3").retainCharacters (CharSets::signedDecimal), "-12.53");
    // retainCharacters drops the e, so -12.5e3 becomes -12.53 with the signed set; the unsigned
    // set also drops the minus sign.
    EXPECT_EQ (juce::String ("-12.5e3").retainCharacters (CharSets::unsignedDecimal), "12.53");
}
