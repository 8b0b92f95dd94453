// Bit-exact guard of the engine's output. A fixed set of renders (mono and stereo, the plug-in's
// defaults, per-channel modulation with both detectors, tempo sync with tempo changes, on/off
// crossfades, glides, block growth and re-preparation, several sample rates) is hashed over the bit
// patterns of every output float and compared with the hashes recorded from the straightforward
// implementation of the engine. Any rewrite of the engine for speed must leave every hash
// unchanged: a faster form is only acceptable when it yields the very same samples.
//
// The inputs are generated with recurrences in double precision (no library calls per sample), so
// they are the same on every run. The hashes were recorded on x86-64 with glibc's maths functions;
// a library that rounds pow, exp or cos differently renders other bits and needs hashes of its
// own. To record new hashes after an intended change of the sound, run the test and copy the
// hashes it reports into the table.

#include "dsp/AutoVibrato.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Settings = std::array<float, AutoVibrato::numParameterIndices>;

// The processor's defaults: detectors off, about 5.4 Hz, 1.8 ms, gain 1.5.
Settings processorDefaults()
{
    return { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.76973f, 3.0f / 18.0f, 0.0f, 0.0f, 0.0f, 0.36598f, 0.75291f, 0.0f, 0.0f };
}

// The module's own defaults: both detectors at sensitivity 0.5 with 400 ms rises, 2 Hz, 2 ms.
Settings moduleDefaults()
{
    return { 1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f / 6.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f };
}

// Per-channel modulation, unlinked, both detectors active.
Settings stereoOnWithDetectors()
{
    auto s = processorDefaults();
    s[AutoVibrato::linkOn] = 0.0f;
    s[AutoVibrato::rateSensitivity] = 0.5f;
    s[AutoVibrato::rateRise] = 0.5f;
    s[AutoVibrato::depthSensitivity] = 0.5f;
    s[AutoVibrato::depthRise] = 0.5f;
    s[AutoVibrato::stereoOn] = 1.0f;
    return s;
}

//==============================================================================
// Input: a carrier whose level jumps at irregular onsets and decays between them, over a quiet
// floor, with stretches of digital silence. The right channel has its own pitch and onsets; with
// `identicalChannels` it equals the left one (ties of magnitude everywhere).
struct InputShape
{
    double leftHz = 330.0;
    double rightHz = 247.0;
    bool identicalChannels = false;
    bool silentStretches = true;
};

class ChannelGenerator
{
public:
    ChannelGenerator (double frequencyHz, double sampleRate, std::uint32_t seed)
        : seed_ (seed)
    {
        const double w = 6.283185307179586 * frequencyHz / sampleRate;
        cosW_ = std::cos (w);
        sinW_ = std::sin (w);
        decay_ = 1.0 - 30.0 / sampleRate;   // about 33 ms time constant
        meanGap_ = (int) (0.19 * sampleRate);
        nextOnset_ = (int) (0.03 * sampleRate);
    }

    float next (int n)
    {
        if (n == nextOnset_)
        {
            level_ = 0.15 + 0.7 * random();
            nextOnset_ = n + meanGap_ / 2 + (int) (random() * meanGap_);
        }
        // Rotation of a unit phasor; renormalised now and then so that its length stays 1.
        const double c = c_ * cosW_ - s_ * sinW_;
        s_ = c_ * sinW_ + s_ * cosW_;
        c_ = c;
        if ((n & 1023) == 0)
        {
            const double norm = 1.5 - 0.5 * (c_ * c_ + s_ * s_);
            c_ *= norm;
            s_ *= norm;
        }
        level_ *= decay_;
        return (float) (s_ * (0.003 + level_));
    }

private:
    double random()
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (double) (seed_ >> 8) / 16777216.0;
    }

    std::uint32_t seed_;
    double cosW_ = 1.0, sinW_ = 0.0, c_ = 1.0, s_ = 0.0;
    double decay_ = 1.0, level_ = 0.0;
    int meanGap_ = 1, nextOnset_ = 0;
};

struct Stereo
{
    std::vector<float> left, right;
};

