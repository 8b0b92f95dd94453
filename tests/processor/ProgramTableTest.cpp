// The table of 12 programs with their A and B sets.
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include "common/TavlenProduct.h"
#include "helpers/PresetFolderLock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// Counts what the host hears of parameter changes.
struct HostListener : juce::AudioProcessorListener
{
    // Counts audioProcessorParameterChanged calls, one per parameter a program switch rewrites.
    int parameterChanges = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }
    // Other change notices are ignored; only parameter changes are counted.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

TEST (ProgramTable, StartsWithTwelveIdenticalFactoryPrograms)
{
    BrenvikWobbletonAudioProcessor processor;
    static_assert (BrenvikWobbletonAudioProcessor::numPrograms == 12);
    // The host sees no programs, although getProgramName and setCurrentProgram still work over all
    // twelve.
    EXPECT_EQ (processor.getNumPrograms(), 0) << "hosts are shown no programs; the table is the editor's own";
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    for (int p = 0; p < 12; ++p)
    {
        const auto& program = processor.programs_[p];
        EXPECT_EQ (program.activeChannel, 0);
        EXPECT_EQ (processor.getProgramName (p), "Old Timer");
        for (int channel = 0; channel < 2; ++channel)
        {
            // Both sets of every program start as the same factory preset file, and each value
            // equals the parameter default.
            EXPECT_EQ (program.presetPath[channel], "Old Timer.twbnp");
            for (int i = 0; i < 14; ++i)
                EXPECT_EQ (program.values[channel][i], processor.getDefaultNormalisedValue (i));
        }
    }

    // The parameter objects were set quietly from program 0's set A.
    for (int i = 0; i < 14; ++i)
        EXPECT_NEAR (processor.getParameters()[i]->getValue(), processor.programs_[0].values[0][i], 1.0e-5f);
    // Setting the parameters quietly leaves parametersChanged_ false, so no change is waiting for
    // the effect.
    EXPECT_FALSE (processor.parametersChanged_);
}

TEST (ProgramTable, SwitchingProgramsRewritesEveryParameterAndNotifiesTheHost)
{
    BrenvikWobbletonAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    HostListener host;
    processor.addListener (&host);

    // Program 3 is given set B as its active set, with level 0.25 and syncOn on, so the switch
    // must take its values from set B.
    processor.programs_[3].activeChannel = 1;
    processor.programs_[3].values[1][11] = 0.25f;
    processor.programs_[3].values[1][13] = 1.0f;

    processor.setCurrentProgram (3);

    EXPECT_EQ (processor.getCurrentProgram(), 3);
    // All 14 parameters are reported to the host, not only the two that differ from program 0.
    EXPECT_EQ (host.parameterChanges, 14);
    EXPECT_FLOAT_EQ (processor.level_->get(), 0.25f);
    EXPECT_TRUE (processor.syncOn_->get());
    // After preparation the effect already holds the new level without any processed block.
    EXPECT_FLOAT_EQ (processor.autoVibrato_.getParameter (11), 0.25f);
    EXPECT_TRUE (processor.parametersSynced_);
    EXPECT_FALSE (processor.isSuspended());
    EXPECT_TRUE (processor.parametersChanged_);
    EXPECT_TRUE (processor.programChanged_);
    EXPECT_TRUE (processor.presetStateChanged_);

    processor.removeListener (&host);
}

