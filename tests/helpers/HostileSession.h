#pragma once

// A host that does everything a host may do, in any order: it plays a script of host events into
// an audio processor (ours in process, or the built plug-in loaded through the framework's hosting
// classes) and checks every block it gets back. The script is a string of bytes, so that the same
// player serves the seeded stress tests (random bytes) and the libFuzzer target (the fuzzer's
// bytes); every byte string is a valid script.
//
// Events: preparation at sample rates from 8 to 192 kHz with a mono, mono-to-stereo or stereo
// layout and block sizes 1..4096; blocks of 1..4096 samples (optionally longer than prepared) of
// plucked and held notes with junk samples (NaN, infinities, absurd levels) in them; automation of
// every parameter to 0, 1, 0.5, just under 0.5, tiny and random values; the on/off switch toggled;
// play-head tempos including inf, NaN, 0, negative and absurd ones, and no play head at all;
// optionally suspension and program changes.
//
// Rules checked on every block: every output sample is finite; garbage in output channels without
// an input is gone; silence while suspended; and, once the plug-in has processed a second of input
// without an absurd level (above 1) in it, |y| <= 16.
//
// Header only: it is compiled into programs that link different builds of the framework.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace wobbleton::test
{
/** Reads a script; past its end every read gives 0 and atEnd() is true. */
class ScriptReader
{
public:
    ScriptReader (const std::uint8_t* data, size_t size) : data_ (data), size_ (size) {}

    bool atEnd() const { return position_ >= size_; }
    std::uint8_t byte() { return atEnd() ? 0 : data_[position_++]; }
    std::uint16_t word() { return (std::uint16_t) (byte() | (byte() << 8)); }
    /** A value in [0, 1], from a 16-bit word. */
    float unit() { return (float) word() / 65535.0f; }

private:
    const std::uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

/** A host's play head with a tempo that may be anything. */
class AnyTempoPlayHead : public juce::AudioPlayHead
{
public:
    double bpm = 120.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        return info;
    }
};

class HostileSession
{
public:
    struct Options
    {
        /** The layouts the plug-in is driven with: pairs of (input, output) channel counts. */
        std::vector<std::pair<int, int>> layouts { { 1, 1 }, { 1, 2 }, { 2, 2 } };
        /** Blocks longer than the prepared size now and then (the processor's own callback
            allows it; a format client may not). */
        bool longerBlocks = true;
        /** Suspension and program changes, which only the in-process processor offers. */
        bool suspendAndPrograms = true;
        /** Largest number of samples one script may play, so that a run stays bounded. */
        std::int64_t maxSamples = 4'000'000;
    };

    /** parameters: the plug-in's 14 parameters in their order (onBypass first). */
    HostileSession (juce::AudioProcessor& plugin, std::vector<juce::AudioProcessorParameter*> parameters, Options options)
        : plugin_ (plugin), parameters_ (std::move (parameters)), options_ (std::move (options))
    {
    }

    ~HostileSession() { plugin_.setPlayHead (nullptr); }

    /** Plays the whole script (it starts with a preparation); false at the first broken rule,
        which failure() then describes. */
    bool play (ScriptReader& script)
    {
        prepare (script);
        while (! script.atEnd() && failure_.empty() && samplesPlayed_ < options_.maxSamples)
            step (script);
        return failure_.empty();
    }

    const std::string& failure() const { return failure_; }
    std::int64_t samplesPlayed() const { return samplesPlayed_; }
    int blocksPlayed() const { return blocksPlayed_; }

private:
    static constexpr float outputBound = 16.0f;

    void step (ScriptReader& script)
    {
        const int op = script.byte() % 32;

        if (op < 2)        prepare (script);
        else if (op < 20)  playBlock (script);
        else if (op < 25)  automate (script);
        else if (op < 27)  changeTempo (script);
        else if (op < 30)  toggleSwitch();
        else if (op == 30) suspendOrResume();
        else               changeProgram (script);
    }

    //==========================================================================
    void prepare (ScriptReader& script)
    {
        static constexpr double rates[] { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0,
                                          48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
        const auto choice = script.byte();
        sampleRate_ = choice < 176 ? rates[choice % std::size (rates)] : 8000.0 + 184000.0 * script.unit();

        const auto& layout = options_.layouts[script.byte() % options_.layouts.size()];
        preparedSize_ = 1 + script.word() % 4096;

        plugin_.releaseResources();
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (layout.first));
        buses.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (layout.second));
        if (! plugin_.setBusesLayout (buses))
        {
            fail ("layout " + std::to_string (layout.first) + " -> " + std::to_string (layout.second) + " refused");
            return;
        }

        plugin_.setRateAndBufferSizeDetails (sampleRate_, preparedSize_);
        plugin_.prepareToPlay (sampleRate_, preparedSize_);
        quietSamples_ = std::numeric_limits<std::int64_t>::max() / 2;   // a preparation starts the effect afresh
    }

    //==========================================================================
    // Input: a note that sounds on, plucked again now and then, over faint noise, with junk.
    void playBlock (ScriptReader& script)
    {
        // Up to the prepared size; now and then (one word in 32) longer, where that is allowed.
        const auto lengthWord = script.word();
        int length = 1 + lengthWord % preparedSize_;
        if (options_.longerBlocks && (lengthWord & 0xf800) == 0xf800)
            length = preparedSize_ + 1 + lengthWord % 2048;

        const auto content = script.byte();
        if ((content & 1) != 0)
            pluck (script.unit(), length);

        const int numIns = plugin_.getTotalNumInputChannels();
        const int numOuts = plugin_.getTotalNumOutputChannels();
        const int channels = juce::jmax (numIns, numOuts);
        buffer_.setSize (channels, length, false, false, true);

        for (int i = 0; i < length; ++i)
        {
            const auto sample = nextNoteSample();
            for (int c = 0; c < numIns; ++c)
                buffer_.setSample (c, i, c == 0 ? sample : 0.8f * sample + noise (0.01f));
        }
        // What a host leaves in an output channel that has no input: anything.
        for (int c = numIns; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                buffer_.setSample (c, i, std::numeric_limits<float>::quiet_NaN());

        // Junk in one block of eight, absurd levels among it in one of sixteen of those, so that
        // most blocks come long enough after the last absurd level to be held to the bound.
        bool absurd = false;
        if ((content & 0x0e) == 0x0e && numIns > 0)
        {
            const bool absurdAllowed = (content & 0xf0) == 0xf0;
            for (int junk = 1 + script.byte() % 3; junk > 0; --junk)
                absurd |= plantJunk (script, length, numIns, absurdAllowed);
        }

        playedSuspended_ = plugin_.isSuspended();
        juce::MidiBuffer midi;
        plugin_.processBlock (buffer_, midi);
        ++blocksPlayed_;
        samplesPlayed_ += length;

        check (numOuts, length, absurd);
    }

    void check (int numOuts, int length, bool absurdInput)
    {
        if (absurdInput)
            quietSamples_ = 0;

        const bool bounded = quietSamples_ >= (std::int64_t) sampleRate_;

        for (int c = 0; c < numOuts; ++c)
            for (int i = 0; i < length; ++i)
            {
                const auto y = buffer_.getSample (c, i);
                if (! std::isfinite (y))
                    return fail ("sample " + std::to_string (i) + " of channel " + std::to_string (c) + " not finite");
                if (playedSuspended_ && y != 0.0f)
                    return fail ("sound while suspended");
                if (bounded && std::abs (y) > outputBound)
                    return fail ("sample " + std::to_string (i) + " of channel " + std::to_string (c) + " is "
                                 + std::to_string (y) + " more than a second after any absurd input");
            }

        // The effect forgets an absurd level over the audio it processes; a suspended block
        // passes it by.
        if (! absurdInput && ! playedSuspended_)
            quietSamples_ += length;
    }

    void pluck (float where, int length)
    {
        pluckAt_ = (int) (where * (float) (length - 1));
    }

    float nextNoteSample()
    {
        if (pluckAt_ == 0)
        {
            noteLevel_ = 0.3 + 0.6 * random_.nextDouble();
            noteHz_ = 80.0 + 900.0 * random_.nextDouble();
        }
        --pluckAt_;

        phase_ += juce::MathConstants<double>::twoPi * noteHz_ / sampleRate_;
        if (phase_ > juce::MathConstants<double>::twoPi)
            phase_ -= juce::MathConstants<double>::twoPi;
        noteLevel_ = 0.08 + (noteLevel_ - 0.08) * (1.0 - 3.0 / sampleRate_);   // decays onto a held level
        return (float) (noteLevel_ * std::sin (phase_)) + noise (0.002f);
    }

    float noise (float level) { return level * (2.0f * random_.nextFloat() - 1.0f); }

    // One junk sample in one input channel; true when it is an absurd but finite level.
    bool plantJunk (ScriptReader& script, int length, int numIns, bool absurdAllowed)
    {
        static constexpr float nonFinite[] { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                             std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                                             std::numeric_limits<float>::signaling_NaN(), 0.0f };
        static constexpr float absurd[] { 1.0e30f, -1.0e30f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                          1.0e7f, -3.0f, 2.0f, 1.0e-30f };
        const auto kind = script.byte();
        const auto position = script.word() % length;
        const auto value = absurdAllowed ? absurd[kind % std::size (absurd)] : nonFinite[kind % std::size (nonFinite)];
        buffer_.setSample ((kind >> 3) % numIns, position, value);
        return std::isfinite (value) && std::abs (value) > 1.0f;
    }

    //==========================================================================
    void automate (ScriptReader& script)
    {
        const auto index = script.byte() % parameters_.size();
        const auto kind = script.byte() % 8;
        float value = 0.0f;
        switch (kind)
        {
            case 0:  value = 0.0f; break;
            case 1:  value = 1.0f; break;
            case 2:  value = 0.5f; break;
            case 3:  value = std::nextafter (0.5f, 0.0f); break;
            case 4:  value = 1.0e-7f; break;
            case 5:  value = std::nextafter (1.0f, 0.0f); break;
            default: value = script.unit(); break;
        }
        parameters_[index]->setValueNotifyingHost (value);
    }

    void toggleSwitch()
    {
        auto* onOff = parameters_[0];
        onOff->setValueNotifyingHost (onOff->getValue() > 0.5f ? 0.0f : 1.0f);
    }

    void changeTempo (ScriptReader& script)
    {
        static constexpr double tempos[] { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::quiet_NaN(), 0.0, -120.0, 1.0e6, 1.0e300,
                                           999.0, 1000.0, 20.0, 60.0, 120.0, 137.5, 1.0e-300 };
        const auto choice = script.byte();
        if (choice == 255)
        {
            plugin_.setPlayHead (nullptr);
            return;
        }

        playHead_.bpm = choice < 128 ? tempos[choice % std::size (tempos)] : 1.0 + 998.0 * script.unit();
        plugin_.setPlayHead (&playHead_);
    }

    void suspendOrResume()
    {
        if (options_.suspendAndPrograms)
            plugin_.suspendProcessing (! plugin_.isSuspended());
    }

    void changeProgram (ScriptReader& script)
    {
        const auto choice = script.byte();
        if (options_.suspendAndPrograms && plugin_.getNumPrograms() > 0)
            plugin_.setCurrentProgram (choice % plugin_.getNumPrograms());
    }

    void fail (std::string what)
    {
        if (failure_.empty())
            failure_ = "block " + std::to_string (blocksPlayed_) + " at " + std::to_string (sampleRate_) + " Hz: " + what;
    }

    juce::AudioProcessor& plugin_;
    std::vector<juce::AudioProcessorParameter*> parameters_;
    Options options_;
    AnyTempoPlayHead playHead_;
    juce::AudioBuffer<float> buffer_;
    juce::Random random_ { 1 };

    double sampleRate_ = 44100.0;
    int preparedSize_ = 512;
    std::int64_t quietSamples_ = 0;   // samples since the last absurd input level
    std::int64_t samplesPlayed_ = 0;
    int blocksPlayed_ = 0;
    bool playedSuspended_ = false;

    int pluckAt_ = 0;
    double noteLevel_ = 0.5, noteHz_ = 220.0, phase_ = 0.0;
    std::string failure_;
};
} // namespace wobbleton::test
