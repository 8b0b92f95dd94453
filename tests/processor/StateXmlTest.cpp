// The host state, the current-program chunk and preset documents.
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Counts every parameter-change callback the processor sends while the listener is attached. The
// tests use the count to see how many parameters a load touched; whole-processor change callbacks
// are ignored.
struct HostListener : juce::AudioProcessorListener
{
    int parameterChanges = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// juce::parseXML returns null for text that is not XML. Callers pass the result on with get(), so
// a parse failure would reach the reader as a null document.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return juce::parseXML (text);
}

// Builds a preset in the same shape the test below expects from buildStateXml (true): DeviceName,
// then Properties with three attributes and no activePreset. The values text is spliced in
// unescaped, so callers pass ready-made Value elements.
juce::String presetDocument (const juce::String& productId, const juce::String& presetVersion, const juce::String& values)
{
    return "<tavlenPatch version=\"1.0\"><DeviceName>Brenvik Wobbleton</DeviceName>"
           "<Properties deviceProductID=\"" + productId + "\" deviceVersion=\"1.0.0\" presetVersion=\"" + presetVersion + "\">"
         + values + "</Properties></tavlenPatch>";
}

// Returns the text of the first child whose property attribute equals name exactly; the String
// comparison is case-sensitive. A value that is absent yields "<missing>", which no expected text
// equals, so the assertion fails visibly.
juce::String valueText (const juce::XmlElement& properties, const juce::String& name)
{
    for (auto* node : properties.getChildIterator())
        if (node->getStringAttribute ("property") == name)
            return node->getAllSubText();
    return "<missing>";
}

// Walks all 12 programs, both sets and 14 values, judging each value by how the round-trip test
// generated it. The records are read from a only, so both processors must share the same parameter
// layout.
void expectSameTable (const BrenvikWobbletonAudioProcessor& a, const BrenvikWobbletonAudioProcessor& b)
{
    for (int p = 0; p < 12; ++p)
    {
        EXPECT_EQ (a.programs_[p].activeChannel, b.programs_[p].activeChannel) << "program " << p;
        for (int set = 0; set < 2; ++set)
        {
            EXPECT_EQ (a.programs_[p].presetPath[set], b.programs_[p].presetPath[set]) << "program " << p;
            for (int i = 0; i < 14; ++i)
            {
                const auto& record = *a.parameterRecords_[i];
                const auto expected = a.programs_[p].values[set][i];
                const auto actual = b.programs_[p].values[set][i];
                // Discrete values were made as k / 18.000001 with k from 0 to 18, so multiplying
                // by 18 and rounding recovers k. For example, k = 9 gives about 0.4999999, which
                // times 18 rounds to 9. Records with maxValue 0 were given 0 or 1, so only on or
                // off is compared.
                if (record.isDiscrete)
                    EXPECT_EQ (juce::roundToInt (actual * 18.0f), juce::roundToInt (expected * 18.0f));
                else if (record.maxValue == 0)
                    EXPECT_EQ (actual > 0.0f, expected > 0.0f);
                else
                    EXPECT_NEAR (actual, expected, 0.000005f) << record.name << " program " << p << " set " << set;
            }
        }
    }
}
} // namespace

