// The plug-in as real hosts meet it: the built VST3 and LV2 bundles, loaded through the framework's
// own hosting classes, must expose the 14 parameters under their IDs and turn a test signal into
// exactly the samples the processor produces in process for the same values, tempo, block size and
// channel layout.
//
// The host side does the same for both formats: it sets the values on the hosted parameters, then
// prepares the plug-in and plays. The formats differ in when the values reach the processor:
// - VST3: the host's parameter goes to the plug-in's edit controller at once (on the message
//   thread, while nothing plays), which sets the processor's parameter; the values are in place
//   when the processor is prepared, as with the host program (brenvik-wobbleton), which is the
//   reference.
// - LV2: the client prepares the processor when the plug-in is instantiated, with its defaults, and
//   receives the values as events at the start of the first block; the effect glides to the changed
//   ones. The reference is the host layer driven the same way (wobbleton_reference_render).
// Both references run in programs of their own: this one compiles JUCE with plug-in hosting and
// must not hold a second, differently configured copy of the framework.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include "helpers/HostileSession.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace
{
const juce::File vst3Bundle { WOBBLETON_VST3_BUNDLE };
const juce::File lv2Bundle { WOBBLETON_LV2_BUNDLE };
const juce::String lv2Uri { WOBBLETON_LV2_URI };
const juce::File hostProgram { WOBBLETON_HOST_PROGRAM };
const juce::File referenceRenderer { WOBBLETON_REFERENCE_RENDER };

enum class Format { vst3, lv2 };

std::string formatName (Format format) { return format == Format::vst3 ? "VST3" : "LV2"; }

struct ParameterName
{
    const char* id;
    const char* name;
};

const ParameterName parameterNames[] {
    { "BWbt_000000", "onBypass" },         { "BWbt_000100", "linkOn" },         { "BWbt_000200", "rateSensitivity" },
    { "BWbt_000300", "rateRise" },         { "BWbt_000400", "rateInvertOn" },   { "BWbt_000500", "rateFreq" },
    { "BWbt_000501", "rateFreqSync" },     { "BWbt_000600", "depthSensitivity" }, { "BWbt_000700", "depthRise" },
    { "BWbt_000800", "depthInvertOn" },    { "BWbt_000900", "depthAmount" },    { "BWbt_001000", "level" },
    { "BWbt_001100", "stereo" },           { "BWbt_001200", "syncOn" },
};

// The ID under which a hosted parameter shows a plug-in's parameter ID. The framework's VST3 client
// numbers each parameter by the hash of its ID with the top bit cleared; its LV2 client makes it a
// property URI, the plug-in's URI and the ID, which the framework's LV2 host marks with "des:".
juce::String publishedId (Format format, const juce::String& id)
{
    if (format == Format::lv2)
        return "des:" + lv2Uri + ":" + id;

    return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, Format format, const juce::String& id)
{
    const auto wanted = publishedId (format, id);

    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == wanted)
                return parameter;

    return nullptr;
}

//==============================================================================
// Loading. The formats are registered and the bundles scanned once for the whole run, on the
// message thread.
class PluginFormats : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        vst3_ = std::make_unique<juce::VST3PluginFormat>();
        lv2_ = std::make_unique<juce::LV2PluginFormat>();

        vst3_->findAllTypesForFile (vst3Types_, vst3Bundle.getFullPathName());

        // An absolute folder that holds only our bundle. The LV2 world also knows the plug-ins
        // installed on the machine: only our URI is described and instantiated.
        const auto found = lv2_->searchPathsForPlugins (juce::FileSearchPath (lv2Bundle.getParentDirectory().getFullPathName()),
                                                        true, false);
        if (found.contains (lv2Uri))
            lv2_->findAllTypesForFile (lv2Types_, lv2Uri);
    }

    static void TearDownTestSuite()
    {
        vst3Types_.clear();
        lv2Types_.clear();
        vst3_.reset();
        lv2_.reset();
    }

    static std::unique_ptr<juce::AudioPluginInstance> load (Format format, double sampleRate, int blockSize)
    {
        const auto& types = format == Format::vst3 ? vst3Types_ : lv2Types_;
        if (types.size() != 1)
        {
            ADD_FAILURE() << formatName (format) << ": expected one plug-in in "
                          << (format == Format::vst3 ? vst3Bundle : lv2Bundle).getFullPathName() << ", found " << types.size();
            return {};
        }

        juce::String error;
        auto& pluginFormat = format == Format::vst3 ? static_cast<juce::AudioPluginFormat&> (*vst3_) : *lv2_;
        auto instance = pluginFormat.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
        if (instance == nullptr)
            ADD_FAILURE() << formatName (format) << ": cannot create the plug-in: " << error;
        return instance;
    }

