// Host states, program chunks and preset files come from outside: here thousands of broken ones,
// made deterministically from valid documents (cut text and bytes, shuffled, lost and doubled
// attributes, absurd numbers, doubled, lost and nested elements, re-cased and renamed tags, broken
// binary envelopes, stray bytes), go to every reader. Whatever a reader gets, the processor keeps
// its current program within 0..11 and every active set at 0 or 1, is not left suspended and
// renders finite audio; a document a reader refuses (undecodable, or not of this format) leaves
// the saved state exactly as it was.
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
using Processor = BrenvikWobbletonAudioProcessor;

constexpr int numDocuments = 3000;
constexpr int renderEvery = 10;      // every tenth processor is prepared and renders a block
constexpr double sampleRate = 8000.0; // small delay lines: every program switch clears them
constexpr int blockSize = 64;
constexpr juce::uint32 magicXmlNumber = 0x21324356; // the framework's binary XML envelope

//==============================================================================
// A document as a tree that may be broken freely: juce::XmlElement keeps its attribute names
// unique, what arrives from outside need not.
struct Node
{
    juce::String tag; // empty for a text node
    juce::String text;
    std::vector<std::pair<juce::String, juce::String>> attributes;
    std::vector<Node> children;

    bool isText() const { return tag.isEmpty(); }
};

