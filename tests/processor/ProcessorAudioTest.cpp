// The processor's audio callback: pass-through before preparation, silence while suspended,
// the effect on prepared blocks, the host tempo.
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include "helpers/Measure.h"
#include "host/HostPlayHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The sines are generated at this rate even where a test prepares the processor at another one;
// the frequencies are then only nominal.
constexpr double sampleRate = 48000.0;

// A failed ASSERT_TRUE here ends only this helper, not the calling test. The test still carries
// on, with the processor in whatever layout it already had.
void setLayout (juce::AudioProcessor& processor, const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    ASSERT_TRUE (processor.setBusesLayout (layout));
}

// Amplitude 0.5. The offset continues the phase across blocks: block 3 of 512 passes 1536, so its
// first sample follows on from the last sample of block 2.
void fillSine (juce::AudioBuffer<float>& buffer, int channel, double frequency, int offset = 0)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (channel, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (i + offset) / sampleRate));
}

// The largest absolute sample on the channel, so 0 means the whole channel is silent.
float peak (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}

// The engine driven directly the way the processor must drive it.
void prepareEngineLikeTheProcessor (AutoVibrato& effect, const BrenvikWobbletonAudioProcessor& processor, int blockSize)
{
    // Same order as the processor: rate, room for the block size, reset, start tempo 120, every
    // parameter, then initialise. The output is compared bit for bit, so any step done differently
    // shows up as differing samples.
    effect.setSampleRate ((float) sampleRate);
    effect.prepare (blockSize, true);
    effect.reset();
    effect.setBpm (120.0f);
    // Copies parameters 0 to 13 at their current normalised values, including the two the test set
    // before preparing.
    for (int i = 0; i < 14; ++i)
        effect.setParameter (i, processor.getParameters()[i]->getValue());
    effect.initialise();
}
} // namespace

