#pragma once

// What "Audio/MIDI Settings..." shows: the maker's device selector on the Standalone's own device
// manager, and above it the switch that mutes the live input (on by default, against feedback
// through speakers). It follows the selector's height, which changes with the device.

#include "ui/devicesettings/AudioDeviceSelectorComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen
{
class StandaloneAudioSettingsComponent : public juce::Component
{
public:
    // muteInput is the Standalone's own value; the switch is shown only when the input could feed
    // back into the output.
    StandaloneAudioSettingsComponent (juce::AudioDeviceManager& deviceManager, juce::Value& muteInput,
                                      bool showMuteSwitch, int maxInputChannels, int maxOutputChannels,
                                      bool showMidiOutput);

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    // The height that shows the switch and the whole selector.
    void setToRecommendedSize();

private:
    int switchRowHeight() const;

    AudioDeviceSelectorComponent deviceSelector;
    juce::Label muteLabel { {}, "Feedback Loop:" };
    juce::ToggleButton muteButton { "Mute audio input" };
    const bool showMuteSwitch;
    bool isLayingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneAudioSettingsComponent)
};
} // namespace Tavlen