private:
    static inline std::unique_ptr<juce::VST3PluginFormat> vst3_;
    static inline std::unique_ptr<juce::LV2PluginFormat> lv2_;
    static inline juce::OwnedArray<juce::PluginDescription> vst3Types_;
    static inline juce::OwnedArray<juce::PluginDescription> lv2Types_;
};

juce::AudioProcessor::BusesLayout layoutOf (int inputChannels, int outputChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputChannels));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outputChannels));
    return layout;
}

//==============================================================================
// The test signal: plucked tones starting every 150 ms (onsets for both detectors), a different
// note on each channel, over faint noise.
juce::AudioBuffer<float> testSignal (int numChannels, double sampleRate, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (4711);
    const auto noteLength = (int) (0.15 * sampleRate);
    const double frequencies[] { 196.0, 293.66 };

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto note = i / noteLength;
            const auto t = (double) (i % noteLength) / sampleRate;
            const auto frequency = frequencies[channel] * (1.0 + 0.25 * (note % 3));
            samples[i] = (float) (0.5 * std::exp (-t * 12.0) * std::sin (juce::MathConstants<double>::twoPi * frequency * t)
                                  + 0.002 * (random.nextDouble() * 2.0 - 1.0));
        }
    }

    return buffer;
}

// How many samples of two equally shaped buffers differ, and the first of them.
struct Difference
{
    int count = 0;
    int channel = -1;
    int sample = -1;
    float a = 0.0f;
    float b = 0.0f;
};

Difference compare (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    Difference difference;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            if (a.getSample (channel, i) == b.getSample (channel, i))
                continue;
            if (difference.count++ == 0)
            {
                difference.channel = channel;
                difference.sample = i;
                difference.a = a.getSample (channel, i);
                difference.b = b.getSample (channel, i);
            }
        }
    }
    return difference;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) samples.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
}

std::optional<juce::AudioBuffer<float>> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, (int) reader->lengthInSamples, 0, true, true);
    return samples;
}

// Every digit a float needs to come back unchanged from text.
juce::String exactText (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.9g", value);
    return text;
}

//==============================================================================
struct Setting
{
    const char* id;
    float value;
};

struct RenderCase
{
    const char* name;
    int inputChannels;
    int outputChannels;
    double sampleRate;
    int blockSize;
    std::optional<double> bpm;
    // In parameter order, none at its default. Every value lies on its parameter's grid (the
    // continuous ones step by 0.00001, the note division by 1/18), so the processor holds exactly
    // the value sent, whichever road it took; a value off the grid would be snapped on arrival and
    // a VST3 host that sends it again with the first block would then deliver a second change.
    std::vector<Setting> settings;
    bool effectOn = true;
};

std::ostream& operator<< (std::ostream& stream, const RenderCase& renderCase) { return stream << renderCase.name; }

// A free rate with linked detectors and the stereo spread on.
const std::vector<Setting> freeRateStereo {
    { "BWbt_000100", 1.0f },  { "BWbt_000200", 0.75f }, { "BWbt_000300", 0.25f }, { "BWbt_000500", 0.625f },
    { "BWbt_000600", 0.5f },  { "BWbt_000700", 0.375f }, { "BWbt_000900", 0.75f }, { "BWbt_001000", 0.5f },
    { "BWbt_001100", 1.0f },
};