// Nothing is prepared, so the processor must not run the effect. The input must come out as it
// went in.
TEST (ProcessorAudio, PassesInputThroughUntilPrepared)
{
    BrenvikWobbletonAudioProcessor processor;

    setLayout (processor, juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo());
    juce::AudioBuffer<float> monoToStereo (2, 256);
    fillSine (monoToStereo, 0, 440.0);
    // Zeroes the spare output, then leaves junk at sample 10. Only clearing that channel turns it
    // back to all zeros.
    monoToStereo.applyGain (1, 0, 256, 0.0f);
    monoToStereo.setSample (1, 10, 123.0f); // whatever the host left in the spare output
    const auto input = monoToStereo;
    juce::MidiBuffer midi;
    processor.processBlock (monoToStereo, midi);

    for (int i = 0; i < 256; ++i)
    {
        EXPECT_EQ (monoToStereo.getSample (0, i), input.getSample (0, i));
        // With mono in, the second output is cleared rather than left holding the host's junk.
        EXPECT_EQ (monoToStereo.getSample (1, i), 0.0f);
    }

    setLayout (processor, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    juce::AudioBuffer<float> stereo (2, 256);
    fillSine (stereo, 0, 440.0);
    fillSine (stereo, 1, 660.0);
    const auto stereoInput = stereo;
    processor.processBlock (stereo, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ (stereo.getSample (channel, i), stereoInput.getSample (channel, i));
}

TEST (ProcessorAudio, IsSilentWhileSuspended)
{
    BrenvikWobbletonAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 512);
    // Prepared but suspended, so the output is cleared instead of being passed through or
    // processed.
    processor.suspendProcessing (true);

    juce::AudioBuffer<float> buffer (2, 512);
    fillSine (buffer, 0, 440.0);
    fillSine (buffer, 1, 440.0);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (peak (buffer, 0), 0.0f);
    EXPECT_EQ (peak (buffer, 1), 0.0f);
}

TEST (ProcessorAudio, RendersExactlyWhatTheEffectRendersForTheSameSettings)
{
    struct Case
    {
        const char* name;
        juce::AudioChannelSet input;
        juce::AudioChannelSet output;
    };
    const Case cases[] {
        { "mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
        { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() },
        { "stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrenvikWobbletonAudioProcessor processor;
        setLayout (processor, c.input, c.output);
        // Set before prepareToPlay, so the values reach the effect through preparation itself, as
        // in the reference at 630.
        processor.setParameterNotifyingHost (10, 0.8f);  // deeper sweep
        processor.setParameterNotifyingHost (12, 1.0f);  // stereo sweep
        processor.prepareToPlay (sampleRate, 512);

        AutoVibrato reference;
        // Prepared after the processor and reading its parameters, so both engines start from
        // identical state.
        prepareEngineLikeTheProcessor (reference, processor, 512);

        const auto numOut = c.output.size();
        for (int block = 0; block < 20; ++block)
        {
            juce::AudioBuffer<float> buffer (numOut, 512);
            buffer.clear();
            // The block offset keeps each sine continuous over the 20 blocks.
            fillSine (buffer, 0, 440.0, block * 512);
            // Only a stereo input gets a second signal. For mono to stereo, channel 1 stays
            // cleared, and the processor has to fill it from channel 0.
            if (c.input.size() == 2)
                fillSine (buffer, 1, 550.0, block * 512);

            juce::AudioBuffer<float> expected (numOut, 512);
            expected.makeCopyOf (buffer);
            if (numOut == 2)
            {
                if (c.input.size() == 1)
                    expected.copyFrom (1, 0, expected, 0, 0, 512);
                reference.processStereo (expected.getWritePointer (0), expected.getWritePointer (1), 512);
            }
            else
            {
                reference.processMono (expected.getWritePointer (0), 512);
            }

            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);

            // Exact equality, not a tolerance. ASSERT stops at the first differing sample, so one
            // bad block does not flood the log.
            for (int channel = 0; channel < numOut; ++channel)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (buffer.getSample (channel, i), expected.getSample (channel, i)) << "block " << block << " channel " << channel;
        }
    }
}

// A host keeps rendering for the tail the processor reports after the input ends. It must cover
// the longest delay of the sweep (full depth, the sweep at its far end, where it starts) and be
// no longer than that.
TEST (ProcessorAudio, TheReportedTailCoversTheLongestDelay)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        BrenvikWobbletonAudioProcessor processor;
        setLayout (processor, juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono());
        // Full depth with the rate at its lowest normalised value, the setting the test's comment
        // names as the longest delay.
        processor.depthAmount_->setValueNotifyingHost (1.0f);
        processor.rateFreq_->setValueNotifyingHost (0.0f);
        processor.prepareToPlay (rate, 512);

        const auto tailSamples = processor.getTailLengthSeconds() * rate;
        // 50 ms of a single impulse at sample 0, which is 2400 samples at 48 kHz. It is fed in
        // blocks of 512, with the last one 352.
        const auto length = (int) (0.05 * rate);
        juce::AudioBuffer<float> buffer (1, length);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        juce::MidiBuffer midi;
        for (int start = 0; start < length; start += 512)
        {
            // This block refers to the buffer's own memory, so processing writes straight into the
            // buffer that is measured afterwards.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 1, start, juce::jmin (512, length - start));
            processor.processBlock (block, midi);
        }

        const wobbleton::test::Signal output (buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
        ASSERT_GT (wobbleton::test::peak (output), 0.5) << "the impulse came out";
        const auto arrival = wobbleton::test::pulsePosition (output, 0, length);
        // The arrival must fall within the reported tail. At 48 kHz, 0.001 s is 48 samples, so the
        // arrival must land no more than 48 samples before the tail's end, and at most at its
        // ceiling.
        EXPECT_LE (arrival, std::ceil (tailSamples)) << "the impulse comes out within the tail";
        EXPECT_GT (arrival, tailSamples - 0.001 * rate) << "the tail is the longest delay, not more";
    }
}

TEST (ProcessorAudio, PassesTheHostTempoOnlyWhenItChanges)
{
    BrenvikWobbletonAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // No play head: the tempo stays at its start value.
    processor.processBlock (buffer, midi);
    // No play head was set, so both the processor's remembered tempo and the effect's keep the
    // start value.
    EXPECT_EQ (processor.hostBpm_, 120.0f);
    EXPECT_EQ (processor.autoVibrato_.getBpm(), 120.0f);

    HostPlayHead playHead (90.0);
    processor.setPlayHead (&playHead);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.hostBpm_, 90.0f);
    EXPECT_EQ (processor.autoVibrato_.getBpm(), 90.0f);

    // An unchanged tempo is not passed again: a value planted in the effect survives.
    processor.autoVibrato_.setBpm (77.0f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.autoVibrato_.getBpm(), 77.0f);

    playHead.setBpm (140.0);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.autoVibrato_.getBpm(), 140.0f);

    // A re-preparation synchronises the effect with the last host tempo.
    processor.prepareToPlay (sampleRate, 256);
    EXPECT_EQ (processor.autoVibrato_.getBpm(), 140.0f);
    processor.setPlayHead (nullptr);
}

