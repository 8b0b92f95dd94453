// Documents from outside as any XML tool may have saved them: every well-formed one is read,
// whatever its encoding, line ends and markup around the root; anything else is refused with a
// reason, and no input runs the reader out of time or stack.
#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "processor/StateDocumentReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Processor = BrenvikWobbletonAudioProcessor;

// Copies the text's UTF-8 bytes without the terminating zero, since getNumBytesAsUTF8 does not
// count it.
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Bytes exactly as written, whether or not they are UTF-8.
juce::MemoryBlock rawBytes (const char* bytes)
{
    // strlen stops at the first zero byte, so the bytes given here can never hold a zero.
    return { bytes, std::strlen (bytes) };
}

juce::MemoryBlock withPrefix (const char* prefix, size_t prefixSize, const juce::MemoryBlock& body)
{
    // The prefix comes first and the body follows it unchanged, so a byte-order mark sits in front
    // of the declaration.
    juce::MemoryBlock bytes (prefix, prefixSize);
    bytes.append (body.getData(), body.getSize());
    return bytes;
}

// The text in UTF-16 or UTF-32 with its byte-order mark, little- or big-endian.
juce::MemoryBlock wideText (const juce::String& text, int bytesPerUnit, bool bigEndian)
{
    juce::MemoryBlock bytes;
    // Writes one code unit as bytesPerUnit bytes, the most significant first when bigEndian:
    // 0xfeff in two bytes gives fe ff big-endian and ff fe little-endian.
    auto put = [&] (juce::uint32 unit)
    {
        for (int b = 0; b < bytesPerUnit; ++b)
        {
            const auto shift = 8 * (bigEndian ? bytesPerUnit - 1 - b : b);
            const auto byte = (juce::uint8) (unit >> shift);
            bytes.append (&byte, 1);
        }
    };

    // The byte-order mark goes first, so it is the only thing that tells the reader the width and
    // byte order when the declaration has been dropped.
    put (0xfeff);
    for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
    {
        const auto character = (juce::uint32) *c;
        // UTF-16 cannot hold a code point above 0xffff in one unit, so it is split into a
        // surrogate pair. For example, 0x1f3bb minus 0x10000 is 0xf3bb; 0xf3bb >> 10 is 0x3c,
        // giving 0xd83c, and 0xf3bb & 0x3ff is 0x3bb, giving 0xdfbb. UTF-32 writes every code
        // point as one unit.
        if (bytesPerUnit == 2 && character > 0xffff)
        {
            put (0xd800 + ((character - 0x10000) >> 10));
            put (0xdc00 + ((character - 0x10000) & 0x3ff));
        }
        else
        {
            put (character);
        }
    }
    return bytes;
}

// A processor whose current set differs from the defaults in every parameter.
void giveDistinctValues (Processor& processor)
{
    // Entry i goes to parameter i as a normalised value, so the array must hold at least
    // numParameters entries.
    const float values[] { 0.0f, 1.0f, 0.125f, 0.25f, 1.0f, 0.375f, 9.0f / 18.000001f, 0.5f, 0.625f, 1.0f, 0.75f, 0.40000f, 1.0f, 1.0f };
    for (int i = 0; i < Processor::numParameters; ++i)
        processor.setParameterNotifyingHost (i, values[i]);
}

// The preset as the editor writes it: declaration, CRLF line ends, indentation.
juce::String writtenPreset (const Processor& processor)
{
    return processor.buildStateXml (true).toString();
}

// Pairs a printable name with a function that turns the written preset text into the bytes a
// reader is given.
struct Variant
{
    const char* name;
    std::function<juce::MemoryBlock (const juce::String&)> make;
};

// Lets gtest print a variant by its name rather than by its bytes.
std::ostream& operator<< (std::ostream& stream, const Variant& variant) { return stream << variant.name; }

juce::String withoutDeclaration (const juce::String& text)
{
    // Keeps only what follows the first "?>" and drops the white space after it. Text with no "?>"
    // comes back empty, so this is only used on text that starts with a declaration.
    return text.fromFirstOccurrenceOf ("?>", false, false).trimStart();
}