TEST (ProgramTable, SameProgramStillRewritesAndOutOfRangeIsIgnored)
{
    BrenvikWobbletonAudioProcessor processor;
    HostListener host;
    processor.addListener (&host);

    // 12 and -1 fall outside the twelve programs: no host notice, no program change, no flag.
    processor.setCurrentProgram (12);
    processor.setCurrentProgram (-1);
    EXPECT_EQ (host.parameterChanges, 0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_FALSE (processor.programChanged_);

    // Choosing the current program again still rewrites and reports all 14 parameters.
    processor.setCurrentProgram (0);
    EXPECT_EQ (host.parameterChanges, 14);
    EXPECT_TRUE (processor.programChanged_);
    // Before the first preparation the effect stays unsynchronised.
    EXPECT_FALSE (processor.parametersSynced_);

    processor.removeListener (&host);
}

TEST (ProgramTable, CopyingASetCopiesOnlyItsValues)
{
    BrenvikWobbletonAudioProcessor processor;
    HostListener host;
    processor.addListener (&host);

    auto& program = processor.programs_[0];
    program.values[0][2] = 0.9f;
    program.presetPath[1] = "Other.twbnp";

    // Copies set A's values into set B of the current program; preset paths and the active set
    // stay as they were.
    processor.copyChannelValues (0, 1);

    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (program.values[1][i], program.values[0][i]);
    EXPECT_EQ (program.presetPath[0], "Old Timer.twbnp");
    EXPECT_EQ (program.presetPath[1], "Other.twbnp");
    EXPECT_EQ (program.activeChannel, 0);
    // Set A stays active and is unchanged, so the host hears nothing.
    EXPECT_EQ (host.parameterChanges, 0);
    // The 0.9 written straight into the table never reached the parameter, and the copy does not
    // push it there either.
    EXPECT_EQ (processor.rateSensitivity_->get(), 0.0f);

    processor.removeListener (&host);
}

// A preset written from a snapshot of the set that plays names that set, unless the set was
// replaced (a load, a program or set switch, a preset load) while the file was written: then no
// set takes the name, and every preset path stays as the table had it.
TEST (ProgramTable, ASavedPresetNamesTheSetItWasTakenFromOrNone)
{
    struct Case
    {
        const char* meanwhile;
        std::function<void (BrenvikWobbletonAudioProcessor&)> happen;
        bool named;
    };
    // A preset built from a fresh processor, used by the preset-load case.
    const juce::XmlElement preset = BrenvikWobbletonAudioProcessor().buildStateXml (true);
    const Case cases[] {
        { "nothing", [] (BrenvikWobbletonAudioProcessor&) {}, true },
        { "automation", [] (BrenvikWobbletonAudioProcessor& p) { p.level_->setValueNotifyingHost (0.2f); }, true },
        { "a program switch", [] (BrenvikWobbletonAudioProcessor& p) { p.setCurrentProgram (5); }, false },
        { "an A/B switch", [] (BrenvikWobbletonAudioProcessor& p) { p.selectActiveSet (1); }, false },
        { "a preset load", [&] (BrenvikWobbletonAudioProcessor& p) { p.loadPreset (&preset, "/elsewhere/Loaded.twbnp"); }, false },
        { "a state load", [] (BrenvikWobbletonAudioProcessor& p) {
              juce::MemoryBlock state;
              BrenvikWobbletonAudioProcessor().getStateInformation (state);
              p.setStateInformation (state.getData(), (int) state.getSize());
          }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.meanwhile);
        BrenvikWobbletonAudioProcessor processor;
        // The snapshot is taken before the event, so the event happens while the "file" would be
        // written.
        const auto snapshot = processor.takePresetSnapshot();
        c.happen (processor);

        const auto activeBefore = processor.getActivePresetPath();

        // setPresetPathOfSnapshot reports whether any set took the name; the active path must
        // match that answer.
        EXPECT_EQ (processor.setPresetPathOfSnapshot (snapshot, "Saved.twbnp"), c.named);
        EXPECT_EQ (processor.getActivePresetPath(), c.named ? juce::String ("Saved.twbnp") : activeBefore);

        int namedSets = 0;
        // All 12 programs times 2 sets are counted, so a name landing in the wrong set would still
        // be caught.
        for (const auto& program : processor.programs_)
            for (const auto& path : program.presetPath)
                namedSets += path == "Saved.twbnp" ? 1 : 0;
        EXPECT_EQ (namedSets, c.named ? 1 : 0);
    }
}

// The name is the active set's file name without its folder or extension; set B's path is ignored
// while set A is active.
TEST (ProgramTable, ProgramNamesComeFromTheActivePresetFile)
{
    BrenvikWobbletonAudioProcessor processor;
    auto& program = processor.programs_[5];

    program.presetPath[1] = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Elsewhere/Wide Wobble.twbnp").getFullPathName();
    EXPECT_EQ (processor.getProgramName (5), "Old Timer");
    program.activeChannel = 1;
    EXPECT_EQ (processor.getProgramName (5), "Wide Wobble");

    program.presetPath[1] = "Sub/Gentle.twbnp";
    EXPECT_EQ (processor.getProgramName (5), "Gentle");

    EXPECT_EQ (processor.getProgramName (12), "");
    EXPECT_EQ (processor.getProgramName (-1), "");
}

namespace
{
juce::File presetFile (const juce::String& name)
{
    // The preset file lives in the product's preset folder under the given name with the .twbnp
    // extension.
    return Tavlen::Product::productPresetFolder (false).getChildFile (name + ".twbnp");
}

void writePreset (const juce::String& name, const juce::String& values)
{
    const auto file = presetFile (name);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The root element and this product's identifier mark the file as a preset of this format,
    // with values given as Value elements inside Properties.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tavlenPatch version=\"1.0\"><Properties deviceProductID=\""
                                       + BrenvikWobbletonAudioProcessor::productIdentifier()
                                       + "\" deviceVersion=\"1.0.0\" presetVersion=\"1.0\">" + values + "</Properties></tavlenPatch>\r\n"));
}

