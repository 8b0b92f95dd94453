#pragma once

// The input level meter of the audio-device settings panel: polls the device manager's input
// level 20 times a second while it is showing and draws it with the look-and-feel's level meter,
// on a cube-root scale so that quiet signals still move it. It repaints only when the level moved
// by more than 0.005 or fell to silence, so a steady signal costs no drawing. Message thread only;
// the level object it reads is updated by the manager's audio callback.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen
{
struct SimpleDeviceManagerInputLevelMeter : public juce::Component,
                                            public juce::Timer
{
    explicit SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& m);

    // While showing: takes the manager's current level when it differs from the one drawn by more
    // than 0.005, or when it is 0 and the one drawn is not, and repaints. While hidden: falls back
    // to 0 without repainting.
    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    juce::AudioDeviceManager& manager;
    // Held for the meter's life: the manager measures the input only while someone holds it.
    juce::AudioDeviceManager::LevelMeter::Ptr inputLevelGetter;
    float level = 0;  // the level last drawn, linear

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDeviceManagerInputLevelMeter)
};
} // namespace Tavlen