// A default processor must write the full host state. The root is tavlenPatch, followed by
// DeviceName, Properties with 12 Preset children, and two MISCELLANEOUS entries for view and
// scale.
TEST (StateXml, FreshHostStateDocument)
{
    BrenvikWobbletonAudioProcessor processor;
    const auto xml = processor.buildStateXml (false);

    EXPECT_EQ (xml.getTagName(), "tavlenPatch");
    EXPECT_EQ (xml.getAttributeName (0), "version");
    EXPECT_EQ (xml.getAttributeValue (0), "1.0");
    ASSERT_EQ (xml.getNumChildElements(), 4);
    EXPECT_EQ (xml.getChildElement (0)->getTagName(), "DeviceName");
    EXPECT_EQ (xml.getChildElement (0)->getAllSubText(), "Brenvik Wobbleton");

    const auto* properties = xml.getChildElement (1);
    ASSERT_EQ (properties->getTagName(), "Properties");
    // Attributes are checked by position as well as by name, so the writer must keep this order.
    // The reader tests below also find activePreset by position.
    const char* attributeNames[] { "deviceProductID", "deviceVersion", "presetVersion", "activePreset" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (properties->getAttributeName (i), attributeNames[i]);
    EXPECT_EQ (properties->getAttributeValue (0), BrenvikWobbletonAudioProcessor::productIdentifier());
    EXPECT_EQ (properties->getAttributeValue (1), "1.0.0");
    EXPECT_EQ (properties->getAttributeValue (2), "1.0");
    EXPECT_EQ (properties->getAttributeValue (3), "0");
    ASSERT_EQ (properties->getNumChildElements(), 12);

    for (auto* preset : properties->getChildIterator())
    {
        EXPECT_EQ (preset->getTagName(), "Preset");
        // Each Preset holds exactly two Channel elements, one per set, and each Channel holds 14
        // Value elements in parameter order.
        ASSERT_EQ (preset->getNumChildElements(), 2);
        for (auto* channel : preset->getChildIterator())
        {
            EXPECT_EQ (channel->getAttributeName (1), "presetPath");
            EXPECT_EQ (channel->getAttributeValue (1), "Old Timer.twbnp");
            ASSERT_EQ (channel->getNumChildElements(), 14);
            EXPECT_EQ (valueText (*channel, "onBypass"), "true");
            EXPECT_EQ (valueText (*channel, "linkOn"), "false");
            EXPECT_EQ (valueText (*channel, "rateFreq"), "0.76973");
            EXPECT_EQ (valueText (*channel, "rateFreqSync"), "3");
            EXPECT_EQ (valueText (*channel, "rateSensitivity"), "0.00000");
            // The type attribute is written per value; the preset-load test below shows that the
            // reader ignores it.
            EXPECT_EQ (channel->getChildElement (0)->getStringAttribute ("type"), "boolean");
            EXPECT_EQ (channel->getChildElement (5)->getStringAttribute ("type"), "number");
        }
    }

    const auto* view = xml.getChildElement (2);
    const auto* scale = xml.getChildElement (3);
    EXPECT_EQ (view->getTagName(), "MISCELLANEOUS");
    EXPECT_EQ (view->getStringAttribute ("id"), "VIEW");
    EXPECT_EQ (view->getStringAttribute ("value"), "0");
    EXPECT_EQ (scale->getStringAttribute ("id"), "SCALE");
    EXPECT_EQ (scale->getDoubleAttribute ("value"), 1.0);
}

TEST (StateXml, PresetAndProgramChunkDocuments)
{
    BrenvikWobbletonAudioProcessor processor;
    processor.programs_[0].activeChannel = 1;
    // Index 11 is the parameter written as "level". Only set 1 of program 0 is changed, and that
    // set is made active.
    processor.programs_[0].values[1][11] = 1.0f;

    // A preset document carries just the current program's active set: three attributes and the 14
    // values directly under Properties. "level" reads "1.00000", so it comes from set 1 and is
    // written with five decimals.
    const auto preset = processor.buildStateXml (true);
    ASSERT_EQ (preset.getNumChildElements(), 2);
    const auto* properties = preset.getChildElement (1);
    EXPECT_EQ (properties->getNumAttributes(), 3);
    ASSERT_EQ (properties->getNumChildElements(), 14);
    EXPECT_EQ (valueText (*properties, "level"), "1.00000");

    // The current-program chunk adds activeChannel as a fourth attribute and writes both sets as
    // Channel elements.
    const auto chunk = processor.buildCurrentProgramXml();
    const auto* chunkProperties = chunk.getChildElement (1);
    EXPECT_EQ (chunkProperties->getAttributeName (3), "activeChannel");
    EXPECT_EQ (chunkProperties->getAttributeValue (3), "1");
    ASSERT_EQ (chunkProperties->getNumChildElements(), 2);
    EXPECT_EQ (chunkProperties->getChildElement (0)->getTagName(), "Channel");
}

TEST (StateXml, HostStateRoundTripReproducesEverythingAndRendersTheSame)
{
    BrenvikWobbletonAudioProcessor source;
    // A fixed seed keeps the generated table the same on every run, so a failure can be
    // reproduced.
    juce::Random random (7);
    for (int p = 0; p < 12; ++p)
    {
        source.programs_[p].activeChannel = random.nextInt (2);
        for (int set = 0; set < 2; ++set)
        {
            source.programs_[p].presetPath[set] = "/presets/p" + juce::String (p) + "-" + juce::String (set) + ".twbnp";
            for (int i = 0; i < 14; ++i)
            {
                const auto& record = *source.parameterRecords_[i];
                source.programs_[p].values[set][i] = record.maxValue == 0 ? (float) random.nextInt (2)
                                                   : record.isDiscrete ? (float) random.nextInt (19) / 18.000001f
                                                                       : random.nextFloat();
            }
        }
    }
    // The current program, settingsVisible_ and guiScale_ are all part of the host state and must
    // survive the round trip.
    source.setCurrentProgram (7);
    source.settingsVisible_ = true;
    source.guiScale_ = 1.5f;

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    BrenvikWobbletonAudioProcessor restored;
    HostListener host;
    // The listener is attached only for the load. Fourteen notifications, one per parameter, show
    // the load ends with a single program switch, not one per value read.
    restored.addListener (&host);
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
    restored.removeListener (&host);

    expectSameTable (source, restored);
    EXPECT_EQ (restored.getCurrentProgram(), 7);
    EXPECT_TRUE (restored.settingsVisible_);
    EXPECT_EQ (restored.guiScale_, 1.5f);
    EXPECT_EQ (host.parameterChanges, 14) << "the state load ends with one program switch";
    // After a successful load, lastStateXml_ keeps the decoded document.
    ASSERT_NE (restored.lastStateXml_, nullptr);
    for (int i = 0; i < 14; ++i)
        EXPECT_NEAR (restored.getParameters()[i]->getValue(), source.getParameters()[i]->getValue(), 0.00001f) << i;

    // Both render the same audio.
    source.prepareToPlay (48000.0, 256);
    // Both processors are prepared identically and fed copies of the same input. They must then
    // produce the same output if their parameters match.
    restored.prepareToPlay (48000.0, 256);
    for (int block = 0; block < 8; ++block)
    {
        juce::AudioBuffer<float> a (2, 256), b (2, 256);
        for (int i = 0; i < 256; ++i)
            for (int channel = 0; channel < 2; ++channel)
                a.setSample (channel, i, 0.3f * std::sin (0.05f * (float) (block * 256 + i) + (float) channel));
        b.makeCopyOf (a);
        juce::MidiBuffer midi;
        source.processBlock (a, midi);
        restored.processBlock (b, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 256; ++i)
                ASSERT_NEAR (a.getSample (channel, i), b.getSample (channel, i), 1.0e-4f);
    }
}

TEST (StateXml, UndecodableChunksAndForeignRootsChangeNothing)
{
    BrenvikWobbletonAudioProcessor processor;
    // The table is changed before the snapshot, so a load that reset it to defaults would also
    // show up as a difference.
    processor.programs_[2].values[0][3] = 0.5f;
    const auto before = processor.buildStateXml (false).toString();

    const char garbage[] = "definitely not a state chunk";
    // Bytes that do not decode leave lastStateXml_ null.
    processor.setStateInformation (garbage, (int) sizeof (garbage));
    EXPECT_EQ (processor.lastStateXml_, nullptr);

    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("someoneElsesPatch"), foreign);
    // A decodable document with a foreign root still sets lastStateXml_, yet must leave the table
    // unchanged.
    processor.setStateInformation (foreign.getData(), (int) foreign.getSize());
    EXPECT_NE (processor.lastStateXml_, nullptr);

    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (processor.buildStateXml (false).toString(), before);
    // Given a null document, applyStateXml returns 0 in both host and preset mode.
    EXPECT_EQ (processor.applyStateXml (nullptr, false), 0);
    EXPECT_EQ (processor.applyStateXml (nullptr, true), 0);
}

