// The processor as a host first meets it: parameters, defaults, texts, layouts, answers.
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Reads the ID through AudioProcessorParameterWithID, so each parameter the processor exposes must
// derive from that class.
juce::String idOf (juce::AudioProcessorParameter* parameter)
{
    return dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->getParameterID();
}

// One row per exposed parameter: defaultNormalised is the 0..1 value the host sees, and
// defaultText is what getCurrentValueAsText shows at that default.
struct ParameterExpectation
{
    const char* id;
    const char* name;
    float defaultNormalised;
    const char* defaultText;
    const char* label;
};

// Rows must follow the order of getParameters, because the loop pairs row i with parameter i;
// rateFreqSync's default of 3/18 is step 3 of its 0..18 range and reads "1/1".
const ParameterExpectation expectedParameters[] {
    { "BWbt_000000", "onBypass", 1.0f, "On", "" },
    { "BWbt_000100", "linkOn", 0.0f, "Off", "" },
    { "BWbt_000200", "rateSensitivity", 0.0f, "0.00", "" },
    { "BWbt_000300", "rateRise", 0.0f, "0.0", "ms" },
    { "BWbt_000400", "rateInvertOn", 0.0f, "Off", "" },
    { "BWbt_000500", "rateFreq", 0.76973f, "7.11", "Hz" },
    { "BWbt_000501", "rateFreqSync", 3.0f / 18.0f, "1/1", "" },
    { "BWbt_000600", "depthSensitivity", 0.0f, "0.00", "" },
    { "BWbt_000700", "depthRise", 0.0f, "0.0", "ms" },
    { "BWbt_000800", "depthInvertOn", 0.0f, "Off", "" },
    { "BWbt_000900", "depthAmount", 0.36598f, "3.66", "" },
    { "BWbt_001000", "level", 0.75291f, "7.53", "" },
    { "BWbt_001100", "stereo", 0.0f, "Off", "" },
    { "BWbt_001200", "syncOn", 0.0f, "Off", "" },
};
} // namespace

// Every parameter is checked twice, through its own object and through the processor's
// getParameterNameAt, and getValue must equal the default, so a new processor starts at its
// defaults without any preparation.
TEST (ProcessorCore, ExposesTheFourteenParametersInOrderWithTheirDefaultsAndTexts)
{
    BrenvikWobbletonAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // ASSERT rather than EXPECT, so that a wrong count stops the test before the loop indexes past
    // the fourteen rows of expectedParameters.
    ASSERT_EQ (parameters.size(), 14);

    for (int i = 0; i < 14; ++i)
    {
        const auto& expected = expectedParameters[i];
        // Each failure inside the loop is labelled with the parameter's name, so a mismatch points
        // to its row.
        SCOPED_TRACE (expected.name);
        auto* parameter = parameters[i];
        EXPECT_EQ (idOf (parameter), expected.id);
        EXPECT_EQ (parameter->getName (100), expected.name);
        // The 1e-6 tolerance absorbs float rounding of the five-digit defaults such as 0.76973.
        EXPECT_NEAR (parameter->getDefaultValue(), expected.defaultNormalised, 1.0e-6f);
        EXPECT_NEAR (parameter->getValue(), expected.defaultNormalised, 1.0e-6f);
        // The text is compared at the default, so it must match the converter output for that
        // value, e.g. level 0.75291 gives "7.53".
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected.defaultText);
        EXPECT_EQ (parameter->getLabel(), expected.label);
        EXPECT_EQ (processor.getParameterNameAt (i), expected.name);
    }

    EXPECT_EQ (processor.getBypassParameter(), nullptr) << "the host adds its own master bypass";
}

