#pragma once

// The device selector's list of MIDI inputs: one row per input device, with a tick box that
// enables or disables the device in the audio device manager. The list is its own model; the
// selector refreshes its devices. Message thread only.

#include "ui/devicesettings/AudioDeviceSelectorComponent.h"

namespace Tavlen
{
class AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox : public juce::ListBox,
                                                                        private juce::ListBoxModel
{
public:
    // noItemsText is drawn over the empty list.
    MidiInputSelectorComponentListBox (juce::AudioDeviceManager& deviceManager, MidiDeviceAccess& midiDevices,
                                       const juce::String& noItemsText);

    // Re-reads the MIDI input devices; the caller updates the content.
    void updateDevices();

    //==============================================================================
    // The list, then the empty-list message over it (and over the list's viewport).
    void paintOverChildren (juce::Graphics& g) override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

private:
    // Enables the row's device when it is disabled and the other way round; other rows do nothing.
    void flipEnablement (int row);

    juce::AudioDeviceManager& deviceManager;
    MidiDeviceAccess& midiDevices;
    const juce::String noItemsMessage;
    juce::Array<juce::MidiDeviceInfo> items;  // row i is items[i]

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputSelectorComponentListBox)
};
} // namespace Tavlen