Stereo makeInput (double sampleRate, int numSamples, const InputShape& shape)
{
    ChannelGenerator l (shape.leftHz, sampleRate, 12345u), r (shape.rightHz, sampleRate, 67890u);
    Stereo in { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };
    const int silenceStart = (int) (0.62 * numSamples), silenceEnd = (int) (0.70 * numSamples);

    for (int n = 0; n < numSamples; ++n)
    {
        const float a = l.next (n), b = r.next (n);
        const bool silent = shape.silentStretches && n >= silenceStart && n < silenceEnd;
        in.left[(size_t) n] = silent ? 0.0f : a;
        in.right[(size_t) n] = silent ? 0.0f : (shape.identicalChannels ? a : b);
    }
    return in;
}

//==============================================================================
// A change between two host blocks, applied before the first block that starts at or after
// `sample`.
struct Event
{
    int sample;
    std::function<void (AutoVibrato&)> apply;
};

Event parameter (int sample, int index, float value)
{
    return { sample, [index, value] (AutoVibrato& fx) {
                fx.setParameter (index, value);
                fx.parameterChanged (index);
            } };
}

Event tempo (int sample, float bpm)
{
    return { sample, [bpm] (AutoVibrato& fx) { fx.setBpm (bpm); } };
}

// The host's full preparation and synchronisation, with the values the module holds.
void prepareAndSync (AutoVibrato& fx, float sampleRate, int blockSize, float bpm, const float* values)
{
    fx.setSampleRate (sampleRate);
    fx.prepare (blockSize, true);
    fx.reset();
    fx.setBpm (bpm);
    for (int i = 0; i < AutoVibrato::numParameterIndices; ++i)
        fx.setParameter (i, values[i]);
    fx.initialise();
}

Event reprepare (int sample, float sampleRate, int blockSize)
{
    return { sample, [sampleRate, blockSize] (AutoVibrato& fx) {
                float values[AutoVibrato::numParameterIndices];
                for (int i = 0; i < AutoVibrato::numParameterIndices; ++i)
                    values[i] = fx.getParameter (i);
                prepareAndSync (fx, sampleRate, blockSize, fx.getBpm(), values);
            } };
}

struct Scenario
{
    const char* name;
    std::uint64_t recordedHash;
    bool stereo;
    float sampleRate;
    double seconds;
    Settings settings;
    std::vector<int> blocks = { 512 };
    int preparedBlockSize = 512;
    float bpm = 120.0f;
    InputShape input = {};
    std::vector<Event> events = {};
    // Stereo scenarios: every monoEvery-th block runs through processMono on the left channel
    // alone (the right one passes untouched), so that the two channels' members fall out of step.
    int monoEvery = 0;
};

// FNV-1a over the bit patterns of the output floats, channel after channel.
std::uint64_t hashOf (const Stereo& out, bool stereo)
{
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h] (const std::vector<float>& samples) {
        for (float x : samples)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &x, sizeof bits);
            for (int k = 0; k < 4; ++k)
            {
                h ^= (bits >> (8 * k)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    };
    add (out.left);
    if (stereo)
        add (out.right);
    return h;
}

Stereo render (const Scenario& s)
{
    const int numSamples = (int) (s.seconds * s.sampleRate);
    auto io = makeInput (s.sampleRate, numSamples, s.input);

    AutoVibrato fx;
    prepareAndSync (fx, s.sampleRate, s.preparedBlockSize, s.bpm, s.settings.data());

    std::vector<bool> applied (s.events.size(), false);
    size_t pattern = 0;

    for (int start = 0, blockIndex = 0; start < numSamples; ++blockIndex)
    {
        const int size = std::min (s.blocks[pattern++ % s.blocks.size()], numSamples - start);
        const bool monoBlock = s.monoEvery > 0 && blockIndex % s.monoEvery == s.monoEvery - 1;

        for (size_t e = 0; e < s.events.size(); ++e)
            if (! applied[e] && s.events[e].sample <= start)
            {
                s.events[e].apply (fx);
                applied[e] = true;
            }

        if (s.stereo && ! monoBlock)
            fx.processStereo (io.left.data() + start, io.right.data() + start, size);
        else
            fx.processMono (io.left.data() + start, size);

        start += size;
    }
    return io;
}

