// The audio callback allocates nothing once the processor is prepared: every block size up to the
// prepared one, every channel arrangement, every setting, tempo sync with a play head whose tempo
// changes, and on/off crossfades. Only a block longer than any prepared one may grow the buffers.
// Nor does the audio thread lock, also where a host delivers automation on it and while another
// thread loads states and switches programs.
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include "AllocationCounterForProcessor.h"
#include "host/HostPlayHead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int preparedBlockSize = 512;

using processor_allocation_counter::allocationsOnThisThread;
using processor_allocation_counter::locksOnThisThread;

struct Arrangement
{
    const char* name;
    juce::AudioChannelSet input, output;
};

const std::vector<Arrangement>& arrangements()
{
    static const std::vector<Arrangement> all {
        { "stereo in, stereo out", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
        { "mono in, stereo out", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() },
        { "mono in, mono out", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
    };
    return all;
}

// Parameter values as normalised host values, in parameter order.
using Values = std::vector<float>;

Values defaults (const BrenvikWobbletonAudioProcessor& processor)
{
    Values values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getDefaultValue());
    return values;
}

struct Setting
{
    const char* name;
    std::vector<std::pair<int, float>> changes;   // (index, normalised value) over the defaults
};

const std::vector<Setting>& settings()
{
    // Indices: 0 OnBypass, 1 LinkOn, 2 RateSensitivity, 3 RateRise, 4 RateInvertOn, 5 RateFreq,
    // 6 RateFreqSync, 7 DepthSensitivity, 8 DepthRise, 9 DepthInvertOn, 10 DepthAmount, 11 Level,
    // 12 StereoOn, 13 SyncOn.
    static const std::vector<Setting> all {
        { "defaults", {} },
        { "StereoOn and both detectors", { { 1, 0.0f }, { 2, 0.5f }, { 3, 0.5f }, { 7, 0.5f }, { 8, 0.5f }, { 12, 1.0f } } },
        { "linked, inverted, unequal detectors", { { 1, 1.0f }, { 2, 0.9f }, { 3, 0.0f }, { 4, 1.0f }, { 7, 0.3f },
                                                   { 8, 0.8f }, { 9, 1.0f }, { 10, 1.0f }, { 12, 1.0f } } },
        { "tempo sync", { { 13, 1.0f }, { 6, 9.0f / 18.0f }, { 2, 0.5f }, { 7, 0.5f } } },
        { "tempo sync, StereoOn", { { 13, 1.0f }, { 6, 17.0f / 18.0f }, { 12, 1.0f }, { 11, 1.0f } } },
        { "off", { { 0, 0.0f } } },
    };
    return all;
}

void setLayout (juce::AudioProcessor& processor, const Arrangement& arrangement)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (arrangement.input);
    layout.outputBuses.add (arrangement.output);
    ASSERT_TRUE (processor.setBusesLayout (layout));
}

void setParameter (BrenvikWobbletonAudioProcessor& processor, int index, float value)
{
    processor.getParameters()[index]->setValueNotifyingHost (value);
}

// A plucked tone, so that the onset detectors fire.
void fillBlock (juce::AudioBuffer<float>& buffer, int numSamples, long start)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto n = (double) (start + i);
            const auto sinceOnset = std::fmod (n, 9000.0) / sampleRate;
            buffer.setSample (channel, i, (float) (std::sin (0.043 * n + channel) * (0.01 + 0.6 * std::exp (-sinceOnset * 20.0))));
        }
}
} // namespace

TEST (ProcessorAllocation, PreparedBlocksAllocateNothing)
{
    if (! processor_allocation_counter::isCounting())
        GTEST_SKIP() << "allocations are not counted in this build";

    // Block sizes a host may send after preparing for 512, including an empty block.
    const std::vector<int> blockSizes { 512, 256, 1, 511, 0, 64, 480, 512, 100 };
    const std::vector<double> tempos { 120.0, 97.5, 180.0, 60.0, 133.3 };

    for (const auto& arrangement : arrangements())
        for (const auto& setting : settings())
        {
            SCOPED_TRACE (std::string (arrangement.name) + ", " + setting.name);

            BrenvikWobbletonAudioProcessor processor;
            setLayout (processor, arrangement);
            HostPlayHead playHead (120.0);
            processor.setPlayHead (&playHead);

            const auto initial = defaults (processor);
            for (int i = 0; i < (int) initial.size(); ++i)
                setParameter (processor, i, initial[(size_t) i]);
            for (const auto& [index, value] : setting.changes)
                setParameter (processor, index, value);

            processor.prepareToPlay (sampleRate, preparedBlockSize);

            juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), preparedBlockSize);
            juce::MidiBuffer midi;
            long position = 0;
            long allocations = 0;

            for (int block = 0; block < 200; ++block)
            {
                // Between blocks, as a host would: a new tempo now and then, and OnBypass toggled
                // so that crossfades run (twice quickly, so that one reverses mid-fade).
                if (block % 17 == 5)
                    playHead.setBpm (tempos[(size_t) (block / 17) % tempos.size()]);
                if (block % 40 == 20 || block % 40 == 21 || block % 40 == 30)
                    setParameter (processor, 0, processor.getParameters()[0]->getValue() > 0.5f ? 0.0f : 1.0f);

                const int numSamples = blockSizes[(size_t) block % blockSizes.size()];
                buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
                fillBlock (buffer, numSamples, position);
                position += numSamples;

                const auto before = allocationsOnThisThread();
                processor.processBlock (buffer, midi);
                allocations += allocationsOnThisThread() - before;
            }

            EXPECT_EQ (allocations, 0);
            processor.setPlayHead (nullptr);
        }
}

