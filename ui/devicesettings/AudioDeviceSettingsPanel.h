#pragma once

// The audio setup of one device type of an audio device manager: output and input device, active
// output and input channels, sample rate and buffer size, with a test tone, the device's own
// control panel and a device reset. The device selector (AudioDeviceSelectorComponent) makes one
// panel for the current device type, replaces it when the type changes and gives it its row
// height; the panel lays itself out and sets its own height. Everything it shows is read from the
// manager, every change is written to it; the panel keeps no settings of its own and rebuilds its
// controls on each change message of the manager. Message thread only.

#include "ui/lookandfeel/TavlenLookAndFeel.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tavlen
{
// What the selector hands to its settings panel and the panel to its channel lists.
struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;  // not owned
    // Fewest channels that must stay active and most that may be; with stereo pairs the lists
    // work in pairs and halve both. A maximum of 0 hides the inputs, or the TEST button and the
    // output channel list.
    int minNumInputChannels = 0, maxNumInputChannels = 0;
    int minNumOutputChannels = 0, maxNumOutputChannels = 0;
    bool useStereoPairs = false;
};

class AudioDeviceSettingsPanel : public juce::Component,
                                 public juce::ChangeListener
{
public:
    // The look-and-feel of the panel's three device buttons (TEST, CONTROL PANEL, RESET DEVICE):
    // the maker's base look-and-feel with a faint grey, rounded background and the semi-bold
    // 14-pixel font.
    class TextButtonLookAndFeel : public LookAndFeel
    {
    public:
        TextButtonLookAndFeel();

        // A rounded rectangle (corner 4) in the button colour, without outline; corners on a
        // connected edge stay square. Slightly more saturated with keyboard focus, half as opaque
        // when disabled, nudged towards its contrasting colour when highlighted or down, and
        // brighter while the mouse is over the button itself.
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonLookAndFeel)
    };

    class ChannelSelectorListBox;

    //==============================================================================
    // Scans the type for devices and starts listening to the manager; the controls are made by
    // the first updateAllControls.
    AudioDeviceSettingsPanel (juce::AudioIODeviceType& type, const AudioDeviceSetupDetails& setup,
                              bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSettingsPanel() override;

    // Re-reads everything from the manager, makes or deletes controls as the current device
    // allows, lays the panel out and sets its height.
    void updateAllControls();

    // Lays the controls out in rows of the selector's item height and sets the panel's height to
    // the rows used. Lays out nothing when the panel is not inside a selector.
    void resized() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateControlPanelButton();
    void updateResetButton();
    void updateSampleRateComboBox (juce::AudioIODevice* currentDevice);
    void updateBufferSizeComboBox (juce::AudioIODevice* currentDevice);
    bool closeStoppedDevice();
    void retireStoppedDevice();
    void retireStoppedDeviceSoon();
    std::unique_ptr<juce::ComboBox> makeDeviceBox();
    void rescanDevices();
    void addNamesToDeviceBox (juce::ComboBox& combo, bool isInputs);
    void updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate, bool updateBufferSize);
    void showCorrectDeviceName (juce::ComboBox* box, bool isInput);

    void toggleAdvancedSettings();
    void playTestSound();
    void showDeviceUIPanel();
    void resetDevice();

    //==============================================================================
    juce::AudioIODeviceType& type;
    const AudioDeviceSetupDetails setup;

    std::unique_ptr<juce::ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown, bufferSizeDropDown;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
                                 inputChanLabel, outputChanLabel;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<juce::Component> inputLevelMeter;
    std::unique_ptr<juce::TextButton> showUIButton, showAdvancedSettingsButton, resetDeviceButton;

    // Outlives the channel lists but not the buttons: the destructor takes it off the buttons first.
    TextButtonLookAndFeel textButtonLookAndFeel;

    std::unique_ptr<ChannelSelectorListBox> inputChanList, outputChanList;

    bool retirementPending = false;  // a stopped device is to be scanned past and closed

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
};
} // namespace Tavlen
