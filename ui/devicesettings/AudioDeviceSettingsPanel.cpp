/*
 * Runs the settings panel of one device type. Each change message from the manager runs
 * updateAllControls, which rescans or retires a stopped device, refills the device boxes, makes or
 * deletes the channel lists, rate and buffer boxes and buttons to match the running device, then
 * lays the panel out and sizes it. A user's choice goes through updateConfig, which edits a copy
 * of the manager's current setup and hands it back; the manager's next change message redraws the
 * panel. A device that is no longer open counts as stopped and is never treated as the running
 * one. Layout takes its row height from the enclosing selector.
 */
#include "ui/devicesettings/AudioDeviceSettingsPanel.h"

#include "ui/devicesettings/AudioDeviceSelectorComponent.h"
#include "ui/devicesettings/ChannelSelectorListBox.h"
#include "ui/devicesettings/DeviceComboBox.h"
#include "ui/devicesettings/DeviceListExplanation.h"
#include "ui/devicesettings/SimpleDeviceManagerInputLevelMeter.h"

namespace Tavlen
{
namespace
{
// The last item of every device box, with id -1, chosen to name no device.
juce::String getNoDeviceString() { return "<< " + juce::translate ("none") + " >>"; }

// What a device box shows when its type finds no device at all: why, where the type can tell (a
// JACK server that is not running or not answering, which the user can act on). A JACK type that
// cannot tell finds none exactly when no JACK server runs.
juce::String getNoDevicesFoundString (const juce::AudioIODeviceType& type)
{
    // Only a type that also implements DeviceListExplanation can give its own reason; an empty
    // reason falls through to the generic texts.
    if (auto* explaining = dynamic_cast<const DeviceListExplanation*> (&type))
        if (const auto why = explaining->whyNoDevices(); why.isNotEmpty())
            return "(" + juce::translate (why) + ")";

    // The type is recognised by its name alone, so only a type named exactly "JACK" gets the
    // server text.
    return type.getTypeName() == "JACK" ? "(" + juce::translate ("JACK server not running") + ")"
                                        : "(" + juce::translate ("no devices found") + ")";
}

// A device that stopped by itself: its server went away (JACK) and it cannot play again.
bool hasStopped (juce::AudioIODevice* device)
{
    // Null is not stopped: no device at all is a different case from one that was opened and then
    // closed by itself.
    return device != nullptr && ! device->isOpen();
}

// The current device, or null when there is none or it has stopped; every control that needs a
// working device reads it through here.
juce::AudioIODevice* getRunningDevice (juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    return hasStopped (device) ? nullptr : device;
}

// The bottom edge of the lowest child, hidden ones included, or 0 when the panel has no children.
int getLowestY (const juce::Component& parent)
{
    int y = 0;

    for (auto* child : parent.getChildren())
        y = juce::jmax (y, child->getBottom());

    return y;
}
} // namespace

AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& t, const AudioDeviceSetupDetails& setupDetails,
                                                    bool hideAdvancedOptionsWithButton)
    : type (t), setup (setupDetails)
{
    // Without this button the advanced settings are always shown (see advancedSettingsVisible in
    // resized).
    if (hideAdvancedOptionsWithButton)
    {
        // Keeps the panel's own look-and-feel, unlike the three device buttons.
        showAdvancedSettingsButton = std::make_unique<juce::TextButton> (juce::translate ("Show advanced settings..."));
        addAndMakeVisible (showAdvancedSettingsButton.get());
        showAdvancedSettingsButton->setClickingTogglesState (true);
        showAdvancedSettingsButton->onClick = [this] { toggleAdvancedSettings(); };
    }

    // Scanning first lets the stopped-device check below run against fresh device lists.
    type.scanForDevices();
    closeStoppedDevice();

    // From here on each change of the manager rebuilds the panel through changeListenerCallback.
    setup.manager->addChangeListener (this);
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    // Stops change callbacks before any member is destroyed.
    setup.manager->removeChangeListener (this);

    // The look-and-feel member goes before the buttons that use it.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->setLookAndFeel (nullptr);
}