TEST (StateXml, HostStateReaderCaseRulesAndFallbacks)
{
    // Tags compare without regard to case; property names exactly; "id" values exactly.
    const auto document = parse ("<TAVLENPATCH><properties a=\"x\" b=\"\" c=\"\" activePreset=\"3\">"
                                 "<Preset preset=\"0\" activeChannel=\"1\"><Channel channel=\"0\" presetPath=\"A.twbnp\"/>"
                                 "<Channel channel=\"1\" presetPath=\"B.twbnp\"><Value property=\"level\" type=\"number\">0.25</Value>"
                                 "<Value property=\"RateFreq\" type=\"number\">0.9</Value></Channel></Preset>"
                                 "<Preset preset=\"1\" activeChannel=\"0\"/><Preset preset=\"2\" activeChannel=\"0\"/>"
                                 "<Preset preset=\"3\" activeChannel=\"1\"><Channel channel=\"0\" presetPath=\"C.twbnp\"/></Preset>"
                                 "</properties><X id=\"scale\" value=\"2\"/><Y id=\"VIEW\" value=\"1\"/></TAVLENPATCH>");

    BrenvikWobbletonAudioProcessor processor;
    // For a host-state document the reader answers 5. Properties attributes are found by position,
    // so the names a, b and c do not matter.
    EXPECT_EQ (processor.applyStateXml (document.get(), false), 5);

    // activePreset 3 names program 3, whose active set 1 has no Channel element. The load then
    // falls back to program 0, set A, overriding that Preset's activeChannel of 1.
    EXPECT_EQ (processor.programs_[0].activeChannel, 0) << "program 3's active set has no element: program 0, set A";
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.programs_[0].presetPath[1], "B.twbnp");
    EXPECT_FLOAT_EQ (processor.programs_[0].values[1][11], 0.25f);
    // Property names must match exactly, so RateFreq is ignored and the value keeps its default.
    EXPECT_FLOAT_EQ (processor.programs_[0].values[1][5], processor.getDefaultNormalisedValue (5)) << "RateFreq is not rateFreq";
    EXPECT_EQ (processor.programs_[3].presetPath[0], "C.twbnp");
    // VIEW is found by its id under any tag. The lowercase id "scale" does not match SCALE, so
    // guiScale_ stays 1.
    EXPECT_TRUE (processor.settingsVisible_) << "VIEW found under any tag";
    EXPECT_EQ (processor.guiScale_, 1.0f) << "\"scale\" is not \"SCALE\"";
}