TEST (ProcessorAllocation, OnlyABlockLongerThanAnyPreparedGrowsTheBuffers)
{
    if (! processor_allocation_counter::isCounting())
        GTEST_SKIP() << "allocations are not counted in this build";

    BrenvikWobbletonAudioProcessor processor;
    setLayout (processor, arrangements().front());
    processor.prepareToPlay (sampleRate, preparedBlockSize);

    juce::AudioBuffer<float> buffer (2, 2048);
    juce::MidiBuffer midi;
    auto allocationsOfBlock = [&] (int numSamples) {
        buffer.setSize (2, numSamples, false, false, true);
        fillBlock (buffer, numSamples, 0);
        const auto before = allocationsOnThisThread();
        processor.processBlock (buffer, midi);
        return allocationsOnThisThread() - before;
    };

    EXPECT_EQ (allocationsOfBlock (preparedBlockSize), 0);
    EXPECT_GT (allocationsOfBlock (2048), 0);   // the growth the engine is allowed
    EXPECT_EQ (allocationsOfBlock (2048), 0);   // once grown, the longer blocks run without
    EXPECT_EQ (allocationsOfBlock (preparedBlockSize), 0);
}

TEST (ProcessorAllocation, AudioThreadAutomatingEveryParameterNeitherLocksNorAllocates)
{
    if (! processor_allocation_counter::isCounting())
        GTEST_SKIP() << "allocations and locks are not counted in this build";

    // Prepared for 1024, then again for 256: the longer blocks that follow fit the room the first
    // preparation made.
    const std::vector<int> blockSizes { 256, 300, 700, 1, 512, 333, 64, 650, 0, 1024 };

    for (const auto& arrangement : { arrangements()[0], arrangements()[1] })
    {
        SCOPED_TRACE (arrangement.name);

        BrenvikWobbletonAudioProcessor processor;
        setLayout (processor, arrangement);
        HostPlayHead playHead (120.0);
        processor.setPlayHead (&playHead);
        setParameter (processor, 13, 1.0f);   // tempo sync on, the tempo moving below
        processor.prepareToPlay (sampleRate, 1024);
        processor.prepareToPlay (sampleRate, 256);

        long allocations = 0, locks = 0;
        std::vector<int> lockingParameters;

        // Meanwhile the message thread loads states and switches programs, as a host and the
        // window do: the audio thread still neither waits for them nor locks.
        juce::MemoryBlock states[2];
        processor.getStateInformation (states[0]);
        {
            BrenvikWobbletonAudioProcessor other;
            other.programs_[3].values[1][11] = 0.25f;
            other.programs_[3].activeChannel = 1;
            other.currentProgram_ = 3;
            other.getStateInformation (states[1]);
        }
        std::atomic<bool> audioRunning { true };
        std::thread loadingThread ([&] {
            for (int load = 0; audioRunning; ++load)
            {
                const auto& state = states[load % 2];
                processor.setStateInformation (state.getData(), (int) state.getSize());
                processor.setCurrentProgram (load % BrenvikWobbletonAudioProcessor::numPrograms);
            }
        });

        // The host's audio thread: before each block it moves the tempo and changes one parameter,
        // as a host delivering automation there does: the parameter takes the value, then its
        // listener (the processor) hears of it. Every parameter, switches included, goes through
        // several values.
        std::thread audioThread ([&] {
            juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 1024);
            juce::MidiBuffer midi;
            long position = 0;
            auto& parameters = processor.getParameters();

            for (int block = 0; block < 2000; ++block)
            {
                const int index = block % BrenvikWobbletonAudioProcessor::numParameters;
                const float value = (float) ((block / BrenvikWobbletonAudioProcessor::numParameters) % 4) / 3.0f;
                const int numSamples = blockSizes[(size_t) block % blockSizes.size()];
                buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
                fillBlock (buffer, numSamples, position);
                position += numSamples;

                const auto allocationsBefore = allocationsOnThisThread();
                const auto locksBefore = locksOnThisThread();

                playHead.setBpm (100.0 + (block % 37));
                parameters[index]->setValue (value);
                processor.parameterValueChanged (index, value);
                const auto locksOfChange = locksOnThisThread() - locksBefore;
                if (locksOfChange != 0)
                    lockingParameters.push_back (index);
                allocations += allocationsOnThisThread() - allocationsBefore;
                locks += locksOfChange;

                // The block runs under the callback lock, as the plug-in clients hold it; that
                // lock is the framework's, taken outside what is counted.
                const juce::ScopedLock callbackLock (processor.getCallbackLock());
                const auto allocationsBeforeBlock = allocationsOnThisThread();
                const auto locksBeforeBlock = locksOnThisThread();
                processor.processBlock (buffer, midi);
                allocations += allocationsOnThisThread() - allocationsBeforeBlock;
                locks += locksOnThisThread() - locksBeforeBlock;
            }
            audioRunning = false;
        });
        audioThread.join();
        loadingThread.join();

        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (locks, 0);
        EXPECT_TRUE (lockingParameters.empty()) << "first parameter whose change locked: " << lockingParameters.front();
        processor.setPlayHead (nullptr);
    }
}
