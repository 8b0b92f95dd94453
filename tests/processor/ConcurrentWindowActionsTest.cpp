// The window's own actions against a host loading states on another thread: the copy arrow, a
// preset chosen in the selector and a preset saved from the menu each read and write the program
// table in one step, so a load can come before or after one, never between its parts. Checked on
// the states a worker thread saves meanwhile, as a host would keep them.
#include "processor/ConcurrentHostSupport.h"
#include "ui/presets/PresetTestSupport.h"
#include "ui/toolbar/TavlenPage.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace HostThreads;

// Two states whose current program is the same and whose active sets differ (A in the first, B in
// the second), every value and preset path their own.
const juce::MemoryBlock& state (int which)
{
    static const juce::MemoryBlock states[] { distinctState (21, 3, 0), distinctState (22, 3, 1) };
    return states[which];
}

std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& saved)
{
    return juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
}

// A saved state's sets that are named after a preset file hold that file's values: what is wrong
// when not. valuesOfPreset gives a preset path's values, or nullptr when it names no file of the
// test's.
template <typename ValuesOfPreset>
juce::String namedSetsHoldTheirPresets (const juce::MemoryBlock& saved, ValuesOfPreset&& valuesOfPreset)
{
    const auto document = documentOf (saved);
    auto* properties = document != nullptr ? document->getChildByName ("Properties") : nullptr;
    if (properties == nullptr)
        return "not a state";

    for (auto* program : properties->getChildWithTagNameIterator ("Preset"))
        for (auto* set : program->getChildWithTagNameIterator ("Channel"))
        {
            const auto presetPath = set->getStringAttribute ("presetPath");
            if (const juce::StringArray* values = valuesOfPreset (presetPath); values != nullptr && valueTexts (*set) != *values)
                return "a set named " + presetPath + " holds other values than the file";
        }
    return {};
}

class ConcurrentWindowActions : public PresetTest::PresetFolderTest
{
protected:
    void SetUp() override
    {
        PresetTest::PresetFolderTest::SetUp();
        if (IsSkipped())
            return;
        processor.removeListener (&host);   // its record of changes is not made for several threads
        processor.setStateInformation (state (0).getData(), (int) state (0).getSize());
    }

    // Runs `action` on this thread again and again while a host thread loads the two states in
    // turn and a worker thread saves, handing each save to `check`; then the last state as well.
    template <typename Action, typename Check>
    void runAgainstHostLoads (Action&& action, Check&& check)
    {
        RepeatingThread loader ([this] (int round) {
            const auto& loaded = state (round % 2);
            processor.setStateInformation (loaded.getData(), (int) loaded.getSize());
        });
        HostSavingThread saver (processor, check);

        const auto end = Clock::now() + runLength();
        while (Clock::now() < end || actions < 50)
            action (actions++);

        loader.stop();
        saver.stop();

        juce::MemoryBlock last;
        processor.getStateInformation (last);
        const auto lastProblem = check (last);

        EXPECT_GT (loader.rounds(), 0);
        EXPECT_GT (saver.saves(), 0);
        EXPECT_EQ (saver.badSaves.load(), 0) << "of " << saver.saves() << " saves during " << actions
                                             << " actions; the first: " << saver.firstBadSave;
        EXPECT_TRUE (lastProblem.isEmpty()) << lastProblem;
    }

    int actions = 0;
};
} // namespace