// The rate locked to the tempo (a 1/4 triplet), both swells inverted.
const std::vector<Setting> tempoSyncedInverted {
    { "BWbt_000200", 0.5f }, { "BWbt_000300", 0.5f }, { "BWbt_000400", 1.0f }, { "BWbt_000501", 0.5f },
    { "BWbt_000600", 0.25f }, { "BWbt_000700", 0.125f }, { "BWbt_000800", 1.0f }, { "BWbt_000900", 0.625f },
    { "BWbt_001000", 0.625f }, { "BWbt_001200", 1.0f },
};

// The effect switched off: the on/off crossfade to the dry signal.
const std::vector<Setting> switchedOff { { "BWbt_000000", 0.0f }, { "BWbt_000900", 0.75f } };

// A host's play head that reports only a tempo.
class TempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit TempoPlayHead (double bpm) : bpm_ (bpm) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm_);
        return info;
    }

private:
    double bpm_;
};

class PluginRendering : public PluginFormats,
                        public ::testing::WithParamInterface<RenderCase>
{
protected:
    void SetUp() override
    {
        folder_ = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wobbleton-formats-" + juce::Uuid().toString());
        ASSERT_TRUE (folder_.createDirectory());
    }

    void TearDown() override { folder_.deleteRecursively(); }

    // The host's side: values on the hosted parameters, then preparation, then blocks. The first
    // preparation is at 1024 samples or the block size if longer, as the host layer prepares.
    juce::AudioBuffer<float> renderHosted (Format format, const juce::AudioBuffer<float>& input)
    {
        const auto& renderCase = GetParam();
        const auto preparedSize = juce::jmax (1024, renderCase.blockSize);
        auto plugin = load (format, renderCase.sampleRate, preparedSize);
        if (plugin == nullptr)
            return {};

        if (! plugin->setBusesLayout (layoutOf (renderCase.inputChannels, renderCase.outputChannels)))
        {
            ADD_FAILURE() << formatName (format) << " refuses " << renderCase.inputChannels << " -> " << renderCase.outputChannels;
            return {};
        }

        for (const auto& setting : renderCase.settings)
        {
            auto* parameter = findParameter (*plugin, format, setting.id);
            if (parameter == nullptr)
            {
                ADD_FAILURE() << formatName (format) << " has no parameter " << setting.id;
                return {};
            }
            parameter->setValue (setting.value);
        }

        std::optional<TempoPlayHead> playHead;
        if (renderCase.bpm.has_value())
            plugin->setPlayHead (&playHead.emplace (*renderCase.bpm));

        plugin->prepareToPlay (renderCase.sampleRate, preparedSize);

        // The input, then silence for as long as the format reports a tail, as a host bounces.
        const auto inputSamples = input.getNumSamples();
        const auto numSamples = inputSamples + (int) std::lround (plugin->getTailLengthSeconds() * renderCase.sampleRate);
        const auto channels = juce::jmax (renderCase.inputChannels, renderCase.outputChannels);
        juce::AudioBuffer<float> output (renderCase.outputChannels, numSamples);
        juce::AudioBuffer<float> hostBlock (channels, renderCase.blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < numSamples; start += renderCase.blockSize)
        {
            const auto blockSamples = juce::jmin (renderCase.blockSize, numSamples - start);
            juce::AudioBuffer<float> block (hostBlock.getArrayOfWritePointers(), channels, blockSamples);
            block.clear();
            const auto inputInBlock = juce::jlimit (0, blockSamples, inputSamples - start);
            for (int channel = 0; channel < renderCase.inputChannels && inputInBlock > 0; ++channel)
                block.copyFrom (channel, 0, input, channel, start, inputInBlock);

            plugin->processBlock (block, midi);
            midi.clear();

            for (int channel = 0; channel < renderCase.outputChannels; ++channel)
                output.copyFrom (channel, start, block, channel, 0, blockSamples);
        }

        plugin->releaseResources();
        plugin->setPlayHead (nullptr);
        return output;
    }

    // The in-process processor, run by program on the same WAV with the same values.
    std::optional<juce::AudioBuffer<float>> renderReference (const juce::File& program, const juce::AudioBuffer<float>& input)
    {
        const auto& renderCase = GetParam();
        const auto inputFile = folder_.getChildFile ("in.wav");
        const auto outputFile = folder_.getChildFile ("reference.wav");
        if (! writeWav (inputFile, input, renderCase.sampleRate))
        {
            ADD_FAILURE() << "cannot write " << inputFile.getFullPathName();
            return {};
        }

        juce::StringArray arguments { program.getFullPathName() };
        for (const auto& setting : renderCase.settings)
            arguments.addArray ({ "--set", juce::String (setting.id) + "=" + exactText (setting.value) });
        if (renderCase.bpm.has_value())
            arguments.addArray ({ "--bpm", exactText (*renderCase.bpm) });
        arguments.addArray ({ "--block", juce::String (renderCase.blockSize), "--channels", juce::String (renderCase.outputChannels),
                              inputFile.getFullPathName(), outputFile.getFullPathName() });

        juce::ChildProcess process;
        if (! process.start (arguments))
        {
            ADD_FAILURE() << "cannot start " << program.getFullPathName();
            return {};
        }
        const auto text = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        if (process.getExitCode() != 0)
        {
            ADD_FAILURE() << arguments.joinIntoString (" ") << "\nexited with " << process.getExitCode() << ": " << text;
            return {};
        }

        auto output = readWav (outputFile);
        if (! output.has_value())
            ADD_FAILURE() << "cannot read " << outputFile.getFullPathName();
        return output;
    }

    void expectHostedEqualsReference (Format format, const juce::File& referenceProgram)
    {
        const auto& renderCase = GetParam();
        const auto input = testSignal (renderCase.inputChannels, renderCase.sampleRate, (int) (0.8 * renderCase.sampleRate));

        auto hosted = renderHosted (format, input);
        auto reference = renderReference (referenceProgram, input);
        ASSERT_EQ (hosted.getNumChannels(), renderCase.outputChannels);
        ASSERT_TRUE (reference.has_value());
        ASSERT_EQ (reference->getNumChannels(), renderCase.outputChannels);

        // Both run on past the input for the tail: the host program for the effect's longest
        // delay rounded up, a VST3 host for the tail in whole samples the plug-in reports
        // (rounded to nearest). LV2 has no tail to report, and its reference renders none.
        const auto tailSamples = format == Format::vst3 ? (int) std::ceil (0.024 * renderCase.sampleRate) : 0;
        ASSERT_EQ (reference->getNumSamples(), input.getNumSamples() + tailSamples);
        ASSERT_LE (std::abs (hosted.getNumSamples() - reference->getNumSamples()), 1);
        const auto common = juce::jmin (hosted.getNumSamples(), reference->getNumSamples());
        hosted.setSize (renderCase.outputChannels, common, true);
        reference->setSize (renderCase.outputChannels, common, true);

        const auto difference = compare (hosted, *reference);
        EXPECT_EQ (difference.count, 0) << formatName (format) << " differs from the in-process render in " << difference.count
                                        << " samples, first at channel " << difference.channel << ", sample " << difference.sample
                                        << ": " << difference.a << " instead of " << difference.b;

        if (! renderCase.effectOn)
            return;

        // The hosted plug-in really ran the effect: the signal came out changed.
        juce::AudioBuffer<float> dry (renderCase.outputChannels, hosted.getNumSamples());
        dry.clear();
        for (int channel = 0; channel < renderCase.outputChannels; ++channel)
            dry.copyFrom (channel, 0, input, juce::jmin (channel, renderCase.inputChannels - 1), 0, input.getNumSamples());
        EXPECT_GT (compare (hosted, dry).count, input.getNumSamples() / 2);
    }

    juce::File folder_;
};

