// A host may send a switch any value between 0 and 1. The effect hears it as on above 0.5; the
// state and preset writers, the modified test and the editor must decide the same way, so that a
// saved and reloaded state sounds as it did.
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Processor = BrenvikWobbletonAudioProcessor;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int numBlocks = 60; // 0.32 s: several onsets, more than one sweep at the default rate

// Settings under which every switch changes the sound: detectors and swells active, a rate that
// differs from the tempo-synced one, the channels swept apart (where LinkOn acts).
void setAudibleBase (Processor& processor)
{
    const std::pair<int, float> base[] { { 2, 0.6f }, { 3, 0.3f }, { 7, 0.2f }, { 8, 0.7f }, { 10, 0.8f }, { 5, 0.5f }, { 12, 1.0f } };
    for (const auto& [index, value] : base)
        processor.setParameterNotifyingHost (index, value);
}

// Plucked tones, a new one every 50 ms, a different note on each channel.
juce::AudioBuffer<float> render (Processor& processor)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> output (2, blockSize * numBlocks);
    juce::MidiBuffer midi;

    for (int block = 0; block < numBlocks; ++block)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            const auto n = block * blockSize + i;
            const auto t = (double) (n % 2400) / sampleRate;
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, (float) (0.5 * std::exp (-t * 30.0) * std::sin (6.2831853 * (220.0 + 110.0 * channel) * t)));
        }
        processor.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, block * blockSize, buffer, channel, 0, blockSize);
    }
    return output;
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;
    return true;
}

juce::String writtenText (const Processor& processor, int index)
{
    const auto preset = processor.buildStateXml (true);
    return preset.getChildByName ("Properties")->getChildElement (index)->getAllSubText();
}
} // namespace

TEST (SwitchThreshold, WhatIsStoredIsWhatWasHeard)
{
    const int switches[] { 0, 1, 4, 9, 12, 13 };
    const float sentValues[] { 0.0f, 0.3f, 0.5f, 0.50001f, 0.7f, 1.0f };

    for (const auto index : switches)
    {
        for (const auto sent : sentValues)
        {
            const auto heardOn = sent > 0.5f;
            SCOPED_TRACE (juce::String ("switch ") + juce::String (index) + " sent " + juce::String (sent, 5));

            // What the effect makes of the value, against the same switch set plainly on or off.
            Processor host, plain;
            for (auto* processor : { &host, &plain })
                setAudibleBase (*processor);
            host.setParameterNotifyingHost (index, sent);
            plain.setParameterNotifyingHost (index, heardOn ? 1.0f : 0.0f);
            const auto heard = render (host);
            ASSERT_TRUE (sameSamples (heard, render (plain)));

            // The opposite setting sounds different: the switch matters under these settings.
            Processor opposite;
            setAudibleBase (opposite);
            opposite.setParameterNotifyingHost (index, heardOn ? 0.0f : 1.0f);
            ASSERT_FALSE (sameSamples (heard, render (opposite)));

            // Stored as heard, and reloaded as heard.
            EXPECT_EQ (writtenText (host, index), heardOn ? "true" : "false");

            juce::MemoryBlock state;
            host.getStateInformation (state);
            Processor restored;
            restored.setStateInformation (state.getData(), (int) state.getSize());
            EXPECT_TRUE (sameSamples (heard, render (restored)));

            // The preset written from it is not "modified" against the set it came from.
            const auto preset = host.buildStateXml (true);
            EXPECT_FALSE (host.isPresetModified (&preset));
        }
    }
}
