// The embedded Open Sans files, the typefaces made from them and the resource loaders.
#include "common/TavlenCommon.h"

#include <WobbletonResources.h>

#include <gtest/gtest.h>

#include <set>

using namespace Tavlen;

namespace
{
// Reads a big-endian 16-bit value, the byte order TrueType files use, so the bytes 0x08 0x00 give
// 2048.
int readU16 (const juce::uint8* p) { return (p[0] << 8) | p[1]; }
// Joins two big-endian halves, so the first four bytes 00 01 00 00 read as 0x00010000.
juce::uint32 readU32 (const juce::uint8* p) { return ((juce::uint32) readU16 (p) << 16) | (juce::uint32) readU16 (p + 2); }

// Reads one table of a TrueType file's directory; nullptr when it is missing.
const juce::uint8* findTable (const char* data, int size, const char* tag)
{
    auto* bytes = reinterpret_cast<const juce::uint8*> (data);
    // The directory follows a 12-byte header whose table count sits at byte 4.
    const int numTables = readU16 (bytes + 4);

    for (int i = 0; i < numTables; ++i)
    {
        // Each directory entry is 16 bytes: a four-byte tag, a checksum, the table's offset from
        // the start of the file and its length.
        auto* entry = bytes + 12 + 16 * i;
        if (std::memcmp (entry, tag, 4) == 0)
        {
            const auto offset = readU32 (entry + 8);
            // An offset at or past the end of the data gives nullptr rather than a pointer outside
            // it.
            return offset < (juce::uint32) size ? bytes + offset : nullptr;
        }
    }

    return nullptr;
}

// One embedded weight: the shared typeface constant, its raw bytes and byte count as embedded, and
// the file size, style name and OS/2 weight class the tests expect of it.
struct FontCase
{
    const EmbeddedTypeface& typeface;
    const char* data;
    int size;
    int expectedSize;
    const char* style;
    int weightClass;
};

// Four cases in the order Medium, Regular, SemiBold, Bold; every test below loops over all of
// them, and the distinctness check expects exactly four typefaces.
const FontCase fontCases[] = {
    { Fonts::openSansMedium, WobbletonResources::OpenSansMedium_ttf, WobbletonResources::OpenSansMedium_ttfSize, 129948, "Medium", 500 },
    { Fonts::openSansRegular, WobbletonResources::OpenSansRegular_ttf, WobbletonResources::OpenSansRegular_ttfSize, 129796, "Regular", 400 },
    { Fonts::openSansSemiBold, WobbletonResources::OpenSansSemiBold_ttf, WobbletonResources::OpenSansSemiBold_ttfSize, 129716, "SemiBold", 600 },
    { Fonts::openSansBold, WobbletonResources::OpenSansBold_ttf, WobbletonResources::OpenSansBold_ttfSize, 129784, "Bold", 700 },
};
} // namespace

// Checks the raw bytes rather than the loaded typeface: the byte count, the outline signature, and
// two header fields found through the table directory.
TEST (EmbeddedFonts, FilesAreTheOpenSans3StaticInstances)
{
    for (const auto& f : fontCases)
    {
        SCOPED_TRACE (f.style);
        EXPECT_EQ (f.size, f.expectedSize);

        auto* bytes = reinterpret_cast<const juce::uint8*> (f.data);
        EXPECT_EQ (readU32 (bytes), 0x00010000u); // TrueType outlines

        auto* head = findTable (f.data, f.size, "head");
        auto* os2 = findTable (f.data, f.size, "OS/2");
        // ASSERT returns from the whole test, so a missing table ends it before a null pointer is
        // offset and read.
        ASSERT_NE (head, nullptr);
        ASSERT_NE (os2, nullptr);
        EXPECT_EQ (readU16 (head + 18), 2048); // units per em
        // The weight class is the 16-bit value at byte 4 of the OS/2 table, e.g. 600 for SemiBold.
        EXPECT_EQ (readU16 (os2 + 4), f.weightClass);
    }
}

