// Offline rendering of a whole signal and the host program's WAV files.
#include "host/HostInstance.h"
#include "host/OfflineRenderer.h"
#include "host/WavFiles.h"

#include "helpers/Measure.h"
#include "helpers/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;

juce::AudioBuffer<float> noise (int numChannels, int numSamples, juce::int64 seed)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (seed);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
    return buffer;
}

bool equal (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;
    return true;
}

juce::AudioBuffer<float> renderOrFail (const juce::AudioBuffer<float>& input, const RenderSettings& settings)
{
    juce::String error;
    auto result = OfflineRenderer::render (input, sampleRate, settings, error);
    EXPECT_TRUE (result.has_value()) << error;
    return result.has_value() ? result->audio : juce::AudioBuffer<float>();
}

// A folder of its own under the system's temporary folder, removed afterwards.
class TemporaryFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wobbleton-wav-" + juce::Uuid().toString());
        ASSERT_TRUE (folder_.createDirectory());
    }

    void TearDown() override { folder_.deleteRecursively(); }

    // Everything in the folder, hidden files too: a temporary file left behind would show.
    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder_, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }

    bool writeWithJuce (const juce::File& file, int numChannels, double rate)
    {
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, (unsigned int) numChannels, 16, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release();
        return writer->writeFromAudioSampleBuffer (noise (numChannels, 100, 1), 0, 100);
    }

    juce::File folder_;
};

using WavFilesTest = TemporaryFolder;
} // namespace

//==============================================================================
TEST (OfflineRenderer, RendersTheWholeSignalInHostBlocksWithTheRequestedChannels)
{
    const auto mono = noise (1, 5000, 1);
    // The input and the effect's tail: its longest delay, 24 ms at 48 kHz.
    constexpr int renderedLength = 5000 + 1152;

    for (const auto blockSize : { 1, 333, 1024, 8192 })
    {
        RenderSettings settings;
        settings.blockSize = blockSize;
        const auto output = renderOrFail (mono, settings);
        EXPECT_EQ (output.getNumChannels(), 1) << blockSize;
        EXPECT_EQ (output.getNumSamples(), renderedLength) << blockSize;
    }

    RenderSettings toStereo;
    toStereo.outputChannels = 2;
    const auto stereo = renderOrFail (mono, toStereo);
    EXPECT_EQ (stereo.getNumChannels(), 2);
    EXPECT_EQ (stereo.getNumSamples(), renderedLength);
}