// Each variant keeps the document well-formed and holding the same values. The UTF-16 variants
// that keep the declaration rename its encoding to match the bytes; the others drop the
// declaration and leave the byte-order mark to tell the encoding.
const Variant wellFormedVariants[] {
    { "as_written", [] (const juce::String& text) { return bytesOf (text); } },
    { "utf8_byte_order_mark", [] (const juce::String& text) { return withPrefix ("\xef\xbb\xbf", 3, bytesOf (text)); } },
    { "utf16_little_endian", [] (const juce::String& text) { return wideText (text.replace ("UTF-8", "UTF-16"), 2, false); } },
    { "utf16_big_endian", [] (const juce::String& text) { return wideText (text.replace ("UTF-8", "UTF-16"), 2, true); } },
    { "utf16_without_declaration", [] (const juce::String& text) { return wideText (withoutDeclaration (text), 2, false); } },
    { "utf32_little_endian", [] (const juce::String& text) { return wideText (withoutDeclaration (text), 4, false); } },
    { "no_declaration_lf", [] (const juce::String& text) { return bytesOf (withoutDeclaration (text).replace ("\r\n", "\n")); } },
    { "cr_only_line_ends", [] (const juce::String& text) { return bytesOf (text.replace ("\r\n", "\r")); } },
    { "comment_holding_markup_before_root", [] (const juce::String& text)
      { return bytesOf ("<!-- saved by <?tool 2.0?> & <b>friends</b> -->\r\n" + withoutDeclaration (text)); } },
    { "instructions_and_comments_after_root", [] (const juce::String& text)
      { return bytesOf (text + "\r\n<?checked ok?>\r\n<!-- end -->\r\n"); } },
    { "doctype_before_root", [] (const juce::String& text)
      { return bytesOf ("<!DOCTYPE tavlenPatch>\n" + withoutDeclaration (text)); } },
    { "cdata_and_character_references", [] (const juce::String& text)
      { return bytesOf (text.replace (">0.40000<", "><![CDATA[0.4]]>&#48;&#x30;00<").replace (">true<", ">&#116;rue<")); } },
    { "latin1_declared", [] (const juce::String& text)
      {
          // The declaration now claims ISO-8859-1. The text is cut just after the opening
          // DeviceName tag, which is kept once, and a lone byte 0xe9 is inserted there. That byte
          // is not valid as UTF-8, so only a reader that honours the declared encoding can accept
          // it.
          auto bytes = bytesOf (text.replace ("UTF-8", "ISO-8859-1").upToFirstOccurrenceOf ("<DeviceName>", true, false));
          bytes.append ("\xe9 ", 2);
          const auto rest = bytesOf (text.fromFirstOccurrenceOf ("<DeviceName>", false, false));
          bytes.append (rest.getData(), rest.getSize());
          return bytes;
      } },
};

// One test instance runs for each entry of wellFormedVariants.
class WellFormedPreset : public ::testing::TestWithParam<Variant> {};
} // namespace

TEST_P (WellFormedPreset, IsReadAndLoadsEveryValue)
{
    Processor source;
    // Every parameter is moved away from its default, so a value the reader lost would show up as
    // a difference.
    giveDistinctValues (source);
    const auto bytes = GetParam().make (writtenPreset (source));

    // On success the result holds a document and an empty error; on refusal it holds a null
    // document and a reason.
    const auto result = StateDocumentReader::readBytes (bytes.getData(), bytes.getSize());
    ASSERT_NE (result.document, nullptr) << result.error;
    EXPECT_TRUE (result.error.isEmpty());

    Processor target;
    // A preset applied with the preset flag answers 1 when it is accepted.
    ASSERT_EQ (target.applyStateXml (result.document.get(), true), 1);
    // Neither processor reports the preset as modified: target was loaded from it, and source
    // wrote it.
    EXPECT_FALSE (target.isPresetModified (result.document.get()));
    EXPECT_FALSE (source.isPresetModified (result.document.get()));
    // The tolerance absorbs the rounding of values written as decimal text.
    for (int i = 0; i < Processor::numParameters; ++i)
        EXPECT_NEAR (target.getParameters()[i]->getValue(), source.getParameters()[i]->getValue(), 0.000005f)
            << target.getParameterNameAt (i);
}

// Each instance is named after its variant, for example utf16_big_endian.
INSTANTIATE_TEST_SUITE_P (Variants, WellFormedPreset, ::testing::ValuesIn (wellFormedVariants),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (StateDocumentReader, OtherEncodingsArriveAsTheSameText)
{
    // The text holds multibyte UTF-8, including a four-byte sequence that UTF-16 must write as a
    // surrogate pair.
    const auto text = juce::String (juce::CharPointer_UTF8 ("<tavlenPatch><DeviceName>Gr\xc3\xbc\xc3\x9f \xf0\x9f\x8e\xbb</DeviceName></tavlenPatch>"));
    // Having no declaration, these three cases rely only on the byte-order mark: UTF-16
    // little-endian, UTF-16 big-endian and UTF-32 big-endian.
    for (const auto& bytes : { wideText (text, 2, false), wideText (text, 2, true), wideText (text, 4, true) })
    {
        const auto result = StateDocumentReader::readBytes (bytes.getData(), bytes.getSize());
        ASSERT_NE (result.document, nullptr) << result.error;
        // The expected text is whatever lies between the opening DeviceName tag and the next '<'.
        EXPECT_EQ (result.document->getChildByName ("DeviceName")->getAllSubText(), text.fromFirstOccurrenceOf ("<DeviceName>", false, false)
                                                                                      .upToFirstOccurrenceOf ("<", false, false));
    }

    // A single Latin-1 byte must come out as the same character that the two-byte UTF-8 form on
    // the right gives.
    const auto latin1 = rawBytes ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xe9</a>");
    const auto result = StateDocumentReader::readBytes (latin1.getData(), latin1.getSize());
    ASSERT_NE (result.document, nullptr) << result.error;
    EXPECT_EQ (result.document->getAllSubText(), juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));
}