class Vst3Rendering : public PluginRendering {};
class Lv2Rendering : public PluginRendering {};
} // namespace

//==============================================================================
TEST_F (PluginFormats, BothFormatsPublishTheFourteenParametersUnderTheirIds)
{
    for (const auto format : { Format::vst3, Format::lv2 })
    {
        SCOPED_TRACE (formatName (format));
        const auto plugin = load (format, 48000.0, 1024);
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (plugin->getName(), "Brenvik Wobbleton");

        for (const auto& expected : parameterNames)
        {
            auto* parameter = findParameter (*plugin, format, expected.id);
            ASSERT_NE (parameter, nullptr) << expected.id;
            EXPECT_EQ (parameter->getName (100), expected.name) << expected.id;
        }
    }
}

// The processor's 12 programs belong to its editor and its state: a host lists none, has no
// "Program" parameter to automate, and sees only the 14 parameters and the bypass.
TEST_F (PluginFormats, HostsSeeNoProgramsAndNoProgramParameter)
{
    for (const auto format : { Format::vst3, Format::lv2 })
    {
        SCOPED_TRACE (formatName (format));
        const auto plugin = load (format, 48000.0, 1024);
        ASSERT_NE (plugin, nullptr);

        EXPECT_EQ (plugin->getNumPrograms(), 0);
        EXPECT_EQ (plugin->getParameters().size(), 15);
        for (auto* parameter : plugin->getParameters())
            EXPECT_FALSE (parameter->getName (100).containsIgnoreCase ("program")) << parameter->getName (100);
    }
}