//==============================================================================
void AudioDeviceSettingsPanel::updateAllControls()
{
    // An empty list may only mean that the server was not running at the last scan, and a
    // stopped device means that it went away since: the lists are read again, for a stopped
    // device once the messages it queued have run. A device still open over empty lists is one
    // whose server went away before it noticed (a list opened at that moment): it is about to
    // stop and say so, and the lists are read again then.
    auto* device = setup.manager->getCurrentAudioDevice();

    // A stopped device is handled later, from the message queue; the rescan for empty lists runs
    // at once because nothing is queued for it.
    if (hasStopped (device))
        retireStoppedDeviceSoon();
    else if (device == nullptr && type.getDeviceNames (false).isEmpty() && type.getDeviceNames (true).isEmpty())
        type.scanForDevices();

    // The device boxes come first so the buttons and lists below see the names the type now lists.
    updateOutputsComboBox();
    updateInputsComboBox();

    updateControlPanelButton();
    updateResetButton();

    // Channel lists, sample rate and buffer size exist only while a device runs; otherwise all of
    // them are deleted below.
    if (auto* currentDevice = getRunningDevice (*setup.manager))
    {
        // A list is shown only when there is a choice to make: with a minimum of 2 and a device
        // with 2 output channels, 2 < 2 fails and the list is removed, since all channels must
        // stay active anyway.
        if (setup.maxNumOutputChannels > 0
            && setup.minNumOutputChannels < currentDevice->getOutputChannelNames().size())
        {
            if (outputChanList == nullptr)
            {
                outputChanList = std::make_unique<ChannelSelectorListBox> (setup, ChannelSelectorListBox::audioOutputType,
                                                                           juce::translate ("(no audio output channels found)"));
                addAndMakeVisible (outputChanList.get());
                outputChanLabel = std::make_unique<juce::Label> (juce::String(), juce::translate ("Output Channels"));
                outputChanLabel->setJustificationType (juce::Justification::centredRight);
                outputChanLabel->attachToComponent (outputChanList.get(), true);
            }

            // A list made in an earlier update is kept and only refreshed from the manager.
            outputChanList->refresh();
        }
        else
        {
            outputChanLabel.reset();
            outputChanList.reset();
        }

        // Same rule as for the outputs, applied to the input channels.
        if (setup.maxNumInputChannels > 0
            && setup.minNumInputChannels < currentDevice->getInputChannelNames().size())
        {
            if (inputChanList == nullptr)
            {
                inputChanList = std::make_unique<ChannelSelectorListBox> (setup, ChannelSelectorListBox::audioInputType,
                                                                          juce::translate ("(no audio input channels found)"));
                addAndMakeVisible (inputChanList.get());
                inputChanLabel = std::make_unique<juce::Label> (juce::String(), juce::translate ("Input Channels"));
                inputChanLabel->setJustificationType (juce::Justification::centredRight);
                inputChanLabel->attachToComponent (inputChanList.get(), true);
            }

            inputChanList->refresh();
        }
        else
        {
            inputChanLabel.reset();
            inputChanList.reset();
        }

        updateSampleRateComboBox (currentDevice);
        updateBufferSizeComboBox (currentDevice);
    }
    else
    {
        inputChanLabel.reset();
        outputChanLabel.reset();
        sampleRateLabel.reset();
        bufferSizeLabel.reset();

        inputChanList.reset();
        outputChanList.reset();
        sampleRateDropDown.reset();
        bufferSizeDropDown.reset();

        // None, or why there is none to choose.
        showCorrectDeviceName (outputDeviceDropDown.get(), false);
        showCorrectDeviceName (inputDeviceDropDown.get(), true);
    }

    // Lets every child, old or newly made, pick up the current colours and fonts.
    sendLookAndFeelChange();
    // The height set next is measured from the bounds that this layout gives the children, plus a
    // 4-pixel margin.
    resized();
    setSize (getWidth(), getLowestY (*this) + 4);
}

// Any message from the manager rebuilds the whole panel; the sender is not looked at.
void AudioDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

