/*
 * Tests the DSP framework's base behaviour through small concrete blocks: the name each class
 * reports, a fresh module's defaults, out-of-range parameter reads, the hook order of reset and
 * flush, the sample-rate classes behind ramp lengths, and how processInPlace routes buffers by
 * input channel count. DoublingModule and CallRecorder are minimal subclasses whose mono and
 * stereo paths, or state hooks, leave a trace the tests can compare exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dsp/AutoVibrato.h"
#include "dsp/ModulatingDelayLine.h"
#include "dsp/OnePole.h"
#include "dsp/RampLength.h"
#include "dsp/SmoothVolumeFx.h"
#include "dsp/WavetableVibratoOsc.h"

namespace
{
    // The smallest complete ModuleModel: mono processing doubles every sample, stereo processing
    // negates the right channel, so each path leaves a recognisable trace.
    class DoublingModule final : public ModuleModel
    {
    public:
        void processMono (float* buffer, int numSamples) override
        {
            for (int i = 0; i < numSamples; ++i)
                buffer[i] *= 2.0f;
        }

        // The left buffer is left alone, so after the stereo path only the right channel's signs
        // change, which tells it apart from the mono path's doubling.
        void processStereo (float*, float* right, int numSamples) override
        {
            for (int i = 0; i < numSamples; ++i)
                right[i] = -right[i];
        }

        // Empty parameter and lifecycle overrides only complete the abstract interface so the
        // class can be built.
        void setParameter (int, float) override {}
        void parameterChanged (int) override {}
        float getDefaultParameterValue (int) override { return 0.0f; }
        const char* getParameterName (int) override { return ""; }
        void prepare (int, bool) override {}
        void allocate (int, bool) override {}
        void initialise() override {}
    };

    class CallRecorder final : public DspBase
    {
    public:
        void clearState() override { calls.push_back ("clearState"); }
        void initState() override  { calls.push_back ("initState"); }

        // Appended in call order, so a test can check the exact sequence of hooks.
        std::vector<std::string> calls;
    };
}

TEST (DspFramework, EachBlockReportsTheNameOfTheNearestClassThatSetsOne)
{
    struct Case { std::unique_ptr<DspBase> block; const char* expected; };

    std::vector<Case> cases;
    cases.push_back ({ std::make_unique<DspBase>(), "DspBase" });
    cases.push_back ({ std::make_unique<ModulatingDelayLine>(), "DspBase" });
    cases.push_back ({ std::make_unique<WavetableVibratoOsc>(), "DspBase" });
    cases.push_back ({ std::make_unique<OnePole>(), "ModuleBase" });
    cases.push_back ({ std::make_unique<SmoothVolumeFx>(), "FxModuleBase" });
    // DoublingModule sets no name, so it reports the name of the nearest class above it,
    // ModuleModel.
    cases.push_back ({ std::make_unique<DoublingModule>(), "ModuleModel" });
    cases.push_back ({ std::make_unique<AutoVibrato>(), "AutoVibrato" });

    for (const auto& c : cases)
        EXPECT_STREQ (c.block->getName(), c.expected);
}

TEST (DspFramework, FreshModuleHasDefaultTempoNoBlockSizeAndNoParameters)
{
    DoublingModule module;

    EXPECT_FLOAT_EQ (module.getBpm(), 120.0f);
    EXPECT_EQ (module.getMaxBlockSize(), 0);
    EXPECT_EQ (module.getNumParameters(), 0);
    EXPECT_EQ (module.getParameters(), nullptr);
    // With no parameter array at all, index 0 still answers 0.
    EXPECT_FLOAT_EQ (module.getParameter (0), 0.0f);
    EXPECT_FLOAT_EQ (module.getSampleRate(), 44100.0f);
    EXPECT_EQ (module.getNumInputChannels(), 1);
    EXPECT_EQ (module.getNumOutputChannels(), 1);
    EXPECT_FALSE (module.queryOption());
}

TEST (DspFramework, GetParameterOutsideTheArrayAnswersZero)
{
    AutoVibrato module;
    ASSERT_EQ (module.getNumParameters(), 14);

    // Inside the 14 entries the stored defaults come back (1 at index 0, 0 at index 13); -1, 14
    // and 1000 fall outside and answer 0.
    EXPECT_FLOAT_EQ (module.getParameter (0), 1.0f);
    EXPECT_FLOAT_EQ (module.getParameter (13), 0.0f);

    for (int index : { -1, 14, 1000 })
        EXPECT_FLOAT_EQ (module.getParameter (index), 0.0f) << "index " << index;
}

TEST (DspFramework, ResetClearsSignalMemoryBeforeRestoringSettings)
{
    CallRecorder block;
    // reset clears the signal memory first and then restores settings; flush runs only the
    // clearing hook.
    block.reset();
    EXPECT_EQ (block.calls, (std::vector<std::string> { "clearState", "initState" }));

    block.calls.clear();
    block.flush();
    EXPECT_EQ (block.calls, (std::vector<std::string> { "clearState" }));
}

TEST (DspFramework, SampleRateClassesHaveTheirLowerBoundInclusive)
{
    struct Case { float sampleRateHz; int expectedLength; };
    // Ramp lengths double at 34050, 68000 and 136000 Hz, each bound inclusive: 34049.996 Hz stays
    // at 1024, 34050 Hz gets 2048, and NaN lands in the top class, 8192.
    const Case cases[] = {
        { 8000.0f, 1024 },   { 22050.0f, 1024 },  { 32000.0f, 1024 },  { 34049.996f, 1024 },
        { 34050.0f, 2048 },  { 44100.0f, 2048 },  { 48000.0f, 2048 },  { 67999.99f, 2048 },
        { 68000.0f, 4096 },  { 88200.0f, 4096 },  { 96000.0f, 4096 },  { 135999.98f, 4096 },
        { 136000.0f, 8192 }, { 176400.0f, 8192 }, { 192000.0f, 8192 }, { 384000.0f, 8192 },
        { std::numeric_limits<float>::quiet_NaN(), 8192 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (rampLengthForSampleRate (c.sampleRateHz), c.expectedLength) << c.sampleRateHz << " Hz";
}

TEST (DspFramework, ProcessInPlaceFollowsTheInputChannelCount)
{
    struct Case { int inputChannels; std::vector<float> first; std::vector<float> second; };
    const Case cases[] = {
        { 1, { 2.0f, -4.0f, 6.0f }, { 2.0f, -4.0f, 6.0f } },   // mono result copied to both
        { 2, { 1.0f, -2.0f, 3.0f }, { -7.0f, 8.0f, -9.0f } },  // stereo path
        { 3, { 1.0f, -2.0f, 3.0f }, { 7.0f, -8.0f, 9.0f } },   // unsupported: untouched
    };

    for (const auto& c : cases)
    {
        DoublingModule module;
        module.setNumInputChannels (c.inputChannels);
        std::vector<float> first { 1.0f, -2.0f, 3.0f };
        std::vector<float> second { 7.0f, -8.0f, 9.0f };

        // With one input channel the first buffer is doubled and copied into the second; with two
        // the right is negated and the left kept; with three neither buffer changes.
        module.processInPlace (first.data(), second.data(), 3);

        EXPECT_EQ (first, c.first) << c.inputChannels << " input channels";
        EXPECT_EQ (second, c.second) << c.inputChannels << " input channels";
    }
}