Node toNode (const juce::XmlElement& xml)
{
    Node node;
    if (xml.isTextElement())
    {
        node.text = xml.getText();
        return node;
    }

    node.tag = xml.getTagName();
    for (int i = 0; i < xml.getNumAttributes(); ++i)
        node.attributes.emplace_back (xml.getAttributeName (i), xml.getAttributeValue (i));
    for (auto* child = xml.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        node.children.push_back (toNode (*child));
    return node;
}

juce::String escaped (const juce::String& text)
{
    return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
}

void write (const Node& node, juce::String& out)
{
    if (node.isText())
    {
        out << escaped (node.text);
        return;
    }

    out << '<' << node.tag;
    for (const auto& [name, value] : node.attributes)
        out << ' ' << name << "=\"" << escaped (value) << '"';
    out << '>';
    for (const auto& child : node.children)
        write (child, out);
    out << "</" << node.tag << '>';
}

juce::String toText (const Node& node)
{
    juce::String text;
    write (node, text);
    return text;
}

int countNodes (const Node& node)
{
    int count = 1;
    for (const auto& child : node.children)
        count += countNodes (child);
    return count;
}

// Every element of the tree (text nodes excluded), in document order.
void collectElements (Node& node, std::vector<Node*>& elements)
{
    if (node.isText())
        return;
    elements.push_back (&node);
    for (auto& child : node.children)
        collectElements (child, elements);
}

//==============================================================================
// Numbers and words that a reader may meet where it expects an index, a flag or a value.
const char* const strangeValues[] {
    "", " ", "0", "1", "2", "-1", "-0", "11", "12", "13", "1000", "-12", "18", "19", "0.5", "1.0", "1.1", "3.7", " 3 ",
    "2147483647", "2147483648", "4294967296", "4294967297", "-2147483647", "-2147483648", "-4294967295",
    "99999999999999999999", "-99999999999", "1e39", "-1e39", "1e308", "1e-45", "-1e-320", "1e400",
    "1e9999999999", "-1e-99999999999", "2e+0000000000000000001", "1E2147483648",
    "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1.#INF", "0x10", "1e", "e5", "--1", "+1", ".", "-.", "1,5",
    "true", "TRUE", " true ", "false", "yes", "abc", "Old Timer.twbnp", "/", "../../etc", "\xe2\x82\xac", "\xf0\x9f\x8e\xbb"
};

const char* const knownWords[] {
    "tavlenPatch", "Properties", "Preset", "Channel", "Value", "DeviceName", "MISCELLANEOUS",
    "preset", "activeChannel", "activePreset", "presetPath", "property", "type", "channel", "id", "value",
    "VIEW", "SCALE", "level", "rateFreq", "rateFreqSync", "onBypass", "syncOn", "depthAmount"
};

template <typename Array>
const char* pick (juce::Random& random, const Array& array)
{
    return array[random.nextInt ((int) std::size (array))];
}

juce::String strangeValue (juce::Random& random)
{
    if (random.nextInt (8) == 0)
        return pick (random, knownWords);
    return juce::CharPointer_UTF8 (pick (random, strangeValues));
}

juce::String recased (const juce::String& word, juce::Random& random)
{
    switch (random.nextInt (3))
    {
        case 0:  return word.toUpperCase();
        case 1:  return word.toLowerCase();
        default: return word.substring (0, 1).toUpperCase() + word.substring (1);
    }
}

// One change to the tree, anywhere in it.
void mutateTree (Node& root, juce::Random& random)
{
    std::vector<Node*> elements;
    collectElements (root, elements);
    auto& element = *elements[(size_t) random.nextInt ((int) elements.size())];
    auto& attributes = element.attributes;

    switch (random.nextInt (12))
    {
        case 0: // shuffle the attributes
            for (int i = (int) attributes.size() - 1; i > 0; --i)
                std::swap (attributes[(size_t) i], attributes[(size_t) random.nextInt (i + 1)]);
            break;

        case 1: // lose one
            if (! attributes.empty())
                attributes.erase (attributes.begin() + random.nextInt ((int) attributes.size()));
            break;

        case 2: // double one, anywhere
            if (! attributes.empty())
            {
                const auto copy = attributes[(size_t) random.nextInt ((int) attributes.size())];
                attributes.insert (attributes.begin() + random.nextInt ((int) attributes.size() + 1), copy);
            }
            break;

        case 3: // a strange value for an attribute, or a new attribute
            if (! attributes.empty() && random.nextInt (4) != 0)
                attributes[(size_t) random.nextInt ((int) attributes.size())].second = strangeValue (random);
            else
                attributes.insert (attributes.begin() + random.nextInt ((int) attributes.size() + 1),
                                   { pick (random, knownWords), strangeValue (random) });
            break;

        case 4: // a strange text
            element.children.erase (std::remove_if (element.children.begin(), element.children.end(),
                                                    [] (const Node& child) { return child.isText(); }),
                                    element.children.end());
            element.children.push_back (Node { {}, strangeValue (random), {}, {} });
            break;

        case 5: // double an element
            if (! element.children.empty() && countNodes (root) < 4000)
            {
                const auto index = random.nextInt ((int) element.children.size());
                const auto copy = element.children[(size_t) index];
                element.children.insert (element.children.begin() + index, random.nextInt (4) + 1, copy);
            }
            break;

        case 6: // lose an element
            if (! element.children.empty())
                element.children.erase (element.children.begin() + random.nextInt ((int) element.children.size()));
            break;

        case 7: // nest a copy of an element inside another
            if (countNodes (root) < 4000)
            {
                const auto copy = *elements[(size_t) random.nextInt ((int) elements.size())];
                element.children.insert (element.children.begin() + random.nextInt ((int) element.children.size() + 1), copy);
            }
            break;

        case 8: // re-case a tag
            element.tag = recased (element.tag, random);
            break;

        case 9: // re-case an attribute name
            if (! attributes.empty())
            {
                auto& name = attributes[(size_t) random.nextInt ((int) attributes.size())].first;
                name = recased (name, random);
            }
            break;

        case 10: // another of the format's tags
            element.tag = pick (random, knownWords);
            if (! juce::XmlElement::isValidXmlName (element.tag))
                element.tag = "Value";
            break;

        default: // a root of another format
            root.tag = random.nextBool() ? "someoneElsesPatch" : "tavlenPatchX";
            break;
    }
}

// Changes to the text itself: cut, stray bytes (invalid UTF-8, zeros, markup, cut-off entities).
juce::MemoryBlock mutateBytes (juce::MemoryBlock bytes, juce::Random& random)
{
    auto* data = static_cast<char*> (bytes.getData());

    const char* const strays[] { "\xff", "\xc3", "\xe2\x82", "\xf0\x9f", "\xfe\xff\xff", "\x80", "<", ">", "</", "&",
                                 "&#x", "&#", "&#1234567;", "&#x110000;", "&lt;", "<!--", "<![CDATA[", "]]>", "\"", "=",
                                 "<?xml", "<?x?>", "&unknown;", "\n", "\x01" };

    for (int n = random.nextInt (3) + 1; --n >= 0;)
    {
        const auto size = (int) bytes.getSize();
        switch (random.nextInt (4))
        {
            case 0: // cut
                bytes.setSize ((size_t) random.nextInt (size + 1));
                break;
            case 1: // flip a byte
                if (size > 0)
                    data[random.nextInt (size)] = (char) random.nextInt (256);
                break;
            case 2: // a zero byte
                if (size > 0)
                    data[random.nextInt (size)] = 0;
                break;
            default: // stray bytes
            {
                const auto* stray = pick (random, strays);
                bytes.insert (stray, std::strlen (stray), (size_t) random.nextInt (size + 1));
                break;
            }
        }
        data = static_cast<char*> (bytes.getData());
    }

    return bytes;
}

// The framework's binary XML envelope around the text, sometimes broken.
juce::MemoryBlock envelope (const juce::MemoryBlock& text, juce::Random& random)
{
    juce::MemoryBlock chunk;
    {
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt ((int) magicXmlNumber);
        out.writeInt ((int) text.getSize() + 1);
        out.write (text.getData(), text.getSize());
        out.writeByte (0);
    }

    if (random.nextInt (3) != 0)
        return chunk;

    auto* header = static_cast<juce::uint32*> (chunk.getData());
    switch (random.nextInt (6))
    {
        case 0:  header[0] ^= 1u << random.nextInt (32); break;                          // wrong magic
        case 1:  header[1] = 0; break;                                                  // no text
        case 2:  header[1] = 0x80000000u + (juce::uint32) random.nextInt (1000); break; // negative length
        case 3:  header[1] = 0x7fffffffu; break;                                        // longer than the chunk
        case 4:  header[1] = (juce::uint32) random.nextInt ((int) text.getSize() + 2); break; // shorter than the text
        default: chunk.setSize ((size_t) random.nextInt (juce::jmin (16, (int) chunk.getSize()) + 1)); break; // cut header
    }
    return chunk;
}

//==============================================================================
// A processor with character: each program and set differs, program 5's set B is current.
void giveCharacter (Processor& processor)
{
    juce::Random random (11);
    for (int p = 0; p < Processor::numPrograms; ++p)
    {
        auto& program = processor.programs_[p];
        program.activeChannel = random.nextInt (2);
        for (int set = 0; set < 2; ++set)
        {
            program.presetPath[set] = set == 0 ? juce::String ("Old Timer.twbnp") : "/presets/p" + juce::String (p) + ".twbnp";
            for (int i = 0; i < Processor::numParameters; ++i)
            {
                const auto& record = *processor.parameterRecords_[i];
                program.values[set][i] = record.maxValue == 0 ? (float) random.nextInt (2)
                                       : record.isDiscrete   ? (float) random.nextInt (19) / 18.000001f
                                                             : random.nextFloat();
            }
        }
    }

    processor.programs_[5].activeChannel = 1;
    processor.setCurrentProgram (5);
    processor.settingsVisible_ = true;
    processor.guiScale_ = 1.5f;
}

juce::MemoryBlock savedState (Processor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        state.append (&value, sizeof (value));
    }
    return state;
}

