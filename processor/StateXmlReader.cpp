/*
 * Reads the processor's XML documents into its program table: host state into every program, a
 * current-program chunk into the current program, and a preset either into the live parameters or
 * into set A of every program. Each Value element is matched to a parameter record by its first
 * attribute, the name, compared exactly, and elements naming no record are skipped. Attributes are
 * read at the positions the writer gives them. applyHostState and applyProgramChunk write the
 * table and then call setCurrentProgram, while applyPreset goes through rewriteParameter inside
 * one runBulkRewrite.
 */
#include "processor/StateXmlReader.h"

#include "common/TavlenCommon.h"
#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "processor/StateXmlFormat.h"

#include <cmath>

using Processor = BrenvikWobbletonAudioProcessor;

// Linear search over the records in their order, so with duplicate names the first record wins;
// attribute 0 is "property" in the writer's order.
const ParameterRecord* StateXmlReader::findRecord (const Processor& processor, const juce::XmlElement& valueNode)
{
    const auto& name = valueNode.getAttributeValue (0);
    for (auto* record : processor.parameterRecords_)
        if (record->name == name)
            return record;
    return nullptr;
}

// Writes straight into the stored values of one program and set without touching the parameters;
// values the document does not name keep what they held.
void StateXmlReader::applyValueNodes (const juce::XmlElement* first, int program, int set)
{
    for (auto* node = first; node != nullptr; node = node->getNextElement())
        if (auto* record = findRecord (processor_, *node))
            processor_.programs_[program].values[set][record->index] = StateXmlFormat::textToValue (*node, *record);
}

// Each named value goes through rewriteParameter; applyPreset runs this inside runBulkRewrite.
void StateXmlReader::applyValueNodesToParameters (const juce::XmlElement* first)
{
    for (auto* node = first; node != nullptr; node = node->getNextElement())
        if (auto* record = findRecord (processor_, *node))
            processor_.rewriteParameter (record->index, StateXmlFormat::textToValue (*node, *record));
}

int StateXmlReader::applyPreset (const juce::XmlElement* xml)
{
    auto* properties = xml != nullptr && xml->hasTagName (StateXmlFormat::root) ? xml->getChildByName (StateXmlFormat::properties)
                                                                               : nullptr;
    // A null document, another root tag or a root without Properties leaves everything as it was.
    if (properties == nullptr)
        return presetNotOfThisFormat;
    // Attribute 0 of Properties is the product id the writer puts first; a mismatch also changes
    // nothing.
    if (properties->getAttributeValue (0) != Processor::productIdentifier())
        return presetOfAnotherProduct;

    processor_.runBulkRewrite ([this, properties] { applyValueNodesToParameters (properties->getFirstChildElement()); });

    // Position 2 is presetVersion, checked only after the values are applied, so a newer preset is
    // still loaded: "1.0" gives presetLoaded, "1.1" gives presetFromNewerVersion.
    return StateXmlFormat::readNumber (properties->getAttributeValue (2)) > 1.0 ? presetFromNewerVersion : presetLoaded;
}

int StateXmlReader::applyHostState (const juce::XmlElement* xml)
{
    if (xml == nullptr)
        return 0;
    // A document of another format is answered as read but changes nothing.
    if (! xml->hasTagName (StateXmlFormat::root))
        return hostStateRead;

    // These stay 0 and 0 unless some set matches both the document's active program and that
    // program's active channel.
    int currentProgram = 0;
    int currentSet = 0;

    for (auto* properties : xml->getChildIterator())
    {
        if (! properties->hasTagName (StateXmlFormat::properties))
            continue;

        // Attribute 3 is activePreset in the writer's order.
        const auto activePreset = properties->getAttributeValue (3).getIntValue();
        int p = 0;

        // Only as many programs and sets as the table holds; surplus elements are skipped.
        for (auto* preset = properties->getFirstChildElement(); preset != nullptr && p < Processor::numPrograms;
             preset = preset->getNextElement(), ++p)
        {
            auto& program = processor_.programs_[p];
            // The raw number is compared below while the table gets it clamped: an activeChannel
            // of 7 is stored as 0 but matches no set, so the current pair keeps its default.
            const auto activeChannel = preset->getAttributeValue (1).getIntValue();
            program.activeChannel = StateXmlFormat::indexOrZero (preset->getAttributeValue (1), ProgramSlot::numChannels);

            int set = 0;
            for (auto* channel = preset->getFirstChildElement(); channel != nullptr && set < ProgramSlot::numChannels;
                 channel = channel->getNextElement(), ++set)
            {
                // Attribute 1 of a Channel is its presetPath.
                program.presetPath[set] = channel->getAttributeValue (1);

                // Example: activePreset 3 with preset 3's activeChannel 1 makes program 3, set 1
                // current.
                if (activePreset == p && activeChannel == set)
                {
                    currentProgram = p;
                    currentSet = set;
                }

                applyValueNodes (channel->getFirstChildElement(), p, set);
            }
        }
    }

    // The settings-strip flag and the window scale are found among the root's children by their id
    // attribute; when absent they keep their present values.
    if (auto* view = xml->getChildByAttribute (Tavlen::IDs::id, Tavlen::Sections::VIEW))
        processor_.settingsVisible_ = view->getBoolAttribute (Tavlen::IDs::value);

    if (auto* scale = xml->getChildByAttribute (Tavlen::IDs::id, Tavlen::Sections::SCALE))
        processor_.guiScale_ = (float) StateXmlFormat::readNumber (scale->getStringAttribute (Tavlen::IDs::value));

    // The chosen set becomes the current program's active set before setCurrentProgram is called;
    // the program is within the table because p never reaches numPrograms.
    processor_.currentProgram_ = currentProgram;
    processor_.programs_[currentProgram].activeChannel = currentSet;

    processor_.setCurrentProgram (currentProgram);
    return hostStateRead;
}