TEST (EmbeddedFonts, TypefacesLoadWithTheirFamilyAndStyle)
{
    for (const auto& f : fontCases)
    {
        SCOPED_TRACE (f.style);
        // A null typeface ends the test before it is dereferenced for its name and style.
        ASSERT_NE (f.typeface.get(), nullptr);
        EXPECT_EQ (f.typeface->getName(), "Open Sans");
        EXPECT_EQ (f.typeface->getStyle(), f.style);

        // The glyphs are there: a font made from the typeface measures and draws text.
        juce::Font font (f.typeface);
        font.setHeight (16.0f);
        // At height 16 the two-word string must come out wider than 100, which a typeface without
        // glyphs would not.
        EXPECT_GT (font.getStringWidthFloat ("Brenvik Wobbleton"), 100.0f);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, "W", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        EXPECT_FALSE (outline.isEmpty());
    }

    // Heavier weights are wider.
    EXPECT_LT (juce::Font (Fonts::openSansRegular).getStringWidthFloat ("WOBBLETON"),
               juce::Font (Fonts::openSansBold).getStringWidthFloat ("WOBBLETON"));
}

TEST (EmbeddedFonts, EachTypefaceIsMadeOnceAndShared)
{
    // Fonts made from a constant share its one typeface rather than loading the file again.
    const juce::Typeface* semiBold = Fonts::openSansSemiBold.get().get();
    juce::Font a (Fonts::openSansSemiBold), b (Fonts::openSansSemiBold);
    EXPECT_EQ (a.getTypefacePtr().get(), semiBold);
    EXPECT_EQ (b.getTypefacePtr().get(), semiBold);
    EXPECT_EQ (Fonts::openSansSemiBold.get().get(), semiBold);
    EXPECT_EQ (Fonts::openSansSemiBold->getStyle(), "SemiBold");

    // All four exist, the unused Medium one too, and they are four distinct typefaces.
    std::set<const juce::Typeface*> distinct;
    for (const auto& f : fontCases)
        distinct.insert (f.typeface.get().get());
    // A set collapses repeats, so a size of four means no two constants share one typeface; a null
    // entry is ruled out separately.
    EXPECT_EQ (distinct.size(), 4u);
    EXPECT_EQ (distinct.count (nullptr), 0u);
}

TEST (ResourceLoaders, TurnBytesIntoObjects)
{
    // Six bytes precede the terminator; a length of 2 makes loadString stop after the two ASCII
    // letters.
    const char utf8[] = "Gr\xc3\xb8nn";
    EXPECT_EQ (Resources::loadString (utf8, 6), juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb8nn")));
    EXPECT_EQ (Resources::loadString (utf8, 2), "Gr");

    // A cleared 8 by 4 ARGB image with one opaque pixel, encoded to PNG in memory so loadImage has
    // real PNG data to decode.
    juce::Image picture (juce::Image::ARGB, 8, 4, true);
    picture.setPixelAt (2, 1, juce::Colour (0xFF6FBE44));
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));

    const auto loaded = Resources::loadImage (png.getData(), (int) png.getDataSize());
    ASSERT_TRUE (loaded.isValid());
    EXPECT_EQ (loaded.getWidth(), 8);
    EXPECT_EQ (loaded.getHeight(), 4);
    // The pixel must survive encoding and decoding bit for bit, while the cleared pixels around it
    // play no part.
    EXPECT_EQ (loaded.getPixelAt (2, 1).getARGB(), 0xFF6FBE44u);
    // The framework's cache hands back the same image for the same data.
    EXPECT_TRUE (Resources::loadImage (png.getData(), (int) png.getDataSize()) == loaded);

    // Unlike loadString and loadImage, loadTypeface takes its byte count as size_t.
    const auto typeface = Resources::loadTypeface (WobbletonResources::OpenSansBold_ttf,
                                                   (size_t) WobbletonResources::OpenSansBold_ttfSize);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Open Sans");
    EXPECT_EQ (typeface->getStyle(), "Bold");
}
