#include "common/TextFromBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct BytesCase
{
    const char* name;
    std::string bytes;
    std::u32string expected;
};

std::ostream& operator<< (std::ostream& stream, const BytesCase& c) { return stream << c.name; }

juce::String fromCharacters (const std::u32string& characters)
{
    std::vector<juce::juce_wchar> wide (characters.begin(), characters.end());
    wide.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (wide.data()));
}

class TextFromBytes : public ::testing::TestWithParam<BytesCase>
{
};
} // namespace

// Well-formed characters come through; each byte of a malformed sequence becomes U+FFFD, and what
// comes out is text the framework can copy and cut without reading or writing past it.
TEST_P (TextFromBytes, KeepsWellFormedCharactersAndReplacesEachMalformedByte)
{
    const auto& c = GetParam();
    const auto text = Tavlen::textFromBytes (c.bytes.data(), c.bytes.size());

    EXPECT_EQ (text, fromCharacters (c.expected));
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()));

    // Copied from its zero-terminated bytes, as the framework's own string functions copy (the
    // way that overran its allocation with the malformed bytes themselves), and cut.
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (text.toRawUTF8())), text);
    EXPECT_EQ (text.substring (1).length(), juce::jmax (0, text.length() - 1));
    EXPECT_EQ (Tavlen::textFromBytes (c.bytes.c_str()), text);
}

INSTANTIATE_TEST_SUITE_P (
    OutsideBytes, TextFromBytes,
    ::testing::Values (
        BytesCase { "Ascii", "sample_rate -i 44100", U"sample_rate -i 44100" },
        BytesCase { "TwoThreeAndFourByteCharacters", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xBB", U"\u00E9\u20AC\U0001F3BB" },
        BytesCase { "OverlongZero", "a\xC0\x80z", U"a\uFFFD\uFFFDz" },
        BytesCase { "OverlongThreeBytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD" },
        BytesCase { "Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD" },
        BytesCase { "BeyondTheLastCharacter", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD" },
        BytesCase { "LeadByteBeforeAscii", "NIST_1A\xF0" "AIFF", U"NIST_1A\uFFFDAIFF" },
        BytesCase { "CutAtTheEnd", "abc\xE2\x82", U"abc\uFFFD\uFFFD" },
        BytesCase { "StrayContinuationAndInvalidBytes", "\x80x\xFF\xFE", U"\uFFFDx\uFFFD\uFFFD" },
        BytesCase { "EndsAtTheFirstZeroByte", std::string ("ab\0cd", 5), U"ab" },
        BytesCase { "Empty", "", U"" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (TextFromBytesNull, ANullPointerGivesAnEmptyText)
{
    EXPECT_TRUE (Tavlen::textFromBytes (nullptr).isEmpty());
    EXPECT_TRUE (Tavlen::textFromBytes (nullptr, 10).isEmpty());
}
