/*
 * Builds host states whose programs, sets, values and preset paths all follow from a seed, so a
 * saved document shows which state it came from, and turns saves into comparable text.
 * distinctState fills a fresh processor's table directly, then saves it. comparable parses a saved
 * state and blanks the automated value in the playing set. valueTexts lists Value elements as
 * "name=text".
 */
#include "processor/ConcurrentHostSupport.h"

namespace HostThreads
{
juce::MemoryBlock distinctState (int seed, int currentProgram, int activeSet)
{
    Processor processor;
    for (int p = 0; p < Processor::numPrograms; ++p)
    {
        auto& program = processor.programs_[p];
        program.activeChannel = (p + seed) % 2;
        for (int set = 0; set < ProgramSlot::numChannels; ++set)
        {
            program.presetPath[set] = "/states/" + juce::String (seed) + "/program " + juce::String (p) + (set == 0 ? " A" : " B") + ".twbnp";
            for (int i = 0; i < Processor::numParameters; ++i)
            {
                const auto* record = processor.parameterRecords_[i];
                // k mixes seed, program, set and index so neighbouring values differ: seed 1, p 2,
                // set 1, i 0 gives k = 48, so 0.53 when continuous, 10/18 when discrete, 0 for a
                // toggle.
                const int k = seed * 31 + p * 7 + set * 3 + i;
                program.values[set][i] = record->maxValue == 0 ? (float) (k % 2)
                                       : record->isDiscrete ? (float) (k % 19) / (18.0f + 0.000001f)
                                                            : (float) (k % 89 + 5) / 100.0f;
            }
        }
    }
    // Set after the loop so the requested set overrides the (p + seed) % 2 pattern for the current
    // program.
    processor.programs_[currentProgram].activeChannel = activeSet;
    processor.currentProgram_ = currentProgram;
    processor.guiScale_ = 1.0f + 0.25f * (float) seed;
    processor.settingsVisible_ = seed % 2 == 1;

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

juce::String comparable (const juce::MemoryBlock& state, const juce::String& automatedName)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml == nullptr)
        return "(not a state)";

    if (auto* properties = xml->getChildByName ("Properties"))
    {
        const auto current = properties->getIntAttribute ("activePreset");
        // Programs are found by position; a missing program or set leaves the document unblanked.
        if (auto* program = properties->getChildElement (current))
            if (auto* set = program->getChildElement (program->getIntAttribute ("activeChannel")))
                for (auto* value : set->getChildIterator())
                    if (value->getStringAttribute ("property") == automatedName)
                        value->deleteAllTextElements();
    }

    // One line of text, so two states compare by plain string equality.
    return xml->toString (juce::XmlElement::TextFormat().singleLine());
}

juce::StringArray valueTexts (const juce::XmlElement& parent)
{
    juce::StringArray texts;
    for (auto* value : parent.getChildWithTagNameIterator ("Value"))
        texts.add (value->getStringAttribute ("property") + "=" + value->getAllSubText());
    return texts;
}
} // namespace HostThreads