TEST (StateXml, OutOfRangeNumbersAndSurplusElementsStayInsideTheTable)
{
    juce::String presets;
    // Fifteen Presets, each with three Channels, feed more programs and sets than the table holds.
    // Every activeChannel is out of range; program 4 gets 7 and all others get -3.
    for (int p = 0; p < 15; ++p)
        presets << "<Preset preset=\"" << p << "\" activeChannel=\"" << (p == 4 ? "7" : "-3") << "\">"
                << "<Channel channel=\"0\" presetPath=\"a\"/><Channel channel=\"1\" presetPath=\"b\"/><Channel channel=\"2\" presetPath=\"surplus\"/></Preset>";

    // 99, -1 and 12 lie outside programs 0 to 11. 4 is in range, but that program's active set is
    // 7. The test expects program 0 in each case.
    const char* activePresets[] { "99", "-1", "12", "4" };
    for (auto* activePreset : activePresets)
    {
        SCOPED_TRACE (activePreset);
        const auto document = parse ("<tavlenPatch><Properties a=\"\" b=\"\" c=\"\" d=\"" + juce::String (activePreset) + "\">"
                                     + presets + "</Properties></tavlenPatch>");
        BrenvikWobbletonAudioProcessor processor;
        EXPECT_EQ (processor.applyStateXml (document.get(), false), 5);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        for (auto& program : processor.programs_)
        {
            // Out-of-range sets become set A, surplus Channels and Presets are skipped, and the
            // first two paths of each program still load.
            EXPECT_EQ (program.activeChannel, 0);
            EXPECT_EQ (program.presetPath[0], "a");
            EXPECT_EQ (program.presetPath[1], "b");
        }
    }

    // The program chunk: an out-of-range active set counts as set A; a third set is skipped.
    BrenvikWobbletonAudioProcessor processor;
    const auto chunk = parse ("<tavlenPatch><Properties a=\"\" b=\"\" c=\"\" d=\"9\"><Channel channel=\"0\" presetPath=\"x\"/>"
                              "<Channel channel=\"1\" presetPath=\"y\"/><Channel channel=\"2\" presetPath=\"z\"/></Properties></tavlenPatch>");
    // For the chunk reader, a true return means the chunk was applied.
    EXPECT_TRUE (processor.applyPresetXmlToCurrentProgram (chunk.get()));
    EXPECT_EQ (processor.programs_[0].activeChannel, 0);
    EXPECT_EQ (processor.programs_[0].presetPath[0], "x");
    EXPECT_EQ (processor.programs_[0].presetPath[1], "y");
}

