// The processor driven by a hostile host (helpers/HostileSession.h): seeded random scripts of
// preparations, layouts, block sizes, automation, tempos and junk input. Every output sample must
// be finite, and bounded once the input has been sane for a second.
//
// The normal build plays a few scripts; the sanitized build plays many more under AddressSanitizer
// and UndefinedBehaviorSanitizer (WOBBLETON_STRESS_SCRIPTS, see fuzz/CMakeLists.txt).
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include "host/HostPlayHead.h"
#include "helpers/HostileSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

using wobbleton::test::HostileSession;
using wobbleton::test::ScriptReader;

namespace
{
// atoi turns non-numeric text into 0 and jmax lifts that to 1, so at least one script always
// plays; without the variable 24 are played.
int scriptCount()
{
    if (const char* text = std::getenv ("WOBBLETON_STRESS_SCRIPTS"))
        return juce::jmax (1, std::atoi (text));
    return 24;
}

// To replay one failing script: WOBBLETON_STRESS_FIRST_SEED=n WOBBLETON_STRESS_SCRIPTS=1.
int firstSeed()
{
    // Read the same way as the count, so seeds start at 1 or above.
    if (const char* text = std::getenv ("WOBBLETON_STRESS_FIRST_SEED"))
        return juce::jmax (1, std::atoi (text));
    return 1;
}

// Each byte is the top 8 bits of one mt19937 draw; mt19937's sequence is fixed by the standard, so
// a seed replays the same script on any platform.
std::vector<std::uint8_t> randomScript (std::uint32_t seed, size_t length)
{
    std::mt19937 random (seed);
    std::vector<std::uint8_t> script (length);
    for (auto& byte : script)
        byte = (std::uint8_t) (random() >> 24);
    return script;
}

// Copies the processor's parameter list into a std::vector, the form passed to HostileSession
// here.
std::vector<juce::AudioProcessorParameter*> parametersOf (juce::AudioProcessor& processor)
{
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (auto* parameter : processor.getParameters())
        parameters.push_back (parameter);
    return parameters;
}

// One input and one output bus, the shape setBusesLayout is asked to take.
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

TEST (ProcessorStress, SeededHostileSessionsKeepEveryOutputFiniteAndBounded)
{
    const int scripts = scriptCount();
    std::int64_t samples = 0;

    // firstSeed() is read again on each pass, but the environment does not change, so seeds run
    // from the first through first plus scripts minus one.
    for (int seed = firstSeed(); seed < firstSeed() + scripts; ++seed)
    {
        BrenvikWobbletonAudioProcessor processor;
        ASSERT_EQ (processor.getParameters().size(), BrenvikWobbletonAudioProcessor::numParameters);

        // Each script is 700 bytes, read by the session as its sequence of host actions.
        const auto script = randomScript ((std::uint32_t) seed, 700);
        ScriptReader reader (script.data(), script.size());
        HostileSession session (processor, parametersOf (processor), {});

        // The seed is printed with the failure so the script can be replayed on its own through
        // the two variables.
        EXPECT_TRUE (session.play (reader)) << "script seed " << seed << ": " << session.failure();
        samples += session.samplesPlayed();
    }

    // The scripts really played: on average tens of thousands of samples each at least.
    EXPECT_GT (samples, 50'000 * (std::int64_t) scripts);
}

TEST (ProcessorStress, HostTempoThatIsNotFiniteAndAboveZeroCountsAsNoTempo)
{
    // The tempo before each case is 90; the effect hears the tempo the processor keeps.
    struct Case { const char* what; double reported; float kept; };
    const Case cases[] = {
        { "infinity", std::numeric_limits<double>::infinity(), 90.0f },
        { "minus infinity", -std::numeric_limits<double>::infinity(), 90.0f },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), 90.0f },
        { "zero", 0.0, 90.0f },
        { "negative", -120.0, 90.0f },
        { "absurd", 1.0e6, 999.0f },
        { "beyond a float", 1.0e300, 999.0f },
        { "just above the range", 999.25, 999.0f },
        { "the fastest", 999.0, 999.0f },
        { "slow", 20.0, 20.0f },
    };

    for (const auto& c : cases)
    {
        BrenvikWobbletonAudioProcessor processor;
        // The last parameter is syncOn; turning it on makes the effect depend on the tempo it is
        // given.
        processor.getParameters()[BrenvikWobbletonAudioProcessor::numParameters - 1]->setValueNotifyingHost (1.0f);   // syncOn
        processor.getParameters()[6]->setValueNotifyingHost (1.0f);   // 1/32T, the fastest division
        processor.prepareToPlay (8000.0, 256);

        HostPlayHead playHead (90.0);
        processor.setPlayHead (&playHead);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        buffer.clear();
        processor.processBlock (buffer, midi);
        // The first block picks up 90 from the play head, which sets the last good tempo for every
        // case.
        ASSERT_EQ (processor.hostBpm_, 90.0f);

        playHead.setBpm (c.reported);
        // 40 blocks of 256 samples at 8 kHz, about 1.3 seconds, long enough for the reported tempo
        // to take effect.
        for (int block = 0; block < 40; ++block)
        {
            for (int i = 0; i < 256; ++i)
                buffer.setSample (0, i, 0.5f * std::sin (0.1f * (float) (block * 256 + i))), buffer.setSample (1, i, buffer.getSample (0, i));
            processor.processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                ASSERT_LE (buffer.getMagnitude (channel, 0, 256), 16.0f) << c.what;
        }

        // A tempo that is non-finite or not above zero leaves the last good 90; any finite tempo
        // above 999, even 999.25, is held at 999.
        EXPECT_EQ (processor.hostBpm_, c.kept) << c.what;
        EXPECT_EQ (processor.autoVibrato_.getBpm(), c.kept) << c.what;
        processor.setPlayHead (nullptr);
    }
}

TEST (ProcessorStress, OutputChannelsWithoutInputAreClearedOfWhateverTheHostLeftThere)
{
    BrenvikWobbletonAudioProcessor processor;
    // Mono in, stereo out: output channel 1 has no input of its own.
    ASSERT_TRUE (processor.setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    processor.prepareToPlay (44100.0, 128);

    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        for (int i = 0; i < 128; ++i)
        {
            buffer.setSample (0, i, 0.3f * std::sin (0.05f * (float) (block * 128 + i)));
            // Channel 1 is filled with NaN before each block, and every sample of it must come out
            // finite.
            buffer.setSample (1, i, std::numeric_limits<float>::quiet_NaN());
        }
        processor.processBlock (buffer, midi);
        for (int i = 0; i < 128; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (1, i))) << "block " << block << ", sample " << i;
    }
}
