// State keys, section names, labels, option tables and the user-interface size tables.
#include "common/TavlenCommon.h"

#include <gtest/gtest.h>

using namespace Tavlen;

// Each entry pairs a reference to the real key or word with its expected spelling, so the test
// checks the objects in IDs, Sections and Labels themselves.
TEST (StateKeys, EachKeyIsItsOwnName)
{
    // juce::Identifier compares by name, so building one from the text gives the key that a state
    // written with that spelling would carry.
    const std::pair<const juce::Identifier&, const char*> ids[] = {
        { IDs::PARAM, "PARAM" }, { IDs::value, "value" }, { IDs::id, "id" },
        { IDs::UI, "UI" }, { IDs::VERSION, "VERSION" }, { IDs::SETTINGS, "SETTINGS" },
        { IDs::name, "name" }, { IDs::HEADERS, "HEADERS" }, { IDs::COLUMN, "COLUMN" },
        { IDs::ITEM, "ITEM" }, { IDs::DATA, "DATA" }, { IDs::choices, "choices" },
        { IDs::type, "type" }, { IDs::label, "label" }, { IDs::numeric, "numeric" },
        { IDs::PARAMETERS, "PARAMETERS" },
    };
    for (const auto& [key, text] : ids)
        EXPECT_EQ (key, juce::Identifier (text)) << text;

    // Sections and Labels are juce::String values, compared directly with the C string.
    const std::pair<const juce::String&, const char*> words[] = {
        { Sections::OVERSAMPLING, "OVERSAMPLING" }, { Sections::SCALE, "SCALE" },
        { Sections::PAGE, "PAGE" }, { Sections::BYPASS, "BYPASS" },
        { Sections::MISCELLANEOUS, "MISCELLANEOUS" }, { Sections::VIEW, "VIEW" },
        { Sections::TOP, "TOP" }, { Sections::CABINET, "CABINET" }, { Sections::BOTTOM, "BOTTOM" },
        { Labels::OS, "OS" }, { Labels::SYNC, "SYNC" }, { Labels::STEREO, "STEREO" },
        { Labels::LINK, "LINK" }, { Labels::PINGPONG, "PINGPONG" },
    };
    for (const auto& [word, text] : words)
        EXPECT_EQ (word, text) << text;
}

// The state is built so that each decoy fails one rule. The first MISCELLANEOUS has "ID", not
// "id". The second has the value "scale", not "SCALE". The test expects both to be skipped, so
// lookup must match case in attribute names and values.
TEST (StateKeys, LookupIsCaseSensitiveAndIgnoresTheTagName)
{
    // A state as the processor writes it, with a stray element of another tag and wrong-case keys.
    auto xml = juce::parseXML ("<tavlenPatch>"
                               "<MISCELLANEOUS ID=\"SCALE\" value=\"9\"/>"
                               "<MISCELLANEOUS id=\"scale\" value=\"8\"/>"
                               "<OTHER id=\"SCALE\" Value=\"7\" value=\"1.25\"/>"
                               "<MISCELLANEOUS id=\"VIEW\" value=\"1\"/>"
                               "</tavlenPatch>");
    // parseXML gives nullptr for text it cannot parse, and the assertion stops the test before
    // that pointer is used.
    ASSERT_NE (xml, nullptr);

    // getChildByAttribute returns the first child with a matching id, whatever its tag, so the
    // OTHER element is found.
    auto* scale = xml->getChildByAttribute (IDs::id, Sections::SCALE);
    ASSERT_NE (scale, nullptr);
    EXPECT_EQ (scale->getTagName(), "OTHER");
    // OTHER carries both "Value" and "value"; only the lower-case one, 1.25, is read.
    EXPECT_DOUBLE_EQ (scale->getDoubleAttribute (IDs::value), 1.25);

    auto* view = xml->getChildByAttribute (IDs::id, Sections::VIEW);
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (view->hasTagName (Sections::MISCELLANEOUS));
    // The attribute text "1" reads as true through getBoolAttribute.
    EXPECT_TRUE (view->getBoolAttribute (IDs::value));
}

