/*
 * Shows the audio and MIDI device settings: an optional device-type box, a settings panel for the
 * current type, an optional MIDI input list with Bluetooth pairing, and an optional MIDI output
 * box. updateAllControls does the refreshing, run by the constructor, by each change the device
 * manager broadcasts, by a one-second timer and after a type choice. It rebuilds the panel only
 * when the current type's name differs from audioDeviceSettingsCompType, refreshes the MIDI
 * controls, then lays out. resized stacks the controls downward and sets the component's own
 * height to fit, while isLayingOut stops the panel's resulting size change from re-entering it
 * through childBoundsChanged.
 */
#include "ui/devicesettings/AudioDeviceSelectorComponent.h"

#include "ui/devicesettings/AudioDeviceSettingsPanel.h"
#include "ui/devicesettings/MidiInputSelectorComponentListBox.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace Tavlen
{
namespace
{
juce::String getNoDeviceString() { return "<< " + juce::translate ("none") + " >>"; }
} // namespace

// The manager is held by reference and the destructor removes this listener from it, so it must
// outlive the component.
AudioDeviceSelectorComponent::AudioDeviceSelectorComponent (juce::AudioDeviceManager& dm,
                                                            int minInputChannelsToUse, int maxInputChannelsToUse,
                                                            int minOutputChannelsToUse, int maxOutputChannelsToUse,
                                                            bool showMidiInputOptions, bool showMidiOutputSelector,
                                                            bool showChannelsAsStereoPairsToUse,
                                                            bool hideAdvancedOptionsWithButtonToUse,
                                                            MidiDeviceAccess& midiDevicesToUse)
    : deviceManager (dm),
      itemHeight (24),
      minOutputChannels (minOutputChannelsToUse),
      maxOutputChannels (maxOutputChannelsToUse),
      minInputChannels (minInputChannelsToUse),
      maxInputChannels (maxInputChannelsToUse),
      showChannelsAsStereoPairs (showChannelsAsStereoPairsToUse),
      hideAdvancedOptionsWithButton (hideAdvancedOptionsWithButtonToUse),
      midiDevices (midiDevicesToUse)
{
    const auto& types = deviceManager.getAvailableDeviceTypes();

    // A type box only when there is a choice; without it, updateAllControls builds the panel for
    // type index 0.
    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<juce::ComboBox>();

        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem (types.getUnchecked (i)->getTypeName(), i + 1);

        addAndMakeVisible (deviceTypeDropDown.get());
        deviceTypeDropDown->onChange = [this] { updateDeviceType(); };

        deviceTypeDropDownLabel = std::make_unique<juce::Label> (juce::String(), juce::translate ("Audio device type"));
        deviceTypeDropDownLabel->setJustificationType (juce::Justification::centredRight);
        deviceTypeDropDownLabel->attachToComponent (deviceTypeDropDown.get(), true);
    }

    if (showMidiInputOptions)
    {
        midiInputsList = std::make_unique<MidiInputSelectorComponentListBox> (
            deviceManager, midiDevices, "(" + juce::translate ("No MIDI inputs available") + ")");
        addAndMakeVisible (midiInputsList.get());

        midiInputsLabel = std::make_unique<juce::Label> (juce::String(), juce::translate ("MIDI inputs"));
        midiInputsLabel->setJustificationType (juce::Justification::topRight);
        midiInputsLabel->attachToComponent (midiInputsList.get(), true);

        if (juce::BluetoothMidiDevicePairingDialogue::isAvailable())
        {
            bluetoothButton = std::make_unique<juce::TextButton> (juce::translate ("Bluetooth MIDI"),
                                                                  juce::translate ("Scan for bluetooth MIDI devices"));
            addAndMakeVisible (bluetoothButton.get());
            bluetoothButton->onClick = [this] { handleBluetoothButton(); };
        }
    }

    if (showMidiOutputSelector)
    {
        midiOutputSelector = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (midiOutputSelector.get());
        midiOutputSelector->onChange = [this] { updateMidiOutput(); };

        midiOutputLabel = std::make_unique<juce::Label> ("lm", juce::translate ("MIDI Output"));
        midiOutputLabel->attachToComponent (midiOutputSelector.get(), true);
    }

    deviceManager.addChangeListener (this);
    updateAllControls();
    startTimer (1000);
}