bool isThisFormat (const juce::XmlElement* xml)
{
    return xml != nullptr && xml->hasTagName ("tavlenPatch");
}

// The rules every reader keeps, whatever it was given.
void expectWhole (Processor& processor, bool render)
{
    ASSERT_GE (processor.currentProgram_, 0);
    ASSERT_LT (processor.currentProgram_, Processor::numPrograms);
    for (int p = 0; p < Processor::numPrograms; ++p)
        ASSERT_TRUE (processor.programs_[p].activeChannel == 0 || processor.programs_[p].activeChannel == 1) << "program " << p;
    ASSERT_FALSE (processor.isSuspended());
    ASSERT_EQ (processor.parameterRecords_.size(), Processor::numParameters);

    if (! render)
        return;

    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        buffer.setSample (0, i, 0.5f * std::sin (0.3f * (float) i));
        buffer.setSample (1, i, 0.5f * std::cos (0.2f * (float) i));
    }
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << "channel " << channel << " sample " << i;
}

enum Reader
{
    hostStateChunk,
    programChunk,
    presetFile,
    hostStateDocument,
    modifiedTest,
    programDocument,
    numReaders
};

const char* const readerNames[] { "setStateInformation", "setCurrentProgramStateInformation", "applyStateXml (preset)",
                                  "applyStateXml (host state)", "isPresetModified", "applyPresetXmlToCurrentProgram" };