// Choosing a note division from the list an LV2 host offers selects exactly that division: the
// description's range, default and list agree, and the framework's LV2 host, reading them, sends
// each division's index (the plug-in's parameter reads plain values 0..18 as those indexes).
TEST_F (PluginFormats, Lv2NoteDivisionListSelectsEachListedDivision)
{
    const juce::StringArray divisions { "8/1", "4/1", "2/1", "1/1", "1/2D", "1/2", "1/2T", "1/4D", "1/4", "1/4T",
                                        "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T" };

    // The generated description.
    const auto ttl = lv2Bundle.getChildFile ("dsp.ttl").loadFileAsString();
    auto statement = ttl.fromFirstOccurrenceOf ("plug:BWbt_000501\n", false, false).upToFirstOccurrenceOf ("\n\n", false, false);
    EXPECT_TRUE (statement.contains ("lv2:default 3 ;")) << statement;
    EXPECT_TRUE (statement.contains ("lv2:minimum 0 ;")) << statement;
    EXPECT_TRUE (statement.contains ("lv2:maximum 18")) << statement;

    juce::StringArray labels, values;
    statement = statement.fromFirstOccurrenceOf ("lv2:scalePoint", false, false);
    while (statement.contains ("rdfs:label \""))
    {
        statement = statement.fromFirstOccurrenceOf ("rdfs:label \"", false, false);
        labels.add (statement.upToFirstOccurrenceOf ("\"", false, false));
        values.add (statement.fromFirstOccurrenceOf ("rdf:value ", false, false).upToFirstOccurrenceOf (" ", false, false));
    }
    EXPECT_EQ (labels, divisions);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ (values[i], juce::String (i)) << labels[i];

    EXPECT_FALSE (ttl.contains ("foaf:mbox <>")) << "an empty mailbox shows as a file address";

    // The framework's LV2 host.
    const auto plugin = load (Format::lv2, 48000.0, 1024);
    ASSERT_NE (plugin, nullptr);
    auto* parameter = findParameter (*plugin, Format::lv2, "BWbt_000501");
    ASSERT_NE (parameter, nullptr);
    EXPECT_EQ (parameter->getNumSteps(), 19);
    EXPECT_NEAR (parameter->getDefaultValue() * 18.0f, 3.0f, 1.0e-4f);

    for (int i = 0; i < divisions.size(); ++i)
    {
        const auto chosen = parameter->getValueForText (divisions[i]);
        EXPECT_NEAR (chosen * 18.0f, (float) i, 1.0e-4f) << divisions[i];
        EXPECT_EQ (parameter->getText (chosen, 100), divisions[i]);
    }
}

TEST_F (PluginFormats, Vst3AcceptsTheProcessorsChannelLayoutsAndRefusesStereoToMono)
{
    const auto plugin = load (Format::vst3, 48000.0, 1024);
    ASSERT_NE (plugin, nullptr);

    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layoutOf (1, 1)));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layoutOf (1, 2)));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layoutOf (2, 2)));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutOf (2, 1)));
}