std::vector<Scenario> scenarios()
{
    const std::vector<int> irregular { 256, 1, 511, 0, 64, 1023, 7, 300 };
    std::vector<Scenario> list;

    list.push_back ({ "MonoProcessorDefaults48k", 0xd2b023da1a66edc2ull, false, 48000.0f, 1.5, processorDefaults() });
    list.push_back ({ "StereoProcessorDefaults48k", 0x74936aa0ebf048acull, true, 48000.0f, 1.5, processorDefaults() });
    list.push_back ({ "StereoOnWithDetectors48k", 0x2208a184c1593df0ull, true, 48000.0f, 1.5, stereoOnWithDetectors() });

    {
        Scenario s { "StereoOnLinkedInvertedInstantRise44k", 0x07941f4c7793385cull, true, 44100.0f, 1.5, stereoOnWithDetectors() };
        s.settings[AutoVibrato::linkOn] = 1.0f;
        s.settings[AutoVibrato::rateInvertOn] = 1.0f;
        s.settings[AutoVibrato::depthInvertOn] = 1.0f;
        s.settings[AutoVibrato::rateRise] = 0.0f;
        s.settings[AutoVibrato::depthAmount] = 0.8f;
        list.push_back (std::move (s));
    }
    {
        Scenario s { "StereoSharedDetectorsIrregularBlocks96k", 0x37bde4ab58e48b7cull, true, 96000.0f, 1.2, moduleDefaults() };
        s.settings[AutoVibrato::depthInvertOn] = 1.0f;
        s.blocks = irregular;
        list.push_back (std::move (s));
    }
    {
        Scenario s { "MonoFullSensitivityFastRate22k", 0xdc7cbd4991ef09b7ull, false, 22050.0f, 2.0, moduleDefaults() };
        s.settings[AutoVibrato::rateSensitivity] = 1.0f;
        s.settings[AutoVibrato::depthSensitivity] = 1.0f;
        s.settings[AutoVibrato::rateRise] = 1.0f;
        s.settings[AutoVibrato::depthRise] = 0.2f;
        s.settings[AutoVibrato::depthAmount] = 1.0f;
        s.settings[AutoVibrato::rateFreq] = 1.0f;
        list.push_back (std::move (s));
    }
    {
        Scenario s { "MonoInvertedRate32k", 0x7a2e8b7ba832d7f2ull, false, 32000.0f, 1.5, moduleDefaults() };
        s.settings[AutoVibrato::rateInvertOn] = 1.0f;
        s.settings[AutoVibrato::rateFreq] = 0.3f;
        s.blocks = irregular;
        list.push_back (std::move (s));
    }
    {
        Scenario s { "StereoTiedChannels32k", 0x80114442a25b35e1ull, true, 32000.0f, 1.0, moduleDefaults() };
        s.input.identicalChannels = true;
        list.push_back (std::move (s));
    }
    {
        Scenario s { "StereoSyncTempoChanges44k", 0xb72c699fcd5e5d4full, true, 44100.0f, 3.0, moduleDefaults() };
        s.settings[AutoVibrato::syncOn] = 1.0f;
        s.settings[AutoVibrato::rateFreqSync] = 0.5f;
        s.blocks = { 441, 512, 100 };
        s.events = { tempo (20000, 97.3f), tempo (30000, 180.0f), parameter (40000, AutoVibrato::rateFreqSync, 8.5f / 18.0f),
                     tempo (50000, 60.0f), parameter (60000, AutoVibrato::rateFreqSync, 1.0f), tempo (70000, 133.0f),
                     parameter (80000, AutoVibrato::syncOn, 0.0f), tempo (85000, 90.0f), parameter (90000, AutoVibrato::syncOn, 1.0f),
                     parameter (100000, AutoVibrato::rateFreqSync, 0.0f), tempo (110000, 240.0f),
                     parameter (115000, AutoVibrato::stereoOn, 1.0f), tempo (120000, 75.5f) };
        list.push_back (std::move (s));
    }
    {
        Scenario s { "MonoSyncTempoChanges88k", 0x8d5280e46aada893ull, false, 88200.0f, 2.0, processorDefaults() };
        s.settings[AutoVibrato::syncOn] = 1.0f;
        s.settings[AutoVibrato::rateFreqSync] = 9.5f / 18.0f;
        s.bpm = 100.0f;
        s.events = { tempo (30000, 101.0f), tempo (60000, 55.0f), parameter (90000, AutoVibrato::rateFreqSync, 17.0f / 18.0f),
                     tempo (120000, std::numeric_limits<float>::quiet_NaN()), tempo (150000, 140.0f) };
        list.push_back (std::move (s));
    }
    {
        // Off, on again during the fade-out, off to the end (the delay lines go on taking in the
        // input), bypassed blocks, on again, and a fade that ends inside a block.
        Scenario s { "StereoCrossfades48k", 0xf03b902dfe068b38ull, true, 48000.0f, 1.5, stereoOnWithDetectors() };
        s.blocks = { 128, 37, 0, 200 };
        s.events = { parameter (10000, AutoVibrato::onBypass, 0.0f), parameter (10100, AutoVibrato::onBypass, 1.0f),
                     parameter (20000, AutoVibrato::onBypass, 0.0f), parameter (30000, AutoVibrato::onBypass, 1.0f),
                     parameter (40000, AutoVibrato::onBypass, 0.0f), parameter (40050, AutoVibrato::onBypass, 1.0f),
                     parameter (40120, AutoVibrato::onBypass, 0.0f), parameter (50000, AutoVibrato::onBypass, 1.0f) };
        list.push_back (std::move (s));
    }
    {
        Scenario s { "MonoCrossfades44k", 0x677e928bddb60d73ull, false, 44100.0f, 1.5, moduleDefaults() };
        s.blocks = irregular;
        s.events = { parameter (5000, AutoVibrato::onBypass, 0.0f), parameter (15000, AutoVibrato::onBypass, 1.0f),
                     parameter (15100, AutoVibrato::onBypass, 0.0f), parameter (15150, AutoVibrato::onBypass, 1.0f),
                     parameter (30000, AutoVibrato::onBypass, 0.0f), parameter (45000, AutoVibrato::onBypass, 1.0f) };
        list.push_back (std::move (s));
    }
    {
        // Depth, level and rate glides, StereoOn and LinkOn toggled, detectors switched off and
        // on, rises to 0.
        Scenario s { "StereoGlidesAndToggles192k", 0xb4c04130eae152d3ull, true, 192000.0f, 1.5, moduleDefaults() };
        s.blocks = { 1024, 333 };
        s.preparedBlockSize = 1024;
        s.events = { parameter (20000, AutoVibrato::depthAmount, 0.9f), parameter (40000, AutoVibrato::level, 0.8f),
                     parameter (45000, AutoVibrato::rateFreq, 0.9f), parameter (60000, AutoVibrato::stereoOn, 1.0f),
                     parameter (80000, AutoVibrato::linkOn, 1.0f), parameter (100000, AutoVibrato::rateSensitivity, 0.0f),
                     parameter (110000, AutoVibrato::depthRise, 0.0f), parameter (120000, AutoVibrato::depthSensitivity, 0.0f),
                     parameter (130000, AutoVibrato::linkOn, 0.0f), parameter (140000, AutoVibrato::rateSensitivity, 0.9f),
                     parameter (150000, AutoVibrato::depthSensitivity, 0.7f), parameter (160000, AutoVibrato::stereoOn, 0.0f),
                     parameter (170000, AutoVibrato::depthAmount, 0.1f), parameter (180000, AutoVibrato::level, 0.0f),
                     parameter (200000, AutoVibrato::level, 0.5f), parameter (220000, AutoVibrato::depthInvertOn, 1.0f),
                     parameter (240000, AutoVibrato::rateInvertOn, 1.0f), parameter (260000, AutoVibrato::rateFreq, 0.0f) };
        list.push_back (std::move (s));
    }
    {
        Scenario s { "MonoGlides176k", 0x26f2586e3f4ff820ull, false, 176400.0f, 1.2, processorDefaults() };
        s.events = { parameter (10000, AutoVibrato::depthAmount, 1.0f), parameter (12000, AutoVibrato::depthAmount, 0.2f),
                     parameter (30000, AutoVibrato::level, 1.0f), parameter (31000, AutoVibrato::level, 0.25f),
                     parameter (50000, AutoVibrato::rateFreq, 0.2f), parameter (52000, AutoVibrato::rateFreq, 1.0f),
                     parameter (70000, AutoVibrato::depthSensitivity, 0.6f), parameter (90000, AutoVibrato::rateSensitivity, 0.6f),
                     parameter (100000, AutoVibrato::rateRise, 0.7f), parameter (150000, AutoVibrato::depthInvertOn, 1.0f) };
        list.push_back (std::move (s));
    }
    {
        // Blocks longer than the prepared size, then new preparations at other rates.
        Scenario s { "StereoGrowthAndNewRates", 0x13cc107c86d26dd9ull, true, 44100.0f, 2.0, stereoOnWithDetectors() };
        s.preparedBlockSize = 256;
        s.blocks = { 300, 1024, 64 };
        s.events = { parameter (15000, AutoVibrato::onBypass, 0.0f), parameter (15400, AutoVibrato::onBypass, 1.0f),
                     reprepare (30000, 96000.0f, 128), parameter (40000, AutoVibrato::depthAmount, 0.7f),
                     reprepare (60000, 22050.0f, 2048), reprepare (70000, 48000.0f, 512) };
        list.push_back (std::move (s));
    }
    {
        Scenario s { "MonoGrowthAndNewRate", 0x1cfc2d81f807e47cull, false, 48000.0f, 1.5, moduleDefaults() };
        s.preparedBlockSize = 64;
        s.blocks = { 64, 2000, 1 };
        s.events = { parameter (20000, AutoVibrato::onBypass, 0.0f), parameter (20300, AutoVibrato::onBypass, 1.0f),
                     reprepare (40000, 32000.0f, 4096) };
        list.push_back (std::move (s));
    }
    {
        // Equal detector settings, then the depth detector set apart and back again, with instant
        // rises; some blocks in mono.
        Scenario s { "StereoDetectorsApartAndTogether48k", 0xd80e1e8486a2027dull, true, 48000.0f, 2.0, moduleDefaults() };
        s.settings[AutoVibrato::rateSensitivity] = 0.6f;
        s.settings[AutoVibrato::depthSensitivity] = 0.6f;
        s.settings[AutoVibrato::rateRise] = 0.0f;
        s.settings[AutoVibrato::depthRise] = 0.0f;
        s.blocks = { 480, 96 };
        s.monoEvery = 7;
        s.events = { parameter (20000, AutoVibrato::depthSensitivity, 0.3f), parameter (40000, AutoVibrato::depthSensitivity, 0.6f),
                     parameter (55000, AutoVibrato::stereoOn, 1.0f), parameter (60000, AutoVibrato::depthRise, 0.3f),
                     parameter (70000, AutoVibrato::depthRise, 0.0f), parameter (80000, AutoVibrato::linkOn, 1.0f) };
        list.push_back (std::move (s));
    }
    {
        Scenario s { "StereoOnLinkedEqualDetectors96k", 0x6587795dbbf5ecbfull, true, 96000.0f, 1.0, stereoOnWithDetectors() };
        s.settings[AutoVibrato::linkOn] = 1.0f;
        s.blocks = { 256, 1000 };
        s.preparedBlockSize = 1024;
        s.monoEvery = 5;
        list.push_back (std::move (s));
    }
    {
        Scenario s { "MonoEqualDetectorsThenApart44k", 0xc6603e627c388a8aull, false, 44100.0f, 1.5, moduleDefaults() };
        s.events = { parameter (30000, AutoVibrato::rateRise, 0.8f), parameter (45000, AutoVibrato::rateInvertOn, 1.0f) };
        list.push_back (std::move (s));
    }
    return list;
}

class EngineGoldenOutput : public ::testing::TestWithParam<size_t> {};

TEST_P (EngineGoldenOutput, RendersBitForBitAsRecorded)
{
    const auto all = scenarios();
    const auto& s = all[GetParam()];
    const auto hash = hashOf (render (s), s.stereo);

    char reported[64];
    std::snprintf (reported, sizeof reported, "0x%016llxull", (unsigned long long) hash);
    EXPECT_EQ (hash, s.recordedHash) << s.name << " now renders " << reported;
}

TEST_P (EngineGoldenOutput, RendersTheSameTwice)
{
    const auto all = scenarios();
    const auto& s = all[GetParam()];
    EXPECT_EQ (hashOf (render (s), s.stereo), hashOf (render (s), s.stereo)) << s.name;
}

INSTANTIATE_TEST_SUITE_P (Scenarios, EngineGoldenOutput, ::testing::Range<size_t> (0, scenarios().size()),
                          [] (const ::testing::TestParamInfo<size_t>& info) { return std::string (scenarios()[info.param].name); });
} // namespace