// Two sines, one per channel, written over the buffer, which starts at sample start of the signal.
void writeTwoSines (juce::AudioBuffer<float>& buffer, int start = 0)
{
    // Channel 1 runs at twice channel 0's rate (0.04 against 0.02 radians per sample), and start
    // keeps the phase continuous across blocks.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, 0.4f * std::sin (0.02f * (float) (start + i) * (1.0f + (float) channel)));
}

// 4096 samples in eight blocks of 512; each block is a view onto output's channels at offset
// start, so processing writes straight into output.
juce::AudioBuffer<float> renderSome (BrenvikWobbletonAudioProcessor& processor)
{
    juce::AudioBuffer<float> output (2, 4096);
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, 512);
        writeTwoSines (block, start);
        processor.processBlock (block, midi);
    }
    return output;
}
} // namespace

TEST (ProgramTable, DefaultPresetFillsSetAOfEveryProgramAndSetBWithInit)
{
    // The lock is held for the whole test, so it is the only user of the shared preset folder.
    PresetFolderLock folderLock;
    ASSERT_TRUE (folderLock.enter());
    writePreset ("Studio Default", "<Value property=\"level\" type=\"number\">0.40000</Value>"
                                   "<Value property=\"onBypass\" type=\"boolean\">false</Value>"
                                   "<Value property=\"rateFreqSync\" type=\"number\">9</Value>");

    BrenvikWobbletonAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // Program 4 is made current with set B active, and the flags are cleared, to show that the
    // load resets both and sets the flags again.
    processor.programs_[4].activeChannel = 1;
    processor.programs_[4].values[0][2] = 0.9f; // not named by the file: kept
    processor.setCurrentProgram (4);
    processor.parametersChanged_ = processor.programChanged_ = processor.presetStateChanged_ = false;

    processor.loadDefaultPreset ("Studio Default");

    // The load returns to program 0.
    EXPECT_EQ (processor.currentProgram_, 0);
    for (int p = 0; p < 12; ++p)
    {
        const auto& program = processor.programs_[p];
        EXPECT_EQ (program.activeChannel, 0) << p;
        EXPECT_EQ (program.presetPath[0], "Studio Default.twbnp") << p;
        EXPECT_EQ (program.presetPath[1], "Init.twbnp") << p;
        EXPECT_FLOAT_EQ (program.values[0][11], 0.4f);
        EXPECT_EQ (program.values[0][0], 0.0f);
        // Index 9 is stored as 9 / 18.000001, just below 9/18, like the default division in the
        // core test, and still rounds to index 9.
        EXPECT_FLOAT_EQ (program.values[0][6], 9.0f / 18.000001f);
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ (program.values[1][i], processor.getDefaultNormalisedValue (i)) << p << " " << i;
    }
    // Values the file does not name keep what set A already held.
    EXPECT_EQ (processor.programs_[4].values[0][2], 0.9f);
    EXPECT_EQ (processor.getProgramName (0), "Studio Default");

    // The parameters and the effect follow program 0's set A: it sounds as a fresh instance set so.
    EXPECT_FLOAT_EQ (processor.level_->get(), 0.4f);
    EXPECT_EQ (processor.rateFreqSync_->getIndex(), 9);
    EXPECT_TRUE (processor.parametersChanged_ && processor.programChanged_ && processor.presetStateChanged_);
    EXPECT_FALSE (processor.isSuspended());

    BrenvikWobbletonAudioProcessor fresh;
    // A fresh instance with program 0's set A sent through the normal parameter path must render
    // exactly the same samples.
    for (int i = 0; i < 14; ++i)
        fresh.setParameterNotifyingHost (i, processor.programs_[0].values[0][i]);
    fresh.prepareToPlay (48000.0, 512);
    const auto expected = renderSome (fresh);
    const auto actual = renderSome (processor);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i)) << channel << " " << i;

    // The file is removed so later tests in the shared folder do not find it.
    presetFile ("Studio Default").deleteFile();
}