// The copy arrow copies the set that plays into the other set, whichever set a load has just made
// the active one: the set that plays keeps the values the load gave it.
TEST_F (ConcurrentWindowActions, TheCopyArrowNeverCopiesIntoTheSetThatPlays)
{
    // What each state's set that plays holds, told apart by the state's own preset paths.
    std::map<juce::String, juce::StringArray> playingSetOfState;
    for (int which = 0; which < 2; ++which)
    {
        const auto document = documentOf (state (which));
        auto* program = document->getChildByName ("Properties")->getChildElement (3);
        auto* playing = program->getChildElement (program->getIntAttribute ("activeChannel"));
        playingSetOfState[program->getChildElement (0)->getStringAttribute ("presetPath")] = valueTexts (*playing);
    }

    runAgainstHostLoads ([this] (int) { Tavlen::Page<Processor>::copyActiveSet (processor); },
                         [&] (const juce::MemoryBlock& saved) -> juce::String {
                             const auto document = documentOf (saved);
                             auto* properties = document != nullptr ? document->getChildByName ("Properties") : nullptr;
                             auto* program = properties != nullptr ? properties->getChildElement (properties->getIntAttribute ("activePreset")) : nullptr;
                             if (program == nullptr)
                                 return "not a state";

                             const auto loaded = playingSetOfState.find (program->getChildElement (0)->getStringAttribute ("presetPath"));
                             if (loaded == playingSetOfState.end())
                                 return "a save of neither state";
                             auto* playing = program->getChildElement (program->getIntAttribute ("activeChannel"));
                             return valueTexts (*playing) == loaded->second ? juce::String()
                                                                            : "the set that plays was overwritten by the other";
                         });
}

// A preset chosen in the selector loads into the set that plays and names it, in one step: every
// set named after a preset file holds that file's values, never the values a load put there.
TEST_F (ConcurrentWindowActions, APresetChosenInTheSelectorNamesOnlyTheSetItWasLoadedInto)
{
    std::map<juce::String, juce::StringArray> presetValues;
    for (int n = 0; n < 2; ++n)
    {
        Processor source;
        for (int i = 0; i < Processor::numParameters; ++i)
            source.programs_[0].values[0][i] = source.parameterRecords_[i]->maxValue == 0 ? (float) ((i + n) % 2) : 0.11f + 0.37f * (float) n + 0.01f * (float) i;
        const auto file = preset ("Chosen " + juce::String (n) + ".twbnp");
        const auto document = source.buildStateXml (true);
        PresetTest::writeDocument (file, document);
        presetValues[file.getFullPathName()] = valueTexts (*document.getChildByName ("Properties"));
    }

    PresetTest::Outside outside;
    PresetTest::Editor editor (processor, outside, {});

    const auto valuesOfPreset = [&] (const juce::String& presetPath) -> const juce::StringArray* {
        const auto preset = presetValues.find (presetPath);
        return preset != presetValues.end() ? &preset->second : nullptr;
    };
    runAgainstHostLoads ([&] (int action) { editor.list().loadPresetAt (action % 2); },
                         [&] (const juce::MemoryBlock& saved) { return namedSetsHoldTheirPresets (saved, valuesOfPreset); });

    EXPECT_TRUE (outside.boxes.empty());
}

// A preset saved from the menu names the set it was written from, or no set when a load has
// replaced that set meanwhile: every set named after a saved file holds that file's values.
TEST_F (ConcurrentWindowActions, APresetSavedFromTheMenuNamesOnlyTheSetItWasWrittenFrom)
{
    PresetTest::Outside outside;
    PresetTest::Editor editor (processor, outside, {});

    // Read by the saving thread only: the file of each name is written once, before any set can
    // be named after it.
    std::map<juce::String, juce::StringArray> savedFiles;
    const auto valuesOfSavedFile = [&] (const juce::String& presetPath) -> const juce::StringArray* {
        if (! presetPath.startsWith ("Saved "))
            return nullptr;
        auto known = savedFiles.find (presetPath);
        if (known == savedFiles.end())
        {
            const auto document = juce::parseXML (preset (presetPath));
            auto* properties = document != nullptr ? document->getChildByName ("Properties") : nullptr;
            known = savedFiles.emplace (presetPath, properties != nullptr ? valueTexts (*properties) : juce::StringArray()).first;
        }
        return &known->second;
    };

    runAgainstHostLoads ([&] (int action) { editor.menu().savePresetTo ("Saved " + juce::String (action) + ".twbnp"); },
                         [&] (const juce::MemoryBlock& saved) { return namedSetsHoldTheirPresets (saved, valuesOfSavedFile); });

    EXPECT_TRUE (outside.boxes.empty());
}
