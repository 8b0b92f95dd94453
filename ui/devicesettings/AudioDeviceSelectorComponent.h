#pragma once

// The maker's audio and MIDI device selector: shows and changes the setup of an audio device
// manager handed to it. A device-type choice (when the manager offers more than one type), the
// settings panel of the current type (AudioDeviceSettingsPanel), and optionally the MIDI inputs
// with tick boxes, a Bluetooth MIDI pairing button and a default-MIDI-output choice. It keeps no
// settings of its own: it refreshes from the manager on every change message and once a second,
// and decides its own height; the hosting window gives it its width. Message thread only.

#include "ui/devicesettings/MidiDeviceAccess.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tavlen
{
class AudioDeviceSelectorComponent : public juce::Component,
                                     public juce::ChangeListener,
                                     public juce::Timer
{
public:
    // The manager (and midiDevices) must outlive the selector. The caller keeps
    // 0 <= minimum <= maximum for the inputs and for the outputs. The MIDI lists show the
    // system's devices unless another source of MIDI devices is handed in.
    AudioDeviceSelectorComponent (juce::AudioDeviceManager& deviceManager,
                                  int minInputChannels, int maxInputChannels,
                                  int minOutputChannels, int maxOutputChannels,
                                  bool showMidiInputOptions, bool showMidiOutputSelector,
                                  bool showChannelsAsStereoPairs, bool hideAdvancedOptionsWithButton,
                                  MidiDeviceAccess& midiDevices = MidiDeviceAccess::system());
    ~AudioDeviceSelectorComponent() override;

    // The height of one control row (24 at first); lays the selector out at once.
    void setItemHeight (int height);
    int getItemHeight() const noexcept { return itemHeight; }

    // The MIDI input list, or null when MIDI inputs are not shown.
    juce::ListBox* getMidiInputSelector() const noexcept;

    // Lays the controls out from the top and sets the selector's height to what they use.
    void resized() override;
    // The settings panel sets its own height (advanced settings shown or hidden, controls made or
    // deleted); the rows below it move with it at once, so that nothing overlaps until the next
    // refresh.
    void childBoundsChanged (juce::Component* child) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    juce::AudioDeviceManager& deviceManager;

    class MidiInputSelectorComponentListBox;

private:
    void updateAllControls();
    void updateDeviceType();
    void updateMidiOutput();
    void handleBluetoothButton();

    MidiDeviceAccess& midiDevices;
    bool isLayingOut = false;

    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeDropDownLabel;
    std::unique_ptr<juce::Component> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    int itemHeight = 24;
    const int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
    const bool showChannelsAsStereoPairs;
    const bool hideAdvancedOptionsWithButton;

    // The outputs listed at the last refresh; entry i is the combo box's item id i + 1.
    juce::Array<juce::MidiDeviceInfo> currentMidiOutputs;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
    std::unique_ptr<juce::ComboBox> midiOutputSelector;
    std::unique_ptr<juce::Label> midiInputsLabel, midiOutputLabel;
    std::unique_ptr<juce::TextButton> bluetoothButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSelectorComponent)
};
} // namespace Tavlen