TEST (OptionTables, Contents)
{
    EXPECT_EQ (Options::abPages.size(), 2u);
    EXPECT_EQ (Options::abPages.at (0), "A");
    EXPECT_EQ (Options::abPages.at (1), "B");

    // Each table carries a title, the ordered choice texts and a map from position to text; both
    // tables must hold four choices.
    const struct { const OptionTable& table; const char* title; juce::StringArray choices; } tables[] = {
        { Options::oversampling, "OVERSAMPLING", { "OFF", "2x", "4x", "8x" } },
        { Options::fxQuality, "FX QUALITY", { "1x", "2x", "4x", "8x" } },
    };

    for (const auto& t : tables)
    {
        // SCOPED_TRACE adds the table title to every failure inside the loop.
        SCOPED_TRACE (t.title);
        EXPECT_EQ (t.table.title, t.title);
        EXPECT_EQ (t.table.choices, t.choices);

        // The map holds the same four texts, keyed by their position.
        ASSERT_EQ (t.table.textByIndex.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (t.table.textByIndex.at (i), t.choices[i]);
    }

    EXPECT_EQ (Options::outClip, juce::StringArray ("OUT", "CLIP"));
    EXPECT_EQ (Options::oversamplingModes, juce::StringArray ("OFF", "2x", "4x", "8x"));
    EXPECT_EQ (Options::panModes, juce::StringArray ("L", "R", "CENTER"));
    // The shared choice list and the file chooser from TavlenCommon are expected to be empty and
    // null when the tests run.
    EXPECT_TRUE (choiceLists.isEmpty());
    EXPECT_EQ (fileChooser, nullptr);
}

TEST (SizeTables, ScaleFactorsFromLargestToSmallest)
{
    const float expected[] = { 0.58f, 0.512f, 0.444f, 0.376f, 0.296f };
    // The order runs from the largest size (index 0, 0.58) to the smallest (index 4, 0.296).
    // EXPECT_FLOAT_EQ allows a few units in the last place.
    ASSERT_EQ (UI::scaleFactors.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (UI::scaleFactors[i], expected[i]) << "size " << i;
}

// Each layout holds the bar at index 0 and the field at index 1. The field must leave equal
// margins on both sides. Example: 197 + 256 = 453, and 650 − 453 = 197; wide: 130 + 390 = 520, and
// 650 − 520 = 130.
TEST (SizeTables, HeaderLayoutsCentreTheirField)
{
    const struct { const juce::Array<juce::Rectangle<int>>& layout; juce::Rectangle<int> field; } cases[] = {
        { UI::headerLayout, { 197, 3, 256, 24 } },
        { UI::headerLayoutWide, { 130, 3, 390, 24 } },
    };

    for (const auto& c : cases)
    {
        ASSERT_EQ (c.layout.size(), 2);
        const auto bar = c.layout[0];
        const auto field = c.layout[1];
        EXPECT_EQ (bar, juce::Rectangle<int> (0, 0, 650, 30));
        EXPECT_EQ (field, c.field);
        EXPECT_EQ (field.getX(), bar.getRight() - field.getRight());
        // Vertically, the bottom of the field is 3 + 24 = 27, which leaves 30 − 27 = 3, the same
        // as the top margin.
        EXPECT_EQ (field.getY(), bar.getBottom() - field.getBottom());
    }
}

TEST (SizeTables, SizeNames)
{
    const char* longNames[] = { "ENORMOUS", "LARGE", "MEDIUM", "SMALL", "MINI" };
    const char* shortNames[] = { "XL", "L", "M", "S", "XS" };

    // sizePairs is indexed like scaleFactors: position i holds the long and short name of the size
    // with factor i.
    ASSERT_EQ (UI::sizeNames.sizePairs.size(), 5);
    EXPECT_EQ (UI::sizeNames.longNameByIndex.size(), 5u);

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (UI::sizeNames.sizePairs[i], juce::StringArray (longNames[i], shortNames[i])) << i;
        EXPECT_EQ (UI::sizeNames.longNameByIndex.at (i), longNames[i]) << i;
    }

    // Keys outside 0..4 are simply absent; count is used because at would throw for them.
    EXPECT_EQ (UI::sizeNames.longNameByIndex.count (5), 0u);
    EXPECT_EQ (UI::sizeNames.longNameByIndex.count (-1), 0u);
}

TEST (SizeTables, AboutBounds)
{
    EXPECT_EQ (UI::aboutBounds, juce::Rectangle<int> (0, 0, 460, 350));
}