struct Tally
{
    int refused = 0;
    int taken = 0;
};

// Gives one document (text, or chunk bytes for the chunk readers) to one reader of a fresh
// processor with character, and checks what the reader left. Answers whether it was refused.
bool feed (Reader reader, const juce::MemoryBlock& bytes, const juce::MemoryBlock& baseline, bool render)
{
    Processor processor;
    giveCharacter (processor);
    if (render)
        processor.prepareToPlay (sampleRate, blockSize);

    bool refused = false;
    const auto* data = bytes.getData();
    const auto size = (int) bytes.getSize();

    switch (reader)
    {
        case hostStateChunk:
            processor.setStateInformation (data, size);
            refused = ! isThisFormat (processor.lastStateXml_.get());
            break;

        case programChunk:
            processor.setCurrentProgramStateInformation (data, size);
            refused = ! isThisFormat (processor.lastStateXml_.get());
            break;

        case presetFile:
        case hostStateDocument:
        case modifiedTest:
        case programDocument:
        case numReaders:
        default:
        {
            const auto xml = Processor::parseDocumentText (data, size);
            if (reader == presetFile)
            {
                const auto answer = processor.applyStateXml (xml.get(), true);
                EXPECT_TRUE (answer == 0 || answer == 1 || answer == 2 || answer == 4) << answer;
                refused = answer == 0 || answer == 2;
            }
            else if (reader == hostStateDocument)
            {
                EXPECT_EQ (processor.applyStateXml (xml.get(), false), xml == nullptr ? 0 : 5);
                refused = ! isThisFormat (xml.get());
            }
            else if (reader == modifiedTest)
            {
                processor.isPresetModified (xml.get());
                refused = true; // it only compares
            }
            else
            {
                refused = ! processor.applyPresetXmlToCurrentProgram (xml.get());
                EXPECT_EQ (refused, ! isThisFormat (xml.get()));
            }
            break;
        }
    }

    expectWhole (processor, render);

    if (refused)
        EXPECT_TRUE (savedState (processor) == baseline) << "a refused document changed the saved state";
    return refused;
}

juce::MemoryBlock textBytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// The framework's binary XML envelope around raw text, which need not be valid UTF-8.
juce::MemoryBlock chunkOf (const juce::MemoryBlock& text)
{
    juce::MemoryBlock chunk;
    {
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt ((int) magicXmlNumber);
        out.writeInt ((int) text.getSize());
        out.write (text.getData(), text.getSize());
    }
    return chunk;
}

juce::MemoryBlock baselineState()
{
    Processor processor;
    giveCharacter (processor);
    return savedState (processor);
}
} // namespace

