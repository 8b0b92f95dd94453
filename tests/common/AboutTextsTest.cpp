// The credits and the other texts of the About page.
#include "common/TavlenCommon.h"
#include "common/TavlenProduct.h"

#include <gtest/gtest.h>

using namespace Tavlen;

// Pins the credits: a fixed label and exactly 14 distinct names, each two words.
TEST (AboutTexts, Credits)
{
    EXPECT_EQ (Credits::developedByLabel, "Developed by :");
    ASSERT_EQ (Credits::developerNames.size(), 14);

    // removeDuplicates (false) compares case-sensitively, so names differing only in case would
    // count as distinct.
    juce::StringArray unique (Credits::developerNames);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), 14);

    // Two words, one space between them, nothing else.
    for (const auto& name : Credits::developerNames)
    {
        // Together with the next two checks, this leaves two tokens, no edge whitespace and no
        // doubled space.
        EXPECT_EQ (juce::StringArray::fromTokens (name, " ", "").size(), 2) << name;
        EXPECT_EQ (name.trim(), name) << name;
        EXPECT_FALSE (name.contains ("  ")) << name;
    }
}

// The two lists share positions: trademark i goes with wrapper name i, and position 0 is empty in
// both.
TEST (AboutTexts, FormatCreditsFollowTheWrapperTypeOrder)
{
    const char* trademarks[] = { "",
                                 "VST by Steinberg Media Technologies, GmbH.",
                                 "VST3 by Steinberg Media Technologies, GmbH.",
                                 "AU by Apple Computer, Inc.",
                                 "AUv3 by Apple Computer, Inc.",
                                 "RTAS by Avid Technology, Inc.",
                                 "AAX by Avid Technology, Inc." };
    const char* names[] = { "", "VST2.4", "VST3", "AU", "AUv3", "RTAS", "AAX", "Standalone", "Unity" };

    // formatTrademarks has seven entries, fewer than the nine names, so the positions from
    // Standalone on lie past its end.
    EXPECT_EQ (Product::formatTrademarks, juce::StringArray (trademarks, 7));
    EXPECT_EQ (Product::wrapperTypeNames, juce::StringArray (names, 9));

    // The three lines the About page shows, and no entry for Standalone.
    EXPECT_EQ (Product::formatTrademarks[1], "VST by Steinberg Media Technologies, GmbH.");
    EXPECT_EQ (Product::formatTrademarks[3], "AU by Apple Computer, Inc.");
    EXPECT_EQ (Product::formatTrademarks[6], "AAX by Avid Technology, Inc.");
    // Index 7 is past the seven entries; StringArray's operator[] gives an empty string out of
    // range instead of failing.
    EXPECT_TRUE (Product::formatTrademarks[7].isEmpty());
}

TEST (AboutTexts, VersionAndFftCredit)
{
    EXPECT_EQ (Product::versionLabel, "Version :");
    EXPECT_EQ (Product::version, "1.0.0");
    // Only the prefix is fixed; the length check makes sure some name follows it.
    EXPECT_TRUE (Product::fftCredit.startsWith ("FFTReal by "));
    EXPECT_GT (Product::fftCredit.length(), juce::String ("FFTReal by ").length());
}

TEST (AboutTexts, NoticesNameTheCompany)
{
    ASSERT_TRUE (Product::companyName.isNotEmpty());
    // The maker's name must open the company name, so both notices can be matched against either.
    EXPECT_TRUE (Product::companyName.startsWith (Product::maker));

    // "©" is U+00A9 and the year is the one the library was loaded in.
    const juce::String copyrightSign (juce::CharPointer_UTF8 ("\xc2\xa9"));
    EXPECT_EQ (copyrightSign.length(), 1);
    EXPECT_EQ (copyrightSign[0], (juce::juce_wchar) 0xA9);
    // The sign, one space and the four-digit year must appear together, with nothing between them.
    EXPECT_TRUE (Product::copyrightLine.contains (copyrightSign + " " + juce::String (juce::Time::getCurrentTime().getYear())))
        << Product::copyrightLine;
    EXPECT_TRUE (Product::copyrightLine.endsWith (" " + Product::companyName));

    // The trademark line opens with the maker and closes with the company name and the fixed
    // rights sentence.
    EXPECT_TRUE (Product::trademarkLine.startsWith (Product::maker + " "));
    EXPECT_TRUE (Product::trademarkLine.endsWith (" " + Product::companyName + ". All rights reserved."))
        << Product::trademarkLine;

    // Both notices: no doubled spaces and no leading or trailing whitespace.
    for (const auto* line : { &Product::copyrightLine, &Product::trademarkLine })
    {
        EXPECT_FALSE (line->contains ("  ")) << *line;
        EXPECT_EQ (line->trim(), *line);
    }
}
