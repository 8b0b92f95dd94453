// One plug-in insert as the host layer drives it: channel layouts, preparation, the block road
// (inputs copied to the outputs, suspension, the host's master bypass), parameters and tempo.
#include "host/HostInstance.h"

#include "processor/BrenvikWobbletonAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

// Host-owned channel buffers of one block.
struct HostBuffers
{
    // Each channel gets its own vector of numSamples copies of fill; the pointers are taken only
    // after every channel exists, and address this object's channel data.
    HostBuffers (int numChannels, int numSamples, float fill = 0.0f)
        : channels ((size_t) numChannels, std::vector<float> ((size_t) numSamples, fill))
    {
        for (auto& channel : channels)
            pointers.push_back (channel.data());
    }

    // Host-style arrays of channel pointers, writable for outputs and read-only for inputs, over
    // the same storage.
    float* const* write() { return pointers.data(); }
    const float* const* read() const { return pointers.data(); }
    // Takes the length from the first channel, so a buffer needs at least one channel.
    int numSamples() const { return (int) channels.front().size(); }

    std::vector<std::vector<float>> channels;
    std::vector<float*> pointers;
};

// A seeded juce::Random gives the same samples for the same seed, each in [-0.5, 0.5); distinct
// seeds keep the blocks of one test apart.
HostBuffers noise (int numChannels, int numSamples, juce::int64 seed)
{
    HostBuffers buffers (numChannels, numSamples);
    juce::Random random (seed);
    for (auto& channel : buffers.channels)
        for (auto& sample : channel)
            sample = random.nextFloat() - 0.5f;
    return buffers;
}

bool isSilent (const std::vector<float>& samples)
{
    for (auto sample : samples)
        if (sample != 0.0f)
            return false;
    return true;
}

class HostInstanceTest : public ::testing::Test
{
protected:
    // EXPECT, since ASSERT cannot be used in a helper returning a value; callers that must not go
    // on check the pointer with ASSERT_NE.
    std::unique_ptr<HostInstance> create (int inputChannels, int outputChannels)
    {
        juce::String error;
        auto instance = HostInstance::create (sampleRate, inputChannels, outputChannels, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    static BrenvikWobbletonAudioProcessor& processorOf (HostInstance& instance)
    {
        // A reference dynamic_cast throws std::bad_cast for any other processor type; it reaches
        // the processor's test-visible fields such as isPrepared_ and blockSize_.
        return dynamic_cast<BrenvikWobbletonAudioProcessor&> (instance.getProcessor());
    }

    // Runs one block of input through the instance and returns the host's output buffers.
    static HostBuffers process (HostInstance& instance, const HostBuffers& input)
    {
        // Outputs start at 0.5, not 0, so a channel nobody writes stays visibly non-silent and a
        // silent result proves zeros were written.
        HostBuffers output (instance.getNumOutputChannels(), input.numSamples(), 0.5f);
        instance.process (input.read(), output.write(), input.numSamples());
        return output;
    }
};
} // namespace

TEST_F (HostInstanceTest, AppliesTheAcceptedLayoutsAndRefusesStereoToMono)
{
    for (const auto& [inputs, outputs] : { std::pair { 1, 1 }, std::pair { 1, 2 }, std::pair { 2, 2 } })
    {
        SCOPED_TRACE (juce::String (inputs) + " -> " + juce::String (outputs));
        auto instance = create (inputs, outputs);
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->getProcessor().getMainBusNumInputChannels(), inputs);
        EXPECT_EQ (instance->getProcessor().getMainBusNumOutputChannels(), outputs);
    }

    juce::String error;
    // A refused layout yields no instance and a one-line reason naming both channel counts.
    EXPECT_EQ (HostInstance::create (sampleRate, 2, 1, error), nullptr);
    EXPECT_EQ (error, "the plug-in does not accept 2 input and 1 output channel(s)");
}