TEST (StateMutation, EveryReaderStaysInsideTheTableWhateverItIsGiven)
{
    Processor source;
    giveCharacter (source);
    const Node documents[] { toNode (source.buildStateXml (false)), toNode (source.buildCurrentProgramXml()),
                             toNode (source.buildStateXml (true)) };
    const auto baseline = savedState (source);

    juce::Random random (20240611);
    Tally tallies[numReaders];

    for (int n = 0; n < numDocuments; ++n)
    {
        const auto reader = (Reader) (n % numReaders);
        SCOPED_TRACE (juce::String ("document ") + juce::String (n) + " for " + readerNames[reader]);

        // Mostly the document that reader expects, sometimes one of the others.
        const auto expected = reader == hostStateChunk || reader == hostStateDocument ? 0
                            : reader == programChunk || reader == programDocument    ? 1
                                                                                      : 2;
        auto tree = documents[random.nextInt (5) == 0 ? random.nextInt (3) : expected];
        for (int m = random.nextInt (4) + 1; --m >= 0;)
            mutateTree (tree, random);

        auto bytes = textBytes (toText (tree));
        if (random.nextInt (4) == 0)
            bytes = mutateBytes (bytes, random);
        if (reader == hostStateChunk || reader == programChunk)
            bytes = random.nextInt (10) == 0 ? mutateBytes (bytes, random) // no envelope at all
                                             : envelope (bytes, random);

        const auto refused = feed (reader, bytes, baseline, n % renderEvery == 0);
        ++(refused ? tallies[reader].refused : tallies[reader].taken);

        if (testing::Test::HasFailure())
            return; // the first broken document is enough to look at
    }

    // Both kinds of outcome were exercised for every reader that can take a document.
    for (int r = 0; r < numReaders; ++r)
    {
        SCOPED_TRACE (readerNames[r]);
        EXPECT_GT (tallies[r].refused, 20);
        if (r != modifiedTest)
            EXPECT_GT (tallies[r].taken, 100);
    }
}

TEST (StateMutation, BrokenUtf8AndCutOffEntitiesAreReadSafely)
{
    // The framework's XML parser steps past the end of such text: after an "&#x" entity or a UTF-8
    // lead byte cut off at the end, and far beyond it where a closing tag holds invalid UTF-8 (its
    // indexOf and operator+= count those bytes differently). The chunk readers and
    // parseDocumentText keep it inside; under AddressSanitizer each of these read the heap.
    const auto baseline = baselineState();
    const char invalidInClosingTag[] = "<tavlenPatch></\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff>";
    const char zeroThenInvalid[] = "<tavlenPatch>&#x\0</\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff>";

    std::vector<juce::MemoryBlock> texts;
    texts.emplace_back ("<tavlenPatch>&#x", 16);
    texts.emplace_back ("<tavlenPatch>\xc3", 14);
    texts.emplace_back ("<tavlenPatch>\xf0\x9f\x8e", 16);
    texts.emplace_back (invalidInClosingTag, sizeof (invalidInClosingTag) - 1);
    texts.emplace_back (zeroThenInvalid, sizeof (zeroThenInvalid) - 1);

    for (size_t t = 0; t < texts.size(); ++t)
    {
        SCOPED_TRACE ("text " + juce::String ((int) t));
        for (auto reader : { hostStateChunk, programChunk })
            feed (reader, chunkOf (texts[t]), baseline, true);
        for (auto reader : { presetFile, hostStateDocument, modifiedTest, programDocument })
            feed (reader, texts[t], baseline, true);
    }

    // Invalid UTF-8 is refused as undecodable; whatever follows a zero byte is not looked at.
    EXPECT_EQ (Processor::parseDocumentText (texts[3].getData(), (int) texts[3].getSize()), nullptr);

    const juce::String valid = "<tavlenPatch><Properties a=\"\"><Value property=\"level\">0.5</Value></Properties></tavlenPatch>";
    auto validThenZero = textBytes (valid);
    validThenZero.append ("\0\xff\xff<", 4);
    const auto xml = Processor::parseDocumentText (validThenZero.getData(), (int) validThenZero.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->isEquivalentTo (juce::parseXML (valid).get(), false));
}