//==============================================================================
void AudioDeviceSettingsPanel::resized()
{
    // The row height is the selector's item height, so the panel is laid out only while it sits
    // inside a selector.
    auto* selector = findParentComponentOfClass<AudioDeviceSelectorComponent>();

    if (selector == nullptr)
        return;

    const int h = selector->getItemHeight();
    const int space = h / 4;
    // A channel list grows with its rows up to 100 pixels.
    const int maxListBoxHeight = 100;
    // Controls go in the column from 35% to 95% of the width, leaving the left part for the
    // attached labels; the 3000-pixel height only keeps the removals from running out, and
    // r.getY() ends up as the height used. With a width of 400 the column is x 140, 240 wide.
    juce::Rectangle<int> r (proportionOfWidth (0.35f), 0, proportionOfWidth (0.6f), 3000);

    const auto layOutChannelList = [&] (ChannelSelectorListBox& list, juce::Label& label)
    {
        // Rows are at most 22 pixels, even when the item height is larger.
        list.setRowHeight (juce::jmin (22, h));
        list.setBounds (r.removeFromTop (list.getBestHeight (maxListBoxHeight)));
        // Placed after the list: the label spans the whole label column and is centred on the
        // list's height, however many rows it shows.
        label.setBounds (0, list.getBounds().getCentreY() - h / 2, r.getX(), h);
        r.removeFromTop (space);
    };

    if (inputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop (h);

        // The TEST button's width comes from the previous pass: it is fitted to its text below.
        inputLevelMeter->setBounds (row.removeFromRight (testButton != nullptr ? testButton->getWidth()
                                                                                : row.getWidth() / 6));
        row.removeFromRight (space);
        inputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    if (inputChanList != nullptr)
        layOutChannelList (*inputChanList, *inputChanLabel);

    // With an item height of 24 the space is 6 and this gap between the input and output sections
    // is 12 pixels.
    r.removeFromTop (space * 2);

    if (outputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop (h);

        if (testButton != nullptr)
        {
            // Fitted before it is placed, so the output box takes what is left of the row.
            testButton->changeWidthToFitText (h);
            testButton->setBounds (row.removeFromRight (testButton->getWidth()));
            row.removeFromRight (space);
        }

        outputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    if (outputChanList != nullptr)
        layOutChannelList (*outputChanList, *outputChanLabel);

    r.removeFromTop (space * 2);

    // The toggle is shown only when both advanced boxes exist, that is while a device runs.
    if (showAdvancedSettingsButton != nullptr && sampleRateDropDown != nullptr && bufferSizeDropDown != nullptr)
    {
        showAdvancedSettingsButton->setBounds (r.removeFromTop (h));
        r.removeFromTop (space);
        // Fitting after placing keeps the left edge and shrinks the button to its text.
        showAdvancedSettingsButton->changeWidthToFitText();
    }

    // No toggle button means the advanced settings are always shown.
    const bool advancedSettingsVisible = showAdvancedSettingsButton == nullptr
                                      || showAdvancedSettingsButton->getToggleState();

    for (auto* box : { sampleRateDropDown.get(), bufferSizeDropDown.get() })
    {
        if (box == nullptr)
            continue;

        // A hidden box takes no room, so the rows below move up.
        box->setVisible (advancedSettingsVisible);

        if (advancedSettingsVisible)
        {
            box->setBounds (r.removeFromTop (h));
            r.removeFromTop (space);
        }
    }

    r.removeFromTop (space);

    // CONTROL PANEL and RESET DEVICE share one row, packed from the left; they follow the
    // advanced-settings visibility.
    if (showUIButton != nullptr || resetDeviceButton != nullptr)
    {
        auto buttons = r.removeFromTop (h);

        if (showUIButton != nullptr)
        {
            showUIButton->setVisible (advancedSettingsVisible);
            showUIButton->changeWidthToFitText (h);
            showUIButton->setBounds (buttons.removeFromLeft (showUIButton->getWidth()));
            buttons.removeFromLeft (space);
        }

        if (resetDeviceButton != nullptr)
        {
            resetDeviceButton->setVisible (advancedSettingsVisible);
            resetDeviceButton->changeWidthToFitText (h);
            resetDeviceButton->setBounds (buttons.removeFromLeft (resetDeviceButton->getWidth()));
        }

        r.removeFromTop (space);
    }

    // The height is the rows used, so the enclosing selector can move its own rows to match.
    setSize (getWidth(), r.getY());
}

//==============================================================================
void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    // A type with one combined device always gets this box, labelled Device instead of Output,
    // even when no output channels are wanted.
    if (setup.maxNumOutputChannels > 0 || ! type.hasSeparateInputsAndOutputs())
    {
        // The box, its label and the TEST button are made once and then kept; only the names are
        // refilled below.
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = makeDeviceBox();
            outputDeviceDropDown->onChange = [this] { updateConfig (true, false, false, false); };
            addAndMakeVisible (outputDeviceDropDown.get());

            outputDeviceLabel = std::make_unique<juce::Label> (juce::String(),
                                                               type.hasSeparateInputsAndOutputs() ? juce::translate ("Output")
                                                                                                  : juce::translate ("Device"));
            outputDeviceLabel->attachToComponent (outputDeviceDropDown.get(), true);

            // TEST is only offered when output channels can be used.
            if (setup.maxNumOutputChannels > 0)
            {
                testButton = std::make_unique<juce::TextButton> (juce::translate ("TEST"), juce::translate ("Plays a test tone"));
                testButton->setLookAndFeel (&textButtonLookAndFeel);
                addAndMakeVisible (testButton.get());
                testButton->onClick = [this] { playTestSound(); };
            }
        }

        // Refilling resets the selection to none; showCorrectDeviceName below picks the right item
        // again.
        addNamesToDeviceBox (*outputDeviceDropDown, false);
    }

    // Does nothing when the box was never made.
    showCorrectDeviceName (outputDeviceDropDown.get(), false);
}