TEST (StateXml, PresetReaderAnswers)
{
    const auto id = BrenvikWobbletonAudioProcessor::productIdentifier();
    const auto level = "<Value property=\"level\" type=\"number\">0.50000</Value>";

    struct Case
    {
        const char* name;
        juce::String document;
        int expected;
        bool applied;
    };
    // The answers are: 1 for this product, 4 for a newer presetVersion (still applied), and 2 for
    // another product. The product id is compared case-sensitively. 0 is returned for a foreign
    // root or a missing Properties element, and only 1 and 4 change the level.
    const Case cases[] {
        { "this product", presetDocument (id, "1.0", level), 1, true },
        { "newer version", presetDocument (id, "1.1", level), 4, true },
        { "another product", presetDocument ("example.other.Product", "1.0", level), 2, false },
        { "product id differs in case", presetDocument (id.toUpperCase(), "1.0", level), 2, false },
        { "not this format", "<somethingElse><Properties/></somethingElse>", 0, false },
        { "no Properties", "<tavlenPatch><DeviceName/></tavlenPatch>", 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrenvikWobbletonAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        const auto document = parse (c.document);
        EXPECT_EQ (processor.applyStateXml (document.get(), true), c.expected);
        EXPECT_FLOAT_EQ (processor.level_->get(), c.applied ? 0.5f : 0.75291f);
        EXPECT_FLOAT_EQ (processor.getProgramValue (11), c.applied ? 0.5f : 0.75291f);
        // In every case, applied or not, the processor must end synced and unsuspended.
        EXPECT_TRUE (processor.parametersSynced_);
        EXPECT_FALSE (processor.isSuspended());
    }
}

TEST (StateXml, PresetLoadChangesOnlyWhatItNamesAndReadsByRecord)
{
    BrenvikWobbletonAudioProcessor processor;
    HostListener host;
    processor.addListener (&host);

    const auto document = parse (presetDocument (BrenvikWobbletonAudioProcessor::productIdentifier(), "1.0",
                                                 "<Value property=\"level\" type=\"number\">0.25</Value>"
                                                 "<Value property=\"rateFreq\" type=\"boolean\">0.5</Value>"
                                                 "<Value property=\"syncOn\" type=\"boolean\"> true </Value>"
                                                 "<Value property=\"stereo\" type=\"boolean\">TRUE</Value>"
                                                 "<Value property=\"linkOn\" type=\"boolean\">1</Value>"
                                                 "<Value property=\"rateFreqSync\" type=\"number\">9</Value>"
                                                 "<Value property=\"nonsense\" type=\"number\">1</Value>"));
    EXPECT_EQ (processor.applyStateXml (document.get(), true), 1);

    // Six notifications match the six known property names; "nonsense" is skipped without a
    // callback.
    EXPECT_EQ (host.parameterChanges, 6);
    EXPECT_FLOAT_EQ (processor.level_->get(), 0.25f);
    // The record decides how text is read. rateFreq is read as a number even though its type says
    // boolean.
    EXPECT_FLOAT_EQ (processor.rateFreq_->get(), 0.5f) << "the record decides, not the type attribute";
    // " true " is read as true, but "TRUE" and "1" are not.
    EXPECT_TRUE (processor.syncOn_->get());
    EXPECT_FALSE (processor.stereo_->get());
    EXPECT_FALSE (processor.linkOn_->get());
    EXPECT_EQ (processor.rateFreqSync_->getIndex(), 9);
    // depthAmount is not named in the preset, so it keeps its default.
    EXPECT_FLOAT_EQ (processor.depthAmount_->get(), 0.36598f);
    processor.removeListener (&host);
}

TEST (StateXml, ModifiedTestComparesOnlyNamedValues)
{
    BrenvikWobbletonAudioProcessor processor;
    const auto document = parse (presetDocument (BrenvikWobbletonAudioProcessor::productIdentifier(), "1.0",
                                                 "<Value property=\"level\" type=\"number\">0.40000</Value>"
                                                 "<Value property=\"onBypass\" type=\"boolean\">true</Value>"));
    // isPresetModified compares only the values the preset names, read the same way the loader
    // reads them.
    processor.applyStateXml (document.get(), true);
    EXPECT_FALSE (processor.isPresetModified (document.get()));

    processor.setParameterNotifyingHost (5, 0.1f); // not named by the preset
    EXPECT_FALSE (processor.isPresetModified (document.get()));

    processor.setParameterNotifyingHost (0, 0.7f); // a switch counts as 1 above 0.5
    // 0.7 is above 0.5, so the switch still counts as true and matches the preset's "true".
    EXPECT_FALSE (processor.isPresetModified (document.get()));

    // 0.40002 differs from the stored 0.40000 in the fifth decimal, which is enough to count as
    // modified.
    processor.setParameterNotifyingHost (11, 0.40002f);
    EXPECT_TRUE (processor.isPresetModified (document.get()));

    // A null document or a foreign root never reports as modified.
    EXPECT_FALSE (processor.isPresetModified (nullptr));
    EXPECT_FALSE (processor.isPresetModified (parse ("<other/>").get()));
}