TEST_F (HostInstanceTest, InitialisePreparesAtTheHostRateWith1024Samples)
{
    auto instance = create (2, 2);
    auto& processor = processorOf (*instance);
    EXPECT_FALSE (processor.isPrepared_) << "nothing is prepared before the effect is initialised";

    instance->initialise();

    EXPECT_TRUE (processor.isPrepared_);
    EXPECT_EQ (processor.getSampleRate(), sampleRate);
    // getBlockSize is what the processor was told for the current block, blockSize_ what it was
    // prepared for; after initialise both are 1024.
    EXPECT_EQ (processor.getBlockSize(), 1024);
    EXPECT_EQ (processor.blockSize_, 1024);
}

// A longer block is processed by an effect prepared afresh for it: its output is what a new insert
// gives for that block, whatever came before. A shorter block is processed by the running effect.
TEST_F (HostInstanceTest, ALongerBlockPreparesAgainBeforeItIsProcessedAShorterOneDoesNot)
{
    const auto first = noise (2, 1024, 1);
    const auto longer = noise (2, 2048, 2);
    const auto shorter = noise (2, 512, 3);

    auto instance = create (2, 2);
    instance->initialise();
    // The first block gives the running effect a history, so the longer block would sound
    // different if it were not prepared afresh.
    process (*instance, first);
    const auto longerOutput = process (*instance, longer);
    // 2048 exceeds the 1024 prepared by initialise, so the processor is prepared again for 2048.
    EXPECT_EQ (processorOf (*instance).blockSize_, 2048);
    EXPECT_EQ (processorOf (*instance).getBlockSize(), 2048);

    const auto shorterOutput = process (*instance, shorter);
    EXPECT_EQ (processorOf (*instance).blockSize_, 2048) << "a shorter block must not prepare again";
    EXPECT_EQ (processorOf (*instance).getBlockSize(), 512) << "the processor is told the current block size";

    auto fresh = create (2, 2);
    fresh->initialise();
    // An insert that only ever saw the longer block gives the same output, showing the
    // re-preparation cleared the first block's history.
    EXPECT_EQ (process (*fresh, longer).channels, longerOutput.channels);

    auto freshForShorter = create (2, 2);
    freshForShorter->initialise();
    EXPECT_NE (process (*freshForShorter, shorter).channels, shorterOutput.channels)
        << "the shorter block should run on the effect's history";
}

TEST_F (HostInstanceTest, WhileSuspendedABlockIsSilencedWithoutReachingTheProcessor)
{
    auto instance = create (2, 2);
    instance->initialise();
    instance->getProcessor().suspendProcessing (true);

    // 4096 exceeds the prepared 1024, yet blockSize_ must stay 1024; the outputs, prefilled with
    // 0.5, must come back all zeros.
    const auto output = process (*instance, noise (2, 4096, 4));
    EXPECT_TRUE (isSilent (output.channels[0]));
    EXPECT_TRUE (isSilent (output.channels[1]));
    EXPECT_EQ (processorOf (*instance).blockSize_, 1024) << "a suspended block must not prepare the processor";

    instance->getProcessor().suspendProcessing (false);
    const auto resumed = process (*instance, noise (2, 4096, 5));
    EXPECT_FALSE (isSilent (resumed.channels[0]));
    // Once resumed, the same length now prepares the processor for 4096.
    EXPECT_EQ (processorOf (*instance).blockSize_, 4096);
}

TEST_F (HostInstanceTest, MasterBypassPassesTheInputUnchangedAndLeavesOnBypassAlone)
{
    for (const auto& [inputs, outputs] : { std::pair { 1, 1 }, std::pair { 1, 2 }, std::pair { 2, 2 } })
    {
        SCOPED_TRACE (juce::String (inputs) + " -> " + juce::String (outputs));
        auto instance = create (inputs, outputs);
        instance->initialise();
        auto& processor = processorOf (*instance);
        auto* onBypass = instance->findParameter ("onBypass");
        ASSERT_NE (onBypass, nullptr);

        instance->setMasterBypass (true);
        const auto input = noise (inputs, 1500, 6);
        const auto output = process (*instance, input);

        // Each input channel reaches its output unchanged, sample for sample.
        for (int channel = 0; channel < inputs; ++channel)
            EXPECT_EQ (output.channels[(size_t) channel], input.channels[(size_t) channel]);
        // Only the 1 → 2 layout has an output without input; it must come back as zeros, not the
        // 0.5 prefill.
        if (outputs > inputs)
            EXPECT_TRUE (isSilent (output.channels[1])) << "the framework's pass-through silences an output without input";

        // The master bypass must not move the plug-in's own onBypass parameter away from 1.0.
        EXPECT_EQ (onBypass->getValue(), 1.0f);
        EXPECT_FALSE (processor.parametersChanged_) << "the plug-in must not hear of the host's bypass";

        instance->setMasterBypass (false);
        // Only channel 0 is compared, since it has an input in every layout.
        EXPECT_NE (process (*instance, input).channels[0], input.channels[0]) << "with the bypass off the effect runs again";
    }
}