void AudioDeviceSettingsPanel::updateInputsComboBox()
{
    // Only types with separate input devices get an input box; combined devices are chosen in the
    // output box.
    if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = makeDeviceBox();
            inputDeviceDropDown->onChange = [this] { updateConfig (false, true, false, false); };
            addAndMakeVisible (inputDeviceDropDown.get());

            inputDeviceLabel = std::make_unique<juce::Label> (juce::String(), juce::translate ("Input"));
            inputDeviceLabel->attachToComponent (inputDeviceDropDown.get(), true);

            // The level meter is made with the input box and lives as long as it does.
            inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter> (*setup.manager);
            addAndMakeVisible (inputLevelMeter.get());
        }

        addNamesToDeviceBox (*inputDeviceDropDown, true);
    }

    showCorrectDeviceName (inputDeviceDropDown.get(), true);
}

void AudioDeviceSettingsPanel::updateControlPanelButton()
{
    auto* currentDevice = getRunningDevice (*setup.manager);
    // The button is made anew on each call, with the running device, or not at all.
    showUIButton.reset();

    if (currentDevice != nullptr && currentDevice->hasControlPanel())
    {
        showUIButton = std::make_unique<juce::TextButton> (juce::translate ("CONTROL PANEL"),
                                                           juce::translate ("Opens the device's own control panel"));
        showUIButton->setLookAndFeel (&textButtonLookAndFeel);
        addAndMakeVisible (showUIButton.get());
        showUIButton->onClick = [this] { showDeviceUIPanel(); };
    }

    // Lays the row out at once so the new or missing button takes its place.
    resized();
}