TEST (StateMutation, ProcessingInstructionsAnywhereAreReadAndLeftOut)
{
    // The framework's parser looped forever on a processing instruction followed by text inside an
    // element. The document is well-formed: it is read, in bounded time, with the instruction left
    // out, and every reader stays inside the table with it. One in front of the root element (the
    // XML declaration the framework's own envelope carries) is read as before.
    const auto baseline = baselineState();
    const juce::String hanging = "<tavlenPatch><Properties a=\"\" b=\"\" c=\"\" d=\"1\"><?x?>b</Properties></tavlenPatch>";
    const auto bytes = textBytes (hanging);

    for (auto reader : { hostStateChunk, programChunk })
        feed (reader, chunkOf (bytes), baseline, true);
    for (auto reader : { presetFile, hostStateDocument, modifiedTest, programDocument })
        feed (reader, bytes, baseline, true);
    EXPECT_TRUE (feed (presetFile, bytes, baseline, true)) << "attribute 0 names no product: another product's preset";

    const auto xml = Processor::parseDocumentText (bytes.getData(), (int) bytes.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->isEquivalentTo (juce::parseXML ("<tavlenPatch><Properties a=\"\" b=\"\" c=\"\" d=\"1\">b</Properties></tavlenPatch>").get(), false));

    const auto declared = textBytes ("  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?style x?><tavlenPatch><Properties/></tavlenPatch>");
    const auto declaredXml = Processor::parseDocumentText (declared.getData(), (int) declared.getSize());
    ASSERT_NE (declaredXml, nullptr);
    EXPECT_TRUE (declaredXml->hasTagName ("tavlenPatch"));
}

TEST (StateMutation, NotANumberReadsAsZeroAndTheAudioStaysFinite)
{
    // The framework reads "nan" as a NaN; a value that is not a number reads as 0 instead of
    // reaching the parameters (a NaN level silences nothing, a NaN depth indexes the delay line).
    const auto id = Processor::productIdentifier();
    const auto preset = juce::parseXML ("<tavlenPatch><Properties deviceProductID=\"" + id + "\" deviceVersion=\"1.0.0\" presetVersion=\"1.0\">"
                                  "<Value property=\"level\">nan</Value><Value property=\"depthAmount\">NaN</Value>"
                                  "<Value property=\"rateFreq\">-nan</Value><Value property=\"rateFreqSync\">nan</Value>"
                                  "<Value property=\"depthSensitivity\">inf</Value></Properties></tavlenPatch>");
    Processor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    ASSERT_EQ (processor.applyStateXml (preset.get(), true), 1);

    for (int index : { 11, 10, 5, 6 })
    {
        EXPECT_EQ (processor.getProgramValue (index), 0.0f) << index;
        EXPECT_EQ (processor.getParameters()[index]->getValue(), 0.0f) << index;
    }
    EXPECT_EQ (processor.getParameters()[7]->getValue(), 1.0f) << "infinity is a number: the parameter clamps it";
    EXPECT_FALSE (processor.isPresetModified (preset.get()));
    expectWhole (processor, true);

    // The same through a host state: the table holds 0, not a NaN.
    auto state = processor.buildStateXml (false);
    state.getChildByName ("Properties")->getChildElement (0)->getChildElement (0)->getChildElement (11)->getFirstChildElement()->setText ("nan");
    Processor restored;
    restored.prepareToPlay (sampleRate, blockSize);
    ASSERT_EQ (restored.applyStateXml (&state, false), 5);
    EXPECT_EQ (restored.programs_[0].values[0][11], 0.0f);
    expectWhole (restored, true);
}

