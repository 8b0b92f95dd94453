// The input level meter: what it draws for a level, and that it follows the manager's input
// level only while it is showing, and only when the level moved enough.
#include "ui/devicesettings/SimpleDeviceManagerInputLevelMeter.h"
#include "ui/devicesettings/DeviceSettingsTestSupport.h"

#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace DeviceTest;

namespace
{
struct MeterRecordingLookAndFeel : public juce::LookAndFeel_V4
{
    void drawLevelMeter (juce::Graphics&, int, int, float value) override { values.push_back (value); }
    std::vector<float> values;
};

// One sample: the manager's meter holds a peak and lets it decay sample by sample.
void feedInput (FakeDeviceManager& manager, float amplitude)
{
    manager.fakeDevice()->process ({ amplitude });
}
} // namespace

TEST (InputLevelMeter, DrawsTheCubeRootOfTheLevel)
{
    struct Case
    {
        float level, expectedValue;
    };

    FakeDeviceManager manager (typesOf (makeStandardType()));
    MeterRecordingLookAndFeel lookAndFeel;
    Tavlen::SimpleDeviceManagerInputLevelMeter meter (manager);
    meter.setLookAndFeel (&lookAndFeel);
    meter.setSize (60, 20);

    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 0.001f, 0.1f }, Case { 0.125f, 0.5f }, Case { 1.0f, 1.0f } })
    {
        meter.level = c.level;
        UiTest::snapshot (meter);
        ASSERT_FALSE (lookAndFeel.values.empty());
        EXPECT_NEAR (lookAndFeel.values.back(), c.expectedValue, 1.0e-5f) << "level " << c.level;
    }

    meter.setLookAndFeel (nullptr);
}

TEST (InputLevelMeter, FollowsTheInputOnlyWhileShowingAndOnlyWhenItMovedEnough)
{
    FakeDeviceManager manager (typesOf (makeStandardType()));
    ASSERT_EQ (manager.open ({}, "Desk Mic", 48000.0, 256, 2, 0), juce::String());
    Tavlen::SimpleDeviceManagerInputLevelMeter meter (manager);
    meter.setSize (60, 20);

    // Hidden: the meter stays at 0 whatever comes in.
    feedInput (manager, 0.5f);
    meter.timerCallback();
    EXPECT_EQ (meter.level, 0.0f);

    UiTest::DesktopHost host ({ 0, 0, 100, 40 });
    host.addAndMakeVisible (meter);
    ASSERT_TRUE (meter.isShowing());

    struct Step
    {
        float input, expectedLevel;
    };

    const Step steps[] = {
        { 0.6f, 0.6f },      // shown: jumps to the live level
        { 0.603f, 0.6f },    // moved by less than 0.005: kept
        { 0.61f, 0.61f },
        { 0.8f, 0.8f },
    };

    for (const auto& step : steps)
    {
        feedInput (manager, step.input);
        meter.timerCallback();
        EXPECT_FLOAT_EQ (meter.level, step.expectedLevel) << "input " << step.input;
    }

    host.removeChildComponent (&meter);
    meter.timerCallback();
    EXPECT_EQ (meter.level, 0.0f);

    host.addAndMakeVisible (meter);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.level, 0.8f);
    host.removeChildComponent (&meter);
}

TEST (InputLevelMeter, GoesDarkWhenTheInputFallsSilent)
{
    FakeDeviceManager manager (typesOf (makeStandardType()));
    ASSERT_EQ (manager.open ({}, "Desk Mic", 48000.0, 256, 2, 0), juce::String());
    MeterRecordingLookAndFeel lookAndFeel;
    Tavlen::SimpleDeviceManagerInputLevelMeter meter (manager);
    meter.setLookAndFeel (&lookAndFeel);
    meter.setSize (60, 20);
    UiTest::DesktopHost host ({ 0, 0, 100, 40 });
    host.addAndMakeVisible (meter);

    const auto silence = [&] (int numSamples) { manager.fakeDevice()->process (std::vector<float> ((size_t) numSamples, 0.0f)); };
    const auto drawnValue = [&]
    {
        UiTest::snapshot (meter);
        return lookAndFeel.values.back();
    };

    // A note, then its decay caught below 0.005 (the manager's meter loses 0.008 % a sample),
    // then silence: the manager's level drops to 0 from below 0.001.
    feedInput (manager, 0.6f);
    meter.timerCallback();
    silence (62000);
    meter.timerCallback();
    ASSERT_GT (meter.level, 0.001f);
    ASSERT_LT (meter.level, 0.005f);
    EXPECT_GT (drawnValue(), 0.1f);  // still a visible level on the cube-root scale

    silence (40000);
    ASSERT_EQ (manager.getInputLevelGetter()->getCurrentLevel(), 0.0);
    meter.timerCallback();
    EXPECT_EQ (meter.level, 0.0f);
    EXPECT_EQ (drawnValue(), 0.0f);

    host.removeChildComponent (&meter);
    meter.setLookAndFeel (nullptr);
}