TEST_F (HostInstanceTest, ThePlayHeadReportsTheHostTempoToTheProcessor)
{
    auto instance = create (2, 2);
    auto& processor = processorOf (*instance);
    EXPECT_EQ (processor.getPlayHead(), nullptr) << "without a tempo the host offers no play head";

    // Set before initialise; the processor learns it through the play head while a block runs, as
    // hostBpm_ shows afterwards.
    instance->setTempo (93.5);
    instance->initialise();
    process (*instance, noise (2, 256, 7));
    ASSERT_NE (processor.getPlayHead(), nullptr);
    // getPosition returns an optional position whose getBpm is itself an optional, compared here
    // with 93.5.
    EXPECT_EQ (processor.getPlayHead()->getPosition()->getBpm(), 93.5);
    EXPECT_EQ (processor.hostBpm_, 93.5f);

    // A new tempo needs no new initialise; the next block carries it.
    instance->setTempo (140.0);
    process (*instance, noise (2, 256, 8));
    EXPECT_EQ (processor.hostBpm_, 140.0f);

    // Clearing the tempo removes the play head at once, without another block.
    instance->setTempo (std::nullopt);
    EXPECT_EQ (processor.getPlayHead(), nullptr);
}

// Before the effect is initialised the processor leaves the block alone, so what comes out is
// what the host layer put into the outputs.
TEST_F (HostInstanceTest, CopiesTheInputsIntoTheOutputsBeforeThePlugInRuns)
{
    {
        auto stereo = create (2, 2);
        const auto input = noise (2, 300, 9);
        const auto output = process (*stereo, input);
        EXPECT_EQ (output.channels, input.channels);
    }
    {
        // The processor clears an output that has no input.
        auto monoToStereo = create (1, 2);
        const auto input = noise (1, 300, 10);
        const auto output = process (*monoToStereo, input);
        EXPECT_EQ (output.channels[0], input.channels[0]);
        EXPECT_TRUE (isSilent (output.channels[1]));
    }
    {
        // In place: inputs and outputs are the same buffers.
        auto inPlace = create (2, 2);
        auto buffers = noise (2, 300, 11);
        const auto original = buffers.channels;
        // Input and output pointers are the same here, so each channel's copy runs onto itself.
        inPlace->process (buffers.read(), buffers.write(), buffers.numSamples());
        EXPECT_EQ (buffers.channels, original);
    }
}

TEST_F (HostInstanceTest, FindsParametersByNameOrIdAndSetsThemAsAHostDoes)
{
    auto instance = create (2, 2);
    auto& processor = processorOf (*instance);

    auto* byName = instance->findParameter ("level");
    ASSERT_NE (byName, nullptr);
    // The parameter ID finds the same object as the name.
    EXPECT_EQ (instance->findParameter ("BWbt_001000"), byName);
    // Lookup is case-sensitive: "Level" does not find "level".
    EXPECT_EQ (instance->findParameter ("Level"), nullptr);
    EXPECT_EQ (instance->findParameter ("MasterBypassID"), nullptr) << "the host's bypass is no plug-in parameter";

    // Goes the way a host's change does, so both the processor's listener and its changed flag
    // react.
    instance->setParameter (*byName, 0.25f);
    EXPECT_EQ (byName->getValue(), 0.25f);
    EXPECT_EQ (processor.getProgramValue (11), 0.25f) << "the processor's listener heard the change";
    EXPECT_TRUE (processor.parametersChanged_);
}