// The effect delays the signal by 4 to 24 ms: a render runs on for the tail the plug-in reports,
// so a short burst that ends with the input comes out whole, even where the sweep delays it most.
TEST (OfflineRenderer, ABurstAtTheEndOfTheInputComesOutWhole)
{
    using namespace wobbleton::test;
    const int inputLength = (int) sampleRate;
    const auto burst = sine (1000.0, sampleRate, 0.5, (int) (0.003 * sampleRate));

    // Level 0.5 is unity gain. Depth 1 with the slowest rate holds the sweep near its longest delay
    // (it starts there) for the whole second.
    const struct
    {
        const char* name;
        std::vector<std::pair<juce::String, float>> values;
        int channels;
        int blockSize;
    } cases[] {
        { "defaults", { { "level", 0.5f } }, 1, 1024 },
        { "longest delay", { { "level", 0.5f }, { "depthAmount", 1.0f }, { "rateFreq", 0.0f } }, 1, 1024 },
        { "longest delay, stereo, odd blocks", { { "level", 0.5f }, { "depthAmount", 1.0f }, { "rateFreq", 0.0f }, { "stereo", 1.0f } }, 2, 333 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        juce::AudioBuffer<float> input (testCase.channels, inputLength);
        input.clear();
        for (int channel = 0; channel < testCase.channels; ++channel)
            input.copyFrom (channel, inputLength - (int) burst.size(), burst.data(), (int) burst.size());

        RenderSettings settings;
        settings.parameterValues = testCase.values;
        settings.blockSize = testCase.blockSize;
        const auto output = renderOrFail (input, settings);
        ASSERT_GE (output.getNumSamples(), inputLength + (int) (0.024 * sampleRate));

        const auto burstEnergy = std::pow (rms (burst), 2.0) * (double) burst.size();
        for (int channel = 0; channel < testCase.channels; ++channel)
        {
            const Signal rendered (output.getReadPointer (channel), output.getReadPointer (channel) + output.getNumSamples());
            const auto renderedEnergy = std::pow (rms (rendered), 2.0) * (double) rendered.size();
            EXPECT_NEAR (renderedEnergy / burstEnergy, 1.0, 0.05) << "channel " << channel;
            EXPECT_GT (peak (rendered, inputLength), 0.45) << "channel " << channel;
        }
    }
}

TEST (OfflineRenderer, RefusesUnusableSettingsWithAReason)
{
    const auto stereo = noise (2, 1000, 2);
    RenderSettings noBlock;
    noBlock.blockSize = 0;
    RenderSettings toMono;
    toMono.outputChannels = 1;
    RenderSettings unknownParameter;
    unknownParameter.parameterValues = { { "level", 0.5f }, { "wobble", 0.5f } };

    const struct
    {
        const char* name;
        RenderSettings settings;
        const char* error;
    } cases[] {
        { "block size 0", noBlock, "the block size must be at least 1" },
        { "stereo to mono", toMono, "the plug-in does not accept 2 input and 1 output channel(s)" },
        { "unknown parameter", unknownParameter, "unknown parameter 'wobble'" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        juce::String error;
        EXPECT_FALSE (OfflineRenderer::render (stereo, sampleRate, testCase.settings, error).has_value());
        EXPECT_EQ (error, testCase.error);
    }
}

TEST (OfflineRenderer, HostBypassReturnsTheInputUnchanged)
{
    const auto stereo = noise (2, 3000, 3);
    RenderSettings bypassed;
    bypassed.hostBypass = true;
    bypassed.blockSize = 700;
    EXPECT_TRUE (equal (renderOrFail (stereo, bypassed), stereo));
}

TEST (OfflineRenderer, NameAndIdAddressTheSameParameter)
{
    const auto stereo = noise (2, 3000, 4);
    RenderSettings byName;
    byName.parameterValues = { { "level", 0.2f } };
    RenderSettings byId;
    byId.parameterValues = { { "BWbt_001000", 0.2f } };

    const auto named = renderOrFail (stereo, byName);
    EXPECT_TRUE (equal (named, renderOrFail (stereo, byId)));
    EXPECT_FALSE (equal (named, renderOrFail (stereo, RenderSettings {}))) << "the value must make a difference";
}

// A host renders a clip offline with its settings in place from the first sample: the effect
// starts on the values, as it does when they are set before it is initialised, rather than
// gliding to them from its defaults.
TEST (OfflineRenderer, ParameterValuesAreInPlaceWhenTheEffectStarts)
{
    const auto stereo = noise (2, 4096, 5);
    const std::pair<const char*, float> values[] { { "depthAmount", 0.75f }, { "level", 0.5f }, { "rateFreq", 0.5f } };

    RenderSettings settings;
    settings.blockSize = 512;
    for (const auto& [name, value] : values)
        settings.parameterValues.emplace_back (name, value);
    // The part under the input; the tail follows it.
    auto rendered = renderOrFail (stereo, settings);
    rendered.setSize (2, stereo.getNumSamples(), true);

    auto renderByHand = [&] (bool valuesFirst)
    {
        juce::String error;
        auto instance = HostInstance::create (sampleRate, 2, 2, error);
        auto setValues = [&]
        {
            for (const auto& [name, value] : values)
                instance->setParameter (*instance->findParameter (name), value);
        };

        if (valuesFirst)
            setValues();
        instance->initialise();
        if (! valuesFirst)
            setValues();

        auto buffer = stereo;
        for (int start = 0; start < buffer.getNumSamples(); start += 512)
        {
            const float* inputs[] { buffer.getReadPointer (0, start), buffer.getReadPointer (1, start) };
            float* outputs[] { buffer.getWritePointer (0, start), buffer.getWritePointer (1, start) };
            instance->process (inputs, outputs, 512);
        }
        return buffer;
    };

    EXPECT_TRUE (equal (rendered, renderByHand (true)));
    EXPECT_FALSE (equal (rendered, renderByHand (false)));
}

//==============================================================================
TEST_F (WavFilesTest, WritesThirtyTwoBitFloatThatReadsBackBitForBit)
{
    auto samples = noise (2, 1000, 6);
    samples.setSample (0, 0, 1.75f);                 // beyond full scale
    samples.setSample (1, 1, -3.0f);
    samples.setSample (0, 2, 1.0e-30f);              // tiny, still exact in 32-bit float
    samples.setSample (1, 3, 0.123456789f);

    const auto file = folder_.getChildFile ("round trip.wav");
    juce::String error;
    ASSERT_TRUE (WavFiles::write (file, samples, 44100.0, error)) << error;
    EXPECT_EQ (fileNames(), juce::StringArray { "round trip.wav" }) << "no temporary file is left beside it";

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_TRUE (reader->usesFloatingPointData);

    const auto audio = WavFiles::read (file, error);
    ASSERT_TRUE (audio.has_value()) << error;
    EXPECT_EQ (audio->sampleRate, 44100.0);
    EXPECT_TRUE (equal (audio->samples, samples));
}

TEST_F (WavFilesTest, ReadRefusesWhatTheEffectCannotTakeAndNamesTheFile)
{
    const auto text = folder_.getChildFile ("notes.wav");
    text.replaceWithText ("not audio at all");
    const auto empty = folder_.getChildFile ("empty.wav");
    empty.create();
    const auto threeChannels = folder_.getChildFile ("three.wav");
    ASSERT_TRUE (writeWithJuce (threeChannels, 3, 48000.0));
    const auto tooSlow = folder_.getChildFile ("slow.wav");
    ASSERT_TRUE (writeWithJuce (tooSlow, 1, 4000.0));
    const auto aFolder = folder_.getChildFile ("folder.wav");
    aFolder.createDirectory();

    const struct
    {
        juce::File file;
        const char* reason;
    } cases[] {
        { folder_.getChildFile ("missing.wav"), "no such file" },
        { aFolder, "it is a folder" },
        { text, "is not a WAV file" },
        { empty, "is not a WAV file" },
        { threeChannels, "has 3 channels; the effect takes 1 or 2" },
        { tooSlow, "has an unusable sample rate of 4000 Hz" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.file.getFileName().toStdString());
        juce::String error;
        EXPECT_FALSE (WavFiles::read (testCase.file, error).has_value());
        EXPECT_TRUE (error.contains (testCase.reason)) << error;
        EXPECT_TRUE (error.contains (testCase.file.getFullPathName())) << error;
        EXPECT_FALSE (error.containsAnyOf ("\r\n")) << error;
    }
}

TEST_F (WavFilesTest, AFailedWriteLeavesNothingBehind)
{
    const auto samples = noise (1, 100, 7);
    juce::String error;

    // The folder is missing: nothing is created, not even the folder.
    const auto inMissingFolder = folder_.getChildFile ("missing/out.wav");
    EXPECT_FALSE (WavFiles::write (inMissingFolder, samples, sampleRate, error));
    EXPECT_TRUE (error.contains ("its folder does not exist")) << error;
    EXPECT_TRUE (fileNames().isEmpty());

    // The target cannot be replaced (a folder with something in it): it is refused before any
    // temporary file is written beside it, and the target stays as it was.
    const auto occupied = folder_.getChildFile ("out.wav");
    ASSERT_TRUE (occupied.createDirectory());
    ASSERT_TRUE (occupied.getChildFile ("keep.txt").replaceWithText ("keep"));
    EXPECT_FALSE (WavFiles::write (occupied, samples, sampleRate, error));
    EXPECT_TRUE (error.contains ("it is a folder")) << error;
    EXPECT_EQ (fileNames(), juce::StringArray { "out.wav" });
    EXPECT_EQ (occupied.getChildFile ("keep.txt").loadFileAsString(), "keep");
}