void AudioDeviceSettingsPanel::updateResetButton()
{
    // RESET DEVICE is offered only for devices that have their own control panel, together with
    // the CONTROL PANEL button.
    if (auto* currentDevice = getRunningDevice (*setup.manager); currentDevice != nullptr && currentDevice->hasControlPanel())
    {
        if (resetDeviceButton == nullptr)
        {
            resetDeviceButton = std::make_unique<juce::TextButton> (
                juce::translate ("RESET DEVICE"),
                juce::translate ("Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel"));
            resetDeviceButton->setLookAndFeel (&textButtonLookAndFeel);
            addAndMakeVisible (resetDeviceButton.get());
            resetDeviceButton->onClick = [this] { resetDevice(); };
            // Relaid out only when the button was just made; an existing button keeps its place.
            resized();
        }

        return;
    }

    resetDeviceButton.reset();
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox (juce::AudioIODevice* currentDevice)
{
    if (sampleRateDropDown == nullptr)
    {
        sampleRateDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (sampleRateDropDown.get());

        sampleRateLabel = std::make_unique<juce::Label> (juce::String(), juce::translate ("Sample rate"));
        sampleRateLabel->attachToComponent (sampleRateDropDown.get(), true);
    }
    else
    {
        // The old items go and onChange is detached while the list is rebuilt; it is set again
        // only after the current rate is shown.
        sampleRateDropDown->clear();
        sampleRateDropDown->onChange = nullptr;
    }

    const auto getFrequencyString = [] (int rate) { return juce::String (rate) + " Hz"; };

    for (auto rate : currentDevice->getAvailableSampleRates())
    {
        // Each item's id is the rate rounded to whole hertz, so 44100.0 becomes id 44100, which
        // updateConfig reads back as the new rate.
        const auto intRate = juce::roundToInt (rate);
        sampleRateDropDown->addItem (getFrequencyString (intRate), intRate);
    }

    // Selects by matching text; a current rate that is not in the list is still shown, with no
    // item selected.
    sampleRateDropDown->setText (getFrequencyString (juce::roundToInt (currentDevice->getCurrentSampleRate())),
                                 juce::dontSendNotification);
    sampleRateDropDown->onChange = [this] { updateConfig (false, false, true, false); };
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox (juce::AudioIODevice* currentDevice)
{
    if (bufferSizeDropDown == nullptr)
    {
        bufferSizeDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (bufferSizeDropDown.get());

        bufferSizeLabel = std::make_unique<juce::Label> (juce::String(), juce::translate ("Audio buffer size"));
        bufferSizeLabel->attachToComponent (bufferSizeDropDown.get(), true);
    }
    else
    {
        bufferSizeDropDown->clear();
        bufferSizeDropDown->onChange = nullptr;
    }

    auto currentRate = currentDevice->getCurrentSampleRate();

    // Avoids dividing by zero in the millisecond texts below.
    if (currentRate == 0)
        currentRate = 48000.0;

    // Each item's id is its size in samples; 256 samples at 48000 Hz read "256 samples (5.3 ms)".
    for (auto bufferSize : currentDevice->getAvailableBufferSizes())
        bufferSizeDropDown->addItem (juce::String (bufferSize) + " samples ("
                                         + juce::String (bufferSize * 1000.0 / currentRate, 1) + " ms)",
                                     bufferSize);

    bufferSizeDropDown->setSelectedId (currentDevice->getCurrentBufferSizeSamples(), juce::dontSendNotification);
    bufferSizeDropDown->onChange = [this] { updateConfig (false, false, false, true); };
}

// A device whose server went away (JACK) stops by itself and cannot play again: once the messages
// it queued as it stopped have run, the lists are read again and then the device is closed. The
// manager keeps the setup, so the same devices can be chosen again.
bool AudioDeviceSettingsPanel::closeStoppedDevice()
{
    // Returns whether a device was closed; a running device or none is left alone.
    if (! hasStopped (setup.manager->getCurrentAudioDevice()))
        return false;

    // The manager forgets the stopped device, so the panel shows no device until one is chosen or
    // restarted.
    setup.manager->closeAudioDevice();
    return true;
}

void AudioDeviceSettingsPanel::retireStoppedDevice()
{
    if (! hasStopped (setup.manager->getCurrentAudioDevice()))
        return;

    // Rescans before closing, so the lists read afterwards hold what the server offers now.
    type.scanForDevices();
    closeStoppedDevice();
}

void AudioDeviceSettingsPanel::retireStoppedDeviceSoon()
{
    // Repeated updates while a retirement is queued add no second call.
    if (retirementPending)
        return;

    retirementPending = true;
    // The panel may be deleted before the queued call runs; the safe pointer is null then and
    // nothing is done.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<AudioDeviceSettingsPanel> (this)]
    {
        if (safeThis == nullptr)
            return;

        // Cleared first, so the update below can queue another retirement if needed.
        safeThis->retirementPending = false;
        safeThis->retireStoppedDevice();
        safeThis->updateAllControls();
    });
}

std::unique_ptr<juce::ComboBox> AudioDeviceSettingsPanel::makeDeviceBox()
{
    auto box = std::make_unique<DeviceComboBox>();
    // Rescans each time the user opens a device list.
    box->onListAboutToOpen = [this] { rescanDevices(); };
    return box;
}

void AudioDeviceSettingsPanel::rescanDevices()
{
    // A server that was not running at the last scan may be back: the user looks for it here.
    type.scanForDevices();
    // Closes the current device if the scan left it stopped, before the controls are rebuilt.
    closeStoppedDevice();
    updateAllControls();
}

void AudioDeviceSettingsPanel::addNamesToDeviceBox (juce::ComboBox& combo, bool isInputs)
{
    const auto names = type.getDeviceNames (isInputs);

    combo.clear (juce::dontSendNotification);

    // Ids start at 1 because a combo box item cannot have id 0: names {"A", "B"} get ids 1 and 2,
    // and showCorrectDeviceName maps device index i back to id i + 1.
    for (int i = 0; i < names.size(); ++i)
        combo.addItem (names[i], i + 1);

    combo.addItem (getNoDeviceString(), -1);
    combo.setSelectedId (-1, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::showCorrectDeviceName (juce::ComboBox* box, bool isInput)
{
    if (box == nullptr)
        return;

    // An index below zero means no running device, or one this list does not hold, and selects the
    // none item.
    const auto index = type.getIndexOfDevice (getRunningDevice (*setup.manager), isInput);

    // The none item is the only one: the box says why instead (no item is selected then).
    if (index < 0 && box->getNumItems() <= 1)
        box->setText (getNoDevicesFoundString (type), juce::dontSendNotification);
    else
        box->setSelectedId (index < 0 ? -1 : index + 1, juce::dontSendNotification);

    // TEST works only with a running output device.
    if (testButton != nullptr && ! isInput)
        testButton->setEnabled (index >= 0);
}

//==============================================================================
void AudioDeviceSettingsPanel::updateConfig (bool updateOutputDevice, bool updateInputDevice,
                                             bool updateSampleRate, bool updateBufferSize)
{
    // Starts from the manager's current setup, so anything not changed here stays as it was.
    auto config = setup.manager->getAudioDeviceSetup();
    juce::String error;

    if (updateOutputDevice || updateInputDevice)
    {
        // No selection (a box that shows why it lists no device) names no device either.
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName = outputDeviceDropDown->getSelectedId() <= 0 ? juce::String()
                                                                                 : outputDeviceDropDown->getText();

        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName = inputDeviceDropDown->getSelectedId() <= 0 ? juce::String()
                                                                               : inputDeviceDropDown->getText();

        // A combined device is both input and output, so both names are the same.
        if (! type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        // The side that was changed gets its default channels; the other keeps its channel choice.
        if (updateInputDevice)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        // A stopped device would still count as the manager's current one, and the manager
        // ignores a setup equal to the current one: the same choice made again once the server
        // is back would not reconnect.
        retireStoppedDevice();

        // The true hands the setup over as the user's chosen device; a non-empty result is the
        // error text shown below.
        error = setup.manager->setAudioDeviceSetup (config, true);

        // The manager may have opened a different device or none, so both boxes show what it now
        // runs.
        showCorrectDeviceName (inputDeviceDropDown.get(), true);
        showCorrectDeviceName (outputDeviceDropDown.get(), false);

        updateControlPanelButton();
        resized();
    }
    else if (updateSampleRate)
    {
        // An id of 0 or less means no listed rate is selected, and nothing is sent.
        if (sampleRateDropDown->getSelectedId() > 0)
        {
            // The id is the rate in whole hertz, as set in updateSampleRateComboBox.
            config.sampleRate = sampleRateDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }
    else if (updateBufferSize)
    {
        if (bufferSizeDropDown->getSelectedId() > 0)
        {
            // The id is the size in samples, as set in updateBufferSizeComboBox.
            config.bufferSize = bufferSizeDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }

    // Nothing is rolled back: the manager's change message shows what it now runs.
    if (error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                juce::translate ("Error when trying to open audio device!"), error);
}

//==============================================================================
void AudioDeviceSettingsPanel::toggleAdvancedSettings()
{
    // The button toggles its state before onClick runs, so the state read here is the new one.
    showAdvancedSettingsButton->setButtonText ((showAdvancedSettingsButton->getToggleState() ? "Hide " : "Show ")
                                               + juce::String ("advanced settings..."));
    resized();
}

void AudioDeviceSettingsPanel::playTestSound()
{
    setup.manager->playTestSound();
}

void AudioDeviceSettingsPanel::showDeviceUIPanel()
{
    auto* device = setup.manager->getCurrentAudioDevice();

    if (device == nullptr)
        return;

    bool changed = false;
    {
        // Blocks the rest of the user interface while the device's own panel is open.
        juce::Component modalWindow;
        // An opaque, empty, modal desktop window; it is removed when this scope ends, right after
        // the device's panel closes.
        modalWindow.setOpaque (true);
        modalWindow.addToDesktop (0);
        modalWindow.enterModalState();

        // Returns once the device's own panel closes; true means its settings changed.
        changed = device->showControlPanel();
    }

    if (changed)
    {
        // Closes and reopens the last device, so the changed settings take effect.
        setup.manager->closeAudioDevice();
        setup.manager->restartLastAudioDevice();
        // Brings the settings window back in front of the device's own panel.
        getTopLevelComponent()->toFront (true);
    }
}

void AudioDeviceSettingsPanel::resetDevice()
{
    // Same close and reopen as after a changed control panel, but on request.
    setup.manager->closeAudioDevice();
    setup.manager->restartLastAudioDevice();
}
} // namespace Tavlen
