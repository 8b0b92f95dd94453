// The table of 12 programs with their A and B sets.
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include "common/TavlenProduct.h"

#include <gtest/gtest.h>

namespace
{
// Counts what the host hears of parameter changes.
struct HostListener : juce::AudioProcessorListener
{
    int parameterChanges = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

TEST (ProgramTable, StartsWithTwelveIdenticalFactoryPrograms)
{
    BrenvikWobbletonAudioProcessor processor;
    static_assert (BrenvikWobbletonAudioProcessor::numPrograms == 12);
    EXPECT_EQ (processor.getNumPrograms(), 0) << "hosts are shown no programs; the table is the editor's own";
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    for (int p = 0; p < 12; ++p)
    {
        const auto& program = processor.programs_[p];
        EXPECT_EQ (program.activeChannel, 0);
        EXPECT_EQ (processor.getProgramName (p), "Old Timer");
        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ (program.presetPath[channel], "Old Timer.twbnp");
            for (int i = 0; i < 14; ++i)
                EXPECT_EQ (program.values[channel][i], processor.getDefaultNormalisedValue (i));
        }
    }

    // The parameter objects were set quietly from program 0's set A.
    for (int i = 0; i < 14; ++i)
        EXPECT_NEAR (processor.getParameters()[i]->getValue(), processor.programs_[0].values[0][i], 1.0e-5f);
    EXPECT_FALSE (processor.parametersChanged_);
}

TEST (ProgramTable, SwitchingProgramsRewritesEveryParameterAndNotifiesTheHost)
{
    BrenvikWobbletonAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    HostListener host;
    processor.addListener (&host);

    processor.programs_[3].activeChannel = 1;
    processor.programs_[3].values[1][11] = 0.25f;
    processor.programs_[3].values[1][13] = 1.0f;

    processor.setCurrentProgram (3);

    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (host.parameterChanges, 14);
    EXPECT_FLOAT_EQ (processor.level_->get(), 0.25f);
    EXPECT_TRUE (processor.syncOn_->get());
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

    processor.setCurrentProgram (12);
    processor.setCurrentProgram (-1);
    EXPECT_EQ (host.parameterChanges, 0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_FALSE (processor.programChanged_);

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

    processor.copyChannelValues (0, 1);

    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (program.values[1][i], program.values[0][i]);
    EXPECT_EQ (program.presetPath[0], "Old Timer.twbnp");
    EXPECT_EQ (program.presetPath[1], "Other.twbnp");
    EXPECT_EQ (program.activeChannel, 0);
    EXPECT_EQ (host.parameterChanges, 0);
    EXPECT_EQ (processor.rateSensitivity_->get(), 0.0f);

    processor.removeListener (&host);
}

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