// Without the file the table gets its factory values, and the effect plays them: the level a
// host had set before is gone from the sound too, not only from the parameter.
TEST (ProgramTable, AMissingDefaultPresetLeavesTheEffectPlayingTheFactoryValues)
{
    BrenvikWobbletonAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.level_->setValueNotifyingHost (0.1f);
    processor.depthAmount_->setValueNotifyingHost (0.9f);
    processor.parametersChanged_ = processor.programChanged_ = processor.presetStateChanged_ = false;

    // No file of that name exists, so the table takes factory values, and the host's earlier level
    // and depth are dropped.
    processor.loadDefaultPreset ("Nowhere");

    EXPECT_FLOAT_EQ (processor.level_->get(), 0.75291f);
    EXPECT_TRUE (processor.parametersChanged_ && processor.programChanged_ && processor.presetStateChanged_);
    EXPECT_FALSE (processor.isSuspended());

    const auto output = renderSome (processor);
    juce::AudioBuffer<float> input (2, output.getNumSamples());
    writeTwoSines (input);
    // Level 0.75291 is a gain of 1.506; the 0.1 set before would be 0.2.
    const auto half = output.getNumSamples() / 2;
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR (output.getRMSLevel (channel, half, half) / input.getRMSLevel (channel, half, half), 2.0 * 0.75291, 0.02) << channel;

    // A fresh default instance must produce the same samples exactly, so nothing of 0.1 or 0.9
    // remains in the effect.
    BrenvikWobbletonAudioProcessor fresh;
    fresh.prepareToPlay (48000.0, 512);
    const auto expected = renderSome (fresh);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), expected.getSample (channel, i)) << channel << " " << i;
}

TEST (ProgramTable, DefaultPresetThatIsMissingOrNotAPresetOfThisFormat)
{
    PresetFolderLock folderLock;
    ASSERT_TRUE (folderLock.enter());
    // Missing: the factory contents.
    BrenvikWobbletonAudioProcessor processor;
    processor.programs_[3].values[1][11] = 0.1f;
    processor.programs_[3].presetPath[0] = "Other.twbnp";
    // A missing file resets the whole table: set B's value and set A's path go back to factory
    // values too.
    processor.loadDefaultPreset ("Nowhere");
    EXPECT_EQ (processor.programs_[3].values[1][11], processor.getDefaultNormalisedValue (11));
    EXPECT_EQ (processor.programs_[3].presetPath[0], "Old Timer.twbnp");

    // Not of this format: set A is left alone, set B becomes Init.
    ASSERT_TRUE (presetFile ("Foreign").getParentDirectory().createDirectory());
    // A root element other than tavlenPatch means the file is not a preset of this format.
    ASSERT_TRUE (presetFile ("Foreign").replaceWithText ("<someoneElsesPatch><Value property=\"level\">0.1</Value></someoneElsesPatch>"));
    processor.programs_[2].values[0][11] = 0.3f;
    processor.programs_[2].values[1][11] = 0.2f;
    // Set A keeps both its value and its path, and set B becomes the defaults with the Init path.
    processor.loadDefaultPreset ("Foreign");
    EXPECT_EQ (processor.programs_[2].values[0][11], 0.3f);
    EXPECT_EQ (processor.programs_[2].presetPath[0], "Old Timer.twbnp");
    EXPECT_EQ (processor.programs_[2].values[1][11], processor.getDefaultNormalisedValue (11));
    EXPECT_EQ (processor.programs_[2].presetPath[1], "Init.twbnp");
    presetFile ("Foreign").deleteFile();
}