AudioDeviceSelectorComponent::~AudioDeviceSelectorComponent()
{
    deviceManager.removeChangeListener (this);
}

void AudioDeviceSelectorComponent::setItemHeight (int height)
{
    itemHeight = height;
    resized();
}

juce::ListBox* AudioDeviceSelectorComponent::getMidiInputSelector() const noexcept
{
    return midiInputsList.get();
}

//==============================================================================
void AudioDeviceSelectorComponent::resized()
{
    // Placing the panel below reports back through childBoundsChanged.
    const juce::ScopedValueSetter<bool> layingOut (isLayingOut, true);

    // r starts 35% of the width in, 15 pixels down and 60% wide, and is tall enough that the bands
    // taken from it do not run out; for a 400 pixel wide component that is x 140, width 240.
    juce::Rectangle<int> r (proportionOfWidth (0.35f), 15, proportionOfWidth (0.6f), 3000);
    // The spacing unit: 6 pixels at the default item height of 24, and three of them after the
    // type box.
    const auto space = itemHeight / 4;

    if (deviceTypeDropDown != nullptr)
    {
        deviceTypeDropDown->setBounds (r.removeFromTop (itemHeight));
        r.removeFromTop (space * 3);
    }

    if (audioDeviceSettingsComp != nullptr)
    {
        // The panel sets its own height when it lays itself out.
        audioDeviceSettingsComp->resized();
        audioDeviceSettingsComp->setBounds (r.removeFromTop (audioDeviceSettingsComp->getHeight())
                                                .withX (0)
                                                .withWidth (getWidth()));
        r.removeFromTop (space);
    }

    if (midiInputsList != nullptr)
    {
        const auto rowHeight = juce::jmin (22, itemHeight);
        const auto outline = midiInputsList->getOutlineThickness() * 2;
        // Example with item height 24, a one-pixel outline and 3 inputs: rows are 22, and the list
        // is max(46, min(68, preferredHeight)), so 68 when there is room; with no inputs it still
        // keeps two rows, 46.
        const auto preferredHeight = juce::jmin (itemHeight * 8, getHeight() - r.getY() - space - itemHeight);

        midiInputsList->setRowHeight (rowHeight);
        midiInputsList->setBounds (r.removeFromTop (juce::jmax (rowHeight * 2 + outline,
                                                                juce::jmin (rowHeight * midiInputsList->getNumRows() + outline,
                                                                            preferredHeight))));
        r.removeFromTop (space);
    }

    if (bluetoothButton != nullptr)
    {
        bluetoothButton->setBounds (r.removeFromTop (24));
        r.removeFromTop (space);
    }

    if (midiOutputSelector != nullptr)
        midiOutputSelector->setBounds (r.removeFromTop (itemHeight));

    r.removeFromTop (itemHeight);
    // The component's own height follows its contents: it ends one item height below the last
    // control.
    setSize (getWidth(), r.getY());
}

void AudioDeviceSelectorComponent::childBoundsChanged (juce::Component* child)
{
    // Only a size change of the panel itself lays out again, and not while resized is moving it.
    if (child != nullptr && child == audioDeviceSettingsComp.get() && ! isLayingOut)
        resized();
}

//==============================================================================
void AudioDeviceSelectorComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void AudioDeviceSelectorComponent::timerCallback()
{
    // The system's MIDI devices come and go without telling the manager.
    updateAllControls();
}