bool StateXmlReader::applyProgramChunk (const juce::XmlElement* xml)
{
    if (xml == nullptr || ! xml->hasTagName (StateXmlFormat::root))
        return false;

    // Everything goes into the current program; no other program is touched.
    const auto current = processor_.currentProgram_;
    auto& program = processor_.programs_[current];
    // Declared outside the loop, so a second Properties element continues after the sets the first
    // one filled, and together they fill at most numChannels sets.
    int set = 0;

    for (auto* properties : xml->getChildIterator())
    {
        if (! properties->hasTagName (StateXmlFormat::properties))
            continue;

        // Position 3 here is the chunk's activeChannel, clamped to a valid set.
        program.activeChannel = StateXmlFormat::indexOrZero (properties->getAttributeValue (3), ProgramSlot::numChannels);

        for (auto* channel = properties->getFirstChildElement(); channel != nullptr && set < ProgramSlot::numChannels;
             channel = channel->getNextElement(), ++set)
        {
            program.presetPath[set] = channel->getAttributeValue (1);
            applyValueNodes (channel->getFirstChildElement(), current, set);
        }
    }

    processor_.setCurrentProgram (current);
    return true;
}

bool StateXmlReader::applyPresetToEverySetA (const juce::XmlElement& xml, const juce::String& presetPath)
{
    if (! xml.hasTagName (StateXmlFormat::root))
        return false;

    // Without Properties each program is still switched to set 0 with the new path, but no values
    // change.
    auto* properties = xml.getChildByName (StateXmlFormat::properties);
    for (int p = 0; p < Processor::numPrograms; ++p)
    {
        auto& program = processor_.programs_[p];
        program.activeChannel = 0;
        program.presetPath[0] = presetPath;
        if (properties != nullptr)
            applyValueNodes (properties->getFirstChildElement(), p, 0);
    }
    return true;
}

bool StateXmlReader::isPresetModified (const Processor& processor, const juce::XmlElement* xml)
{
    if (xml == nullptr || ! xml->hasTagName (StateXmlFormat::root))
        return false;

    const auto& program = processor.programs_[processor.currentProgram_];
    // Values of the active set of the current program.
    const auto* values = program.values[program.activeChannel];

    for (auto* properties : xml->getChildIterator())
    {
        if (! properties->hasTagName (StateXmlFormat::properties))
            continue;

        for (auto* node : properties->getChildIterator())
        {
            const auto* record = findRecord (processor, *node);
            if (record == nullptr)
                continue;

            // Switches compare as 0 or 1; differences below 0.00001 count as equal.
            const auto current = StateXmlFormat::heardValue (*record, values[record->index]);
            if (std::abs (current - StateXmlFormat::textToValue (*node, *record)) >= 0.00001f)
                return true;
        }
    }

    return false;
}

void StateXmlReader::findParameterValue (const Processor& processor, const juce::XmlElement* node, int& maxValue, float& value)
{
    // With a null node, or one naming no record, maxValue and value keep what the caller put in
    // them.
    if (node == nullptr)
        return;

    if (auto* record = findRecord (processor, *node))
    {
        const auto& program = processor.programs_[processor.currentProgram_];
        maxValue = record->maxValue;
        value = program.values[program.activeChannel][record->index];
    }
}