TEST (StateMutation, ExtremeIntegersIndexNothingOutsideTheTable)
{
    // Indexes are read as the framework reads integers (the C library's atoi: the digits up to the
    // first other character, cut to 32 bits); whatever comes out of range counts as program 0 or set A.
    auto document = [] (const juce::String& activePreset, const juce::String& activeChannel)
    {
        return juce::parseXML ("<tavlenPatch><Properties a=\"\" b=\"\" c=\"\" d=\"" + activePreset + "\">"
                         "<Preset preset=\"0\" activeChannel=\"" + activeChannel + "\"><Channel/><Channel/></Preset>"
                         "<Preset preset=\"1\" activeChannel=\"" + activeChannel + "\"><Channel/><Channel/></Preset>"
                         "</Properties></tavlenPatch>");
    };

    struct Case
    {
        const char* activePreset;
        const char* activeChannel;
        int program;
        int set;
    };
    const Case cases[] {
        { "-2147483648", "-2147483648", 0, 0 },
        { "1", "-2147483648", 0, 0 },
        { "4294967297", "4294967297", 1, 1 }, // 2^32 + 1 is cut to 1
        { "-4294967295", "1", 1, 1 },          // -(2^32 - 1) is cut to 1
        { "2147483648", "99999999999999999999", 0, 0 },
        { " 1 ", " 1x", 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.activePreset) + " / " + c.activeChannel);
        Processor processor;
        const auto xml = document (c.activePreset, c.activeChannel);
        ASSERT_EQ (processor.applyStateXml (xml.get(), false), 5);
        EXPECT_EQ (processor.getCurrentProgram(), c.program);
        EXPECT_EQ (processor.programs_[c.program].activeChannel, c.set);
        expectWhole (processor, false);
    }

    Processor processor;
    const auto chunk = juce::parseXML ("<tavlenPatch><Properties a=\"\" b=\"\" c=\"\" d=\"-2147483648\"><Channel/><Channel/></Properties></tavlenPatch>");
    EXPECT_TRUE (processor.applyPresetXmlToCurrentProgram (chunk.get()));
    EXPECT_EQ (processor.programs_[0].activeChannel, 0);
}

TEST (StateMutation, LongExponentsReadAsTheirLimits)
{
    // The framework sums an exponent's digits in an int; from ten digits on that overflows. The
    // readers take such a number as what it is: infinite, zero, or its value.
    const auto id = Processor::productIdentifier();
    auto preset = [&id] (const juce::String& presetVersion, const juce::String& values)
    {
        return juce::parseXML ("<tavlenPatch><Properties deviceProductID=\"" + id + "\" deviceVersion=\"1.0.0\" presetVersion=\""
                               + presetVersion + "\">" + values + "</Properties></tavlenPatch>");
    };

    Processor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    const auto document = preset ("1e0000000000000000000", "<Value property=\"level\">1e9999999999</Value>"
                                                         "<Value property=\"rateFreq\">-1e-99999999999</Value>"
                                                         "<Value property=\"depthAmount\">2.5e-0000000000000000001</Value>"
                                                         "<Value property=\"rateFreqSync\">1E2147483648</Value>");
    EXPECT_EQ (processor.applyStateXml (document.get(), true), 1) << "1e0 is 1: not a newer format";
    EXPECT_TRUE (std::isinf (processor.getProgramValue (11)));
    EXPECT_EQ (processor.getParameters()[11]->getValue(), 1.0f);
    EXPECT_EQ (processor.getProgramValue (5), 0.0f);
    EXPECT_FLOAT_EQ (processor.getProgramValue (10), 0.25f);
    EXPECT_EQ (processor.rateFreqSync_->getIndex(), 18);
    expectWhole (processor, true);

    EXPECT_EQ (processor.applyStateXml (preset ("1e00000000000000000001", {}).get(), true), 4) << "1e1 is 10";

    auto state = processor.buildStateXml (false);
    state.getChildByAttribute ("id", "SCALE")->setAttribute ("value", "1.5e-000000000000000000000");
    Processor restored;
    EXPECT_EQ (restored.applyStateXml (&state, false), 5);
    EXPECT_EQ (restored.guiScale_, 1.5f);
}