void AudioDeviceSelectorComponent::updateAllControls()
{
    // A manager that found no device of any type has chosen no type either: it gets the first,
    // so that its panel can say why there is no device, and a device chosen there opens.
    if (const auto& types = deviceManager.getAvailableDeviceTypes();
        deviceManager.getCurrentAudioDeviceType().isEmpty() && ! types.isEmpty())
        deviceManager.setCurrentAudioDeviceType (types.getFirst()->getTypeName(), false);

    const auto currentTypeName = deviceManager.getCurrentAudioDeviceType();

    if (deviceTypeDropDown != nullptr)
        deviceTypeDropDown->setText (currentTypeName, juce::dontSendNotification);

    // The panel is rebuilt only when none exists or the current type's name changed; the old one
    // is destroyed first.
    if (audioDeviceSettingsComp == nullptr || audioDeviceSettingsCompType != currentTypeName)
    {
        audioDeviceSettingsCompType = currentTypeName;
        audioDeviceSettingsComp.reset();

        // An out-of-range index, such as -1 when the box has nothing selected, gives a null type
        // from the array, and no panel is made.
        const auto typeIndex = deviceTypeDropDown == nullptr ? 0 : deviceTypeDropDown->getSelectedId() - 1;

        if (auto* type = deviceManager.getAvailableDeviceTypes()[typeIndex])
        {
            AudioDeviceSetupDetails details;
            details.manager = &deviceManager;
            details.minNumInputChannels = minInputChannels;
            details.maxNumInputChannels = maxInputChannels;
            details.minNumOutputChannels = minOutputChannels;
            details.maxNumOutputChannels = maxOutputChannels;
            details.useStereoPairs = showChannelsAsStereoPairs;

            auto panel = std::make_unique<AudioDeviceSettingsPanel> (*type, details, hideAdvancedOptionsWithButton);
            // The reference stays valid after ownership moves into the member, and the panel is
            // added before it fills its controls.
            auto& panelRef = *panel;
            audioDeviceSettingsComp = std::move (panel);
            addAndMakeVisible (panelRef);
            panelRef.updateAllControls();
        }
    }

    if (midiInputsList != nullptr)
    {
        // Re-reads the inputs, then refreshes the rows and redraws, on each update and so every
        // second.
        midiInputsList->updateDevices();
        midiInputsList->updateContent();
        midiInputsList->repaint();
    }

    if (midiOutputSelector != nullptr)
    {
        midiOutputSelector->clear();

        currentMidiOutputs = midiDevices.getAvailableOutputs();

        // The none item has ID -1, which updateMidiOutput turns into an empty identifier; output
        // IDs are their index in currentMidiOutputs plus one.
        midiOutputSelector->addItem (getNoDeviceString(), -1);
        midiOutputSelector->addSeparator();

        const auto defaultOutputIdentifier = midiDevices.getDefaultOutputIdentifier (deviceManager);

        for (int i = 0; i < currentMidiOutputs.size(); ++i)
        {
            const auto& output = currentMidiOutputs.getReference (i);
            midiOutputSelector->addItem (output.name, i + 1);

            // When no output matches the stored default, nothing is selected, not even the none
            // item.
            if (defaultOutputIdentifier.isNotEmpty() && output.identifier == defaultOutputIdentifier)
                midiOutputSelector->setSelectedId (i + 1);
        }
    }

    resized();
}

void AudioDeviceSelectorComponent::updateDeviceType()
{
    if (auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeDropDown->getSelectedId() - 1])
    {
        audioDeviceSettingsComp.reset();
        // true records the type as the user's choice, unlike the false of the automatic pick in
        // updateAllControls.
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        updateAllControls();  // makes a panel again, also when the type did not change
    }
}

void AudioDeviceSelectorComponent::updateMidiOutput()
{
    // Example: ID 3 selects currentMidiOutputs[2], as cached by the last rebuild; ID 0, nothing
    // selected, indexes -1 and the array gives an empty identifier, the same as none.
    const auto selectedId = midiOutputSelector->getSelectedId();

    if (selectedId == -1)
        midiDevices.setDefaultOutput (deviceManager, {});
    else
        midiDevices.setDefaultOutput (deviceManager, currentMidiOutputs[selectedId - 1].identifier);
}

void AudioDeviceSelectorComponent::handleBluetoothButton()
{
    // The permission request reports back through an empty callback, so the dialogue opens only if
    // permission holds once request returns; a later grant needs another click.
    if (! juce::RuntimePermissions::isGranted (juce::RuntimePermissions::bluetoothMidi))
        juce::RuntimePermissions::request (juce::RuntimePermissions::bluetoothMidi, [] (bool) {});

    if (juce::RuntimePermissions::isGranted (juce::RuntimePermissions::bluetoothMidi))
        juce::BluetoothMidiDevicePairingDialogue::open();
}
} // namespace Tavlen
