/*
 * Builds the three documents from the processor's stored program table, not from the live
 * parameters. Each document starts with buildRoot's root and DeviceName, then a Properties element
 * whose first three attributes are product id, device version and preset version. Value elements
 * list every parameter record in record order, named by their property attribute and typed boolean
 * when the record's maximum is 0. The readers find most attributes by position, so the order of
 * setAttribute calls here fixes what they read.
 */
#include "processor/StateXmlWriter.h"

#include "common/TavlenCommon.h"
#include "common/TavlenProduct.h"
#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "processor/StateXmlFormat.h"

juce::XmlElement StateXmlWriter::buildRoot() const
{
    juce::XmlElement xml (StateXmlFormat::root);
    // The root carries the format version; DeviceName carries the display name as text.
    xml.setAttribute ("version", StateXmlFormat::formatVersion);
    xml.createNewChildElement (StateXmlFormat::deviceName)->addTextElement (StateXmlFormat::displayName);
    return xml;
}

juce::XmlElement* StateXmlWriter::addProperties (juce::XmlElement& root) const
{
    auto* properties = root.createNewChildElement (StateXmlFormat::properties);
    // This order gives positions 0, 1 and 2: applyPreset checks 0 against the product and compares
    // 2 with 1.0.
    properties->setAttribute ("deviceProductID", BrenvikWobbletonAudioProcessor::productIdentifier());
    properties->setAttribute ("deviceVersion", Tavlen::Product::version);
    properties->setAttribute ("presetVersion", StateXmlFormat::formatVersion);
    return properties;
}

void StateXmlWriter::writeValueNode (juce::XmlElement& parent, const ParameterRecord& record, float value) const
{
    auto* node = parent.createNewChildElement (StateXmlFormat::value);
    // "property" comes first because findRecord reads attribute 0.
    node->setAttribute ("property", record.name);
    node->setAttribute ("type", record.maxValue == 0 ? "boolean" : "number");
    node->addTextElement (StateXmlFormat::valueToText (record, value));
}

void StateXmlWriter::writeValueNodes (juce::XmlElement& parent, int program, int set) const
{
    for (auto* record : processor_.parameterRecords_)
        writeValueNode (parent, *record, processor_.programs_[program].values[set][record->index]);
}

juce::XmlElement StateXmlWriter::buildPreset() const
{
    auto xml = buildRoot();
    auto* properties = addProperties (xml);
    const auto current = processor_.currentProgram_;
    // A preset holds only the active set of the current program.
    writeValueNodes (*properties, current, processor_.programs_[current].activeChannel);
    return xml;
}

juce::XmlElement StateXmlWriter::buildHostState() const
{
    auto xml = buildRoot();
    auto* properties = addProperties (xml);
    // Fourth attribute, position 3, which applyHostState reads as the active program.
    properties->setAttribute ("activePreset", processor_.currentProgram_);

    for (int p = 0; p < BrenvikWobbletonAudioProcessor::numPrograms; ++p)
    {
        const auto& program = processor_.programs_[p];
        auto* preset = properties->createNewChildElement (StateXmlFormat::preset);
        preset->setAttribute ("preset", p);
        // Position 1 of a Preset, read back as that program's active set.
        preset->setAttribute ("activeChannel", program.activeChannel);

        for (int set = 0; set < ProgramSlot::numChannels; ++set)
        {
            auto* channel = preset->createNewChildElement (StateXmlFormat::channel);
            channel->setAttribute ("channel", set);
            // Position 1 of a Channel, read back as the set's preset path.
            channel->setAttribute ("presetPath", program.presetPath[set]);
            writeValueNodes (*channel, p, set);
        }
    }

    // Both settings go into elements told apart by their id attribute, which is what
    // applyHostState searches for.
    auto* view = xml.createNewChildElement (Tavlen::Sections::MISCELLANEOUS);
    view->setAttribute (Tavlen::IDs::id, Tavlen::Sections::VIEW);
    view->setAttribute (Tavlen::IDs::value, processor_.settingsVisible_ ? 1 : 0);

    auto* scale = xml.createNewChildElement (Tavlen::Sections::MISCELLANEOUS);
    scale->setAttribute (Tavlen::IDs::id, Tavlen::Sections::SCALE);
    scale->setAttribute (Tavlen::IDs::value, (double) processor_.guiScale_);

    return xml;
}

juce::XmlElement StateXmlWriter::buildCurrentProgram() const
{
    auto xml = buildRoot();
    auto* properties = addProperties (xml);

    const auto current = processor_.currentProgram_;
    const auto& program = processor_.programs_[current];
    // Position 3 again, read by applyProgramChunk as the active set.
    properties->setAttribute ("activeChannel", program.activeChannel);

    for (int set = 0; set < ProgramSlot::numChannels; ++set)
    {
        auto* channel = properties->createNewChildElement (StateXmlFormat::channel);
        channel->setAttribute ("channel", set);
        channel->setAttribute ("presetPath", program.presetPath[set]);
        writeValueNodes (*channel, current, set);
    }

    return xml;
}