TEST (ProcessorAudio, PreparationSynchronisesTheEffectAndRemembersTheLargestBlock)
{
    BrenvikWobbletonAudioProcessor processor;
    EXPECT_FALSE (processor.isPrepared_);

    // Pairs are the size given to a preparation and the largest size expected so far. 256 after
    // 512 keeps 512, and 1024 raises it. The effect's own maximum follows only the latest
    // preparation.
    const std::pair<int, int> steps[] { { 512, 512 }, { 256, 512 }, { 1024, 1024 } };
    for (const auto& [blockSize, largest] : steps)
    {
        // Cleared first, so the check at 742 proves this preparation set it again.
        processor.parametersSynced_ = false;
        processor.prepareToPlay (sampleRate, blockSize);
        EXPECT_TRUE (processor.isPrepared_);
        EXPECT_TRUE (processor.parametersSynced_);
        EXPECT_EQ (processor.blockSize_, blockSize);
        EXPECT_EQ (processor.maxBlockSize_, largest);
        EXPECT_EQ (processor.autoVibrato_.getMaxBlockSize(), blockSize);
    }
}

TEST (ProcessorAudio, OddPreparationLeavesTheEffectUnpreparedUntilASaneOne)
{
    // Whatever a host sends to prepareToPlay: a rate that is not finite or lies outside
    // 8 kHz..768 kHz, or a block size below 1, leaves the input passing untouched (no crash, no
    // heap damage) until the next sane preparation, which plays the effect again.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double rate;
        int blockSize;
    };
    // All of these fall outside the accepted range: zero, negative, NaN, infinite, just past
    // either limit, and the smallest positive double (below 8 kHz). The same goes for block sizes
    // 0, -1 and INT_MIN.
    const Case odd[] { { 0.0, 512 }, { -44100.0, 512 }, { nan, 512 }, { inf, 512 }, { -inf, 512 },
                       { 7999.0, 512 }, { 768001.0, 512 }, { 1.0e12, 512 }, { 4.9e-324, 512 },
                       { sampleRate, 0 }, { sampleRate, -1 }, { sampleRate, std::numeric_limits<int>::min() } };

    // Runs one 2048-sample block, longer than the 512 prepared. It returns whether any sample
    // changed and reports through finite whether every sample is finite.
    auto processedDiffers = [] (BrenvikWobbletonAudioProcessor& processor, bool& finite) {
        juce::AudioBuffer<float> buffer (2, 2048);
        fillSine (buffer, 0, 440.0);
        fillSine (buffer, 1, 330.0);
        const auto input = buffer;
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        bool differs = false;
        finite = true;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 2048; ++i)
            {
                // Short-circuits, so once a difference is found the remaining comparisons are
                // skipped, while finite is still checked for every sample.
                differs = differs || buffer.getSample (channel, i) != input.getSample (channel, i);
                finite = finite && std::isfinite (buffer.getSample (channel, i));
            }
        return differs;
    };

    for (const auto& c : odd)
        for (const bool preparedBefore : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << c.rate << " Hz, block " << c.blockSize
                                               << (preparedBefore ? ", after a sane preparation" : ", first preparation"));
            BrenvikWobbletonAudioProcessor processor;
            if (preparedBefore)
                processor.prepareToPlay (sampleRate, 512);

            processor.prepareToPlay (c.rate, c.blockSize);
            bool finite = false;
            EXPECT_FALSE (processedDiffers (processor, finite));
            EXPECT_TRUE (finite);

            // A sane preparation straight after must restore the effect, which the check below
            // shows by a changed output.
            processor.prepareToPlay (sampleRate, 512);
            EXPECT_TRUE (processedDiffers (processor, finite));
            EXPECT_TRUE (finite);
        }

    // The limits themselves are sane rates.
    for (const double rate : { 8000.0, 768000.0 })
    {
        SCOPED_TRACE (::testing::Message() << rate << " Hz");
        BrenvikWobbletonAudioProcessor processor;
        processor.prepareToPlay (rate, 1);
        bool finite = false;
        EXPECT_TRUE (processedDiffers (processor, finite));
        EXPECT_TRUE (finite);
    }
}