// A VST3 host learns the effect's tail, its longest delay of 24 ms, in whole samples at the rate
// it set up, so that bounces and freezes keep the delayed end. (LV2 has no property for a tail.)
TEST_F (PluginFormats, Vst3ReportsTheTail)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const auto plugin = load (Format::vst3, rate, 1024);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 1024);
        EXPECT_NEAR (plugin->getTailLengthSeconds() * rate, 0.024 * rate, 0.5);
        plugin->releaseResources();
    }
}

TEST_P (Vst3Rendering, OutputEqualsTheHostProgramsRender)
{
    expectHostedEqualsReference (Format::vst3, hostProgram);
}

TEST_P (Lv2Rendering, OutputEqualsTheInProcessRenderWithValuesArrivingAtTheFirstBlock)
{
    expectHostedEqualsReference (Format::lv2, referenceRenderer);
}

// The hostile host of the processor's stress test, through the built bundles: seeded scripts of
// preparations at rates from 8 to 192 kHz, block sizes, automation of every hosted parameter, the
// switch toggled, absurd and missing tempos, and junk input. Every output sample is finite, and
// bounded once the input has been sane for a second.
TEST_F (PluginFormats, BothFormatsSurviveAHostileHost)
{
    for (const auto format : { Format::vst3, Format::lv2 })
    {
        for (std::uint32_t seed = 1; seed <= 3; ++seed)
        {
            SCOPED_TRACE (formatName (format) + ", script seed " + std::to_string (seed));
            auto plugin = load (format, 48000.0, 1024);
            ASSERT_NE (plugin, nullptr);

            std::vector<juce::AudioProcessorParameter*> parameters;
            for (const auto& expected : parameterNames)
            {
                parameters.push_back (findParameter (*plugin, format, expected.id));
                ASSERT_NE (parameters.back(), nullptr) << expected.id;
            }

            // The format clients take no block longer than prepared and offer no suspension or
            // programs to a host; the framework's LV2 client publishes stereo ports only.
            wobbleton::test::HostileSession::Options options;
            options.longerBlocks = false;
            options.suspendAndPrograms = false;
            options.maxSamples = 1'500'000;
            if (format == Format::lv2)
                options.layouts = { { 2, 2 } };

            std::mt19937 random (seed);
            std::vector<std::uint8_t> script (500);
            for (auto& byte : script)
                byte = (std::uint8_t) (random() >> 24);

            wobbleton::test::ScriptReader reader (script.data(), script.size());
            wobbleton::test::HostileSession session (*plugin, parameters, options);
            EXPECT_TRUE (session.play (reader)) << session.failure();
            EXPECT_GT (session.blocksPlayed(), 50);
            plugin->releaseResources();
        }
    }
}

// Sample rate, block size and tempo vary with the case; mono layouts only where the format has
// them (the framework's LV2 client publishes the processor's default stereo ports only).
INSTANTIATE_TEST_SUITE_P (Cases, Vst3Rendering, ::testing::Values (
    RenderCase { "stereo_free_rate", 2, 2, 48000.0, 512, {}, freeRateStereo },
    RenderCase { "mono_to_stereo_tempo_synced", 1, 2, 48000.0, 300, 100.0, tempoSyncedInverted },
    RenderCase { "mono_44k1_blocks_longer_than_1024", 1, 1, 44100.0, 1500, {}, freeRateStereo },
    RenderCase { "stereo_switched_off", 2, 2, 96000.0, 1024, {}, switchedOff, false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P (Cases, Lv2Rendering, ::testing::Values (
    RenderCase { "stereo_free_rate", 2, 2, 48000.0, 512, {}, freeRateStereo },
    RenderCase { "stereo_tempo_synced", 2, 2, 44100.0, 300, 100.0, tempoSyncedInverted },
    RenderCase { "stereo_switched_off", 2, 2, 96000.0, 1024, {}, switchedOff, false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