TEST (StateDocumentReader, RefusesWhatIsNotOneWellFormedDocumentAndSaysWhy)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* reason;
    };

    // Deeper than the stack could take, were the tree built or destroyed recursively all the way.
    juce::String deep;
    // 100000 opening tags; the unclosed form is cut off, while the closed form is well-formed but
    // far deeper than the 256 limit.
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    juce::String closedDeep = deep;
    for (int i = 0; i < 100000; ++i)
        closedDeep << "</a>";
    juce::String manyAttributes = "<tavlenPatch";
    // The names a0 to a299 are all distinct, so only the count of 300, which is above 256, can be
    // why this is refused.
    for (int i = 0; i < 300; ++i)
        manyAttributes << " a" << i << "=\"\"";
    manyAttributes << "/>";
    // The block is zero-filled and starts with a complete root element, so it can be refused only
    // because of its size, one byte over maxDocumentBytes.
    juce::MemoryBlock huge (StateDocumentReader::maxDocumentBytes + 1, true);
    huge.copyFrom ("<tavlenPatch/>", 0, 14);

    const Case cases[] {
        { "empty", {}, "empty" },
        { "only white space", bytesOf ("  \r\n "), "not well-formed XML" },
        { "plain text", bytesOf ("level = 0.5"), "not well-formed XML" },
        { "cut off", bytesOf ("<tavlenPatch><Properties a=\"1\">"), "not well-formed XML" },
        { "mismatched tags", bytesOf ("<tavlenPatch></Properties>"), "not well-formed XML" },
        { "two roots", bytesOf ("<tavlenPatch/><tavlenPatch/>"), "more than one root element" },
        { "repeated attribute", bytesOf ("<tavlenPatch><Properties a=\"1\" b=\"2\" a=\"3\"/></tavlenPatch>"), "repeats the attribute a" },
        { "invalid UTF-8 text", rawBytes ("<tavlenPatch>\xff\xfe</tavlenPatch>"), "not valid UTF-8" },
        { "invalid UTF-8 attribute", rawBytes ("<tavlenPatch a=\"\xc3\"/>"), "not valid UTF-8" },
        { "nested without end", bytesOf (deep), "not well-formed XML" },
        { "nested too deep", bytesOf (closedDeep), "nested more than 256 deep" },
        { "too many attributes", bytesOf (manyAttributes), "more than 256 attributes" },
        { "too large", huge, "larger than 8 MB" },
    };

    // The reason only needs to appear somewhere in the error text, and SCOPED_TRACE names the
    // failing case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = StateDocumentReader::readBytes (c.bytes.getData(), c.bytes.getSize());
        EXPECT_EQ (result.document, nullptr);
        EXPECT_TRUE (result.error.contains (c.reason)) << result.error;
    }

}

TEST (StateDocumentReader, ChunksAndFiles)
{
    Processor source;
    giveDistinctValues (source);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    const auto read = StateDocumentReader::readChunk (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (read.document, nullptr) << read.error;
    // The chunk must read back as the host form of the state. Passing false to isEquivalentTo
    // means the order of attributes counts.
    EXPECT_TRUE (read.document->isEquivalentTo (std::make_unique<juce::XmlElement> (source.buildStateXml (false)).get(), false));

    auto wrongMagic = chunk;
    // Flipping the lowest bit of the first byte changes the magic number in the header.
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    EXPECT_EQ (StateDocumentReader::readChunk (wrongMagic.getData(), (int) wrongMagic.getSize()).error, "not a state chunk");
    // The eight header bytes alone, with no text after them, are refused in the same way.
    EXPECT_EQ (StateDocumentReader::readChunk (chunk.getData(), 8).error, "not a state chunk");

    auto noText = chunk;
    // The second 32-bit word of the header holds the length of the text; setting it to zero leaves
    // the chunk with no text.
    static_cast<juce::uint32*> (noText.getData())[1] = 0;
    EXPECT_EQ (StateDocumentReader::readChunk (noText.getData(), (int) noText.getSize()).error, "the state chunk holds no text");

    // createTempFile only picks an unused name, so the directory still has to be created.
    const auto folder = juce::File::createTempFile ("wobbleton-documents");
    ASSERT_TRUE (folder.createDirectory());
    const auto utf16 = folder.getChildFile ("Wide.twbnp");
    // The preset is written as little-endian UTF-16 with a declaration that matches, so readFile
    // has to detect the encoding from the file's bytes.
    const auto bytes = wideText (writtenPreset (source).replace ("UTF-8", "UTF-16"), 2, false);
    ASSERT_TRUE (utf16.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto fromFile = StateDocumentReader::readFile (utf16);
    ASSERT_NE (fromFile.document, nullptr) << fromFile.error;
    EXPECT_FALSE (source.isPresetModified (fromFile.document.get()));
    EXPECT_EQ (StateDocumentReader::readFile (folder.getChildFile ("Missing.twbnp")).error, "the file does not exist");
    // A path that names a directory is refused with the same error as a missing file.
    EXPECT_EQ (StateDocumentReader::readFile (folder).error, "the file does not exist");
    folder.deleteRecursively();
}