TEST (ProcessorCore, FixedAnswersToTheFramework)
{
    BrenvikWobbletonAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Brenvik Wobbleton");
    EXPECT_NEAR (processor.getTailLengthSeconds(), 0.024, 1.0e-9) << "the longest delay: 4 ms centre and 20 ms depth";
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    // The main bus defaults to two channels both ways, although mono layouts are also accepted
    // (see AcceptsMonoAndStereoLayoutsOnly).
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

// The static converters take a normalised x and a maximum length; 0 or a negative length leaves
// the text whole, and a positive one cuts it to that many characters without rounding, e.g.
// "4000.0" at 3 gives "400".
TEST (ProcessorCore, ValueTextsFollowTheControlCurveAndHonourTheLengthLimit)
{
    // toText matches the signature of the processor's static text converters, so one table can
    // drive all three.
    struct Case
    {
        juce::String (*toText) (float, int);
        float x;
        int maximumLength;
        const char* expected;
    };

    // The curves are not linear in x: rate 0.5 gives 2.00 Hz but 1.0 gives 20.00, and rise 0.5
    // gives 400.0 ms but 1.0 gives 4000.0; scaledValueToText is x times 10 with two decimals.
    const Case cases[] {
        { BrenvikWobbletonAudioProcessor::rateToText, 0.76973f, 0, "7.11" },
        { BrenvikWobbletonAudioProcessor::rateToText, 0.76973f, 2, "7." },
        { BrenvikWobbletonAudioProcessor::rateToText, 0.5f, 0, "2.00" },
        { BrenvikWobbletonAudioProcessor::rateToText, 1.0f, 0, "20.00" },
        { BrenvikWobbletonAudioProcessor::riseTimeToText, 0.5f, 0, "400.0" },
        { BrenvikWobbletonAudioProcessor::riseTimeToText, 1.0f, 0, "4000.0" },
        { BrenvikWobbletonAudioProcessor::riseTimeToText, 1.0f, 3, "400" },
        { BrenvikWobbletonAudioProcessor::scaledValueToText, 0.36598f, 0, "3.66" },
        { BrenvikWobbletonAudioProcessor::scaledValueToText, 1.0f, 0, "10.00" },
        { BrenvikWobbletonAudioProcessor::scaledValueToText, 0.0f, -1, "0.00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.toText (c.x, c.maximumLength), c.expected) << "x = " << c.x << ", length " << c.maximumLength;
}

// Records hold plain ranges: rateFreq (index 5) is continuous up to 1, and rateFreqSync (index 6)
// is discrete over 0..18 with its default as the plain index 3.
TEST (ProcessorCore, ParameterRecordsConvertBetweenPlainAndNormalisedValues)
{
    BrenvikWobbletonAudioProcessor processor;
    const auto& records = processor.parameterRecords_;
    ASSERT_EQ (records.size(), 14);

    EXPECT_EQ (records[0]->maxValue, 0);
    EXPECT_EQ (records[0]->defaultValue, 1.0f);
    EXPECT_EQ (records[5]->maxValue, 1);
    EXPECT_FALSE (records[5]->isDiscrete);
    EXPECT_FLOAT_EQ (records[5]->defaultValue, 0.76973f);
    EXPECT_EQ (records[6]->maxValue, 18);
    EXPECT_TRUE (records[6]->isDiscrete);
    EXPECT_EQ (records[6]->defaultValue, 3.0f);

    // The division's default sits a hair below 1/6 and still reads back as index 3.
    const auto division = processor.getDefaultNormalisedValue (6);
    EXPECT_LT (division, 3.0f / 18.0f);
    // 18 times the stored default rounds to 3, so the host and the effect agree on the same
    // division.
    EXPECT_EQ (juce::roundToInt (division * 18.0f), 3);

    // Out-of-range indices on either side give 0 for the default and an empty name, not an error.
    EXPECT_EQ (processor.getDefaultNormalisedValue (14), 0.0f);
    EXPECT_EQ (processor.getDefaultNormalisedValue (-1), 0.0f);
    EXPECT_EQ (processor.getParameterNameAt (14), "");
}

// Mono input may feed mono or stereo output, stereo input only stereo output; a disabled input, a
// surround output and quad both ways are rejected.
TEST (ProcessorCore, AcceptsMonoAndStereoLayoutsOnly)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input, output;
        bool accepted;
    };

    const Case cases[] {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::disabled(), Set::mono(), false },
        { Set::stereo(), Set::create5point1(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };

    BrenvikWobbletonAudioProcessor processor;
    for (const auto& c : cases)
    {
        // Each layout has exactly one input bus and one output bus, the shape the processor's main
        // bus uses.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (ProcessorCore, ParameterRoadStoresTheSentValueAndPassesTheHeldValueToTheEffect)
{
    BrenvikWobbletonAudioProcessor processor;
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    const auto processOneBlock = [&] { block.clear(); processor.processBlock (block, midi); };

    // Not prepared yet: values are stored, the effect is not synchronised; the preparation
    // hands it every value as the parameters hold them.
    processor.rateFreqSync_->setValueNotifyingHost (0.52f);
    // The stored value is the raw 0.52 in set A (values[0]) of program 0, not a snapped one.
    EXPECT_FLOAT_EQ (processor.programs_[0].values[0][6], 0.52f);
    // 0.52 times 18 is 9.36, which rounds to index 9, shown as "1/4T".
    EXPECT_EQ (processor.rateFreqSync_->getCurrentValueAsText(), "1/4T");
    EXPECT_FALSE (processor.parametersSynced_);
    EXPECT_TRUE (processor.parametersChanged_);
    EXPECT_TRUE (processor.presetStateChanged_);
    processor.prepareToPlay (48000.0, 64);
    // The effect receives the held value 9/18 (0.5) rather than the 0.52 that was sent.
    EXPECT_FLOAT_EQ (processor.autoVibrato_.getParameter (6), 9.0f / 18.0f);

    // Once prepared, the effect hears of a change at the start of the next block, on the thread
    // that processes. A continuous value is clamped and snapped to the 0.00001 interval on its
    // way to the effect.
    processor.setParameterNotifyingHost (10, 0.1234567f);
    EXPECT_FLOAT_EQ (processor.programs_[0].values[0][10], 0.1234567f);
    processOneBlock();
    // 0.1234567 on the 0.00001 grid becomes 0.12346 at the effect, while the table above keeps the
    // value unsnapped.
    EXPECT_NEAR (processor.autoVibrato_.getParameter (10), 0.12346f, 1.0e-7f);

    // A switch goes through as sent.
    processor.setParameterNotifyingHost (12, 0.7f);
    processOneBlock();
    // 0.7 is not rounded to 0 or 1 for a switch; both the effect and the program table see it
    // unchanged.
    EXPECT_FLOAT_EQ (processor.autoVibrato_.getParameter (12), 0.7f);
    EXPECT_FLOAT_EQ (processor.getProgramValue (12), 0.7f);

    // The active set of the current program is the one written.
    processor.programs_[0].activeChannel = 1;
    processor.setParameterNotifyingHost (11, 0.25f);
    EXPECT_FLOAT_EQ (processor.programs_[0].values[1][11], 0.25f);
    // Set A is untouched by the write, so level keeps its default 0.75291 there.
    EXPECT_FLOAT_EQ (processor.programs_[0].values[0][11], 0.75291f);
}

// The framework stores a parameter's value before it calls the listeners, so when two threads
// write one parameter, the listener call of the older value may come last. The set that plays
// then keeps what the parameter holds, not the older value; a late call whose value the parameter
// still holds (the same step, the same note division) keeps the value as sent.
TEST (ProcessorCore, ALateListenerCallOfAnOlderValueLeavesTheSetWithWhatTheParameterHolds)
{
    // newer goes through the parameter object as usual; olderArrivingLate is then fed straight to
    // parameterValueChanged, imitating a listener call that arrives out of order.
    struct Case
    {
        const char* what;
        int index;
        float newer;
        float olderArrivingLate;
        float expectedInTheSet;
    };
    // 0.480001 lies on the same 0.00001 step as 0.48, and 0.52 gives the same index 9 as 9/18, so
    // those late values are kept; 0.2977, 3/18 and the switch's 1.0 differ from what is held and
    // lose.
    const Case cases[] {
        { "level, another value", 11, 0.48f, 0.2977f, 0.48f },
        { "level, the same step", 11, 0.48f, 0.480001f, 0.480001f },
        { "note division, another index", 6, 9.0f / 18.0f, 3.0f / 18.0f, 9.0f / 18.0f },
        { "note division, the same index", 6, 9.0f / 18.0f, 0.52f, 0.52f },
        { "switch, turned off since", 12, 0.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh processor for each case, so no stored value carries over between cases.
        BrenvikWobbletonAudioProcessor processor;
        auto* parameter = processor.getParameters()[c.index];

        parameter->setValueNotifyingHost (c.newer);
        processor.parameterValueChanged (c.index, c.olderArrivingLate);

        EXPECT_FLOAT_EQ (processor.getProgramValue (c.index), c.expectedInTheSet);
        // Whatever the set ends up with, the parameter object itself still reports the newer
        // value.
        EXPECT_FLOAT_EQ (parameter->getValue(), c.newer);
    }
}

TEST (ProcessorCore, OutOfRangeIndicesChangeNothing)
{
    BrenvikWobbletonAudioProcessor processor;
    // The whole program is copied by value, so the loop below compares against the table as it was
    // before the writes.
    const auto before = processor.programs_[0];

    processor.setParameterNotifyingHost (14, 0.5f);
    processor.setParameterNotifyingHost (-1, 0.5f);
    processor.parameterValueChanged (14, 0.5f);
    processor.parameterValueChanged (-1, 0.5f);

    EXPECT_EQ (processor.getProgramValue (14), 0.0f);
    EXPECT_EQ (processor.getProgramValue (-1), 0.0f);
    // No out-of-range call raises the flag, so nothing would be sent to the effect on the next
    // block.
    EXPECT_FALSE (processor.parametersChanged_);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (processor.programs_[0].values[0][i], before.values[0][i]);
}
