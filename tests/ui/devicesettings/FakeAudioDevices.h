#pragma once

// Audio devices that exist only in memory, for driving the device selector and its settings
// panel without a sound card: a device type with a few named devices (channel names, sample rates,
// buffer sizes, an optional control panel, an optional failure on opening) and a device manager
// that offers only such types. A test runs a device's audio callback itself, from the test's own thread.

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <vector>

namespace DeviceTest
{
struct FakeDeviceDescription
{
    juce::String name;
    juce::StringArray inputChannels, outputChannels;
    juce::Array<double> sampleRates { 44100.0, 48000.0, 96000.0 };
    juce::Array<int> bufferSizes { 128, 256, 512, 1024 };
    bool hasControlPanel = false;
    bool controlPanelAnswer = false;      // what showControlPanel answers
    juce::String openError;               // opening fails with this text when not empty
    bool reportsZeroSampleRate = false;   // getCurrentSampleRate answers 0 while open
    juce::String reportedTypeName;        // the device claims this type name when not empty
};

// What the devices of one type were asked to do.
struct FakeDeviceLog
{
    int scans = 0, opens = 0, closes = 0, controlPanelsShown = 0;
    int modalComponentsWhileControlPanelShown = -1;
    juce::BigInteger lastRequestedInputs, lastRequestedOutputs;
};

class FakeDeviceType;

class FakeDevice : public juce::AudioIODevice
{
public:
    FakeDevice (FakeDeviceType& owner, const FakeDeviceDescription* outputDescription, const FakeDeviceDescription* inputDescription);
    ~FakeDevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;
    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return lastError; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
    bool hasControlPanel() const override;
    bool showControlPanel() override;

    // Stops for good, as a device does whose server went away: the manager hears that its
    // callback stopped, and the device is no longer open.
    void goAway();

    // Runs the audio callback once: every active input channel carries `input`, and the output
    // of the first active output channel is returned.
    std::vector<float> process (const std::vector<float>& input);

    const juce::String outputName, inputName;

private:
    FakeDeviceType& owner;
    const FakeDeviceDescription* outputDescription;
    const FakeDeviceDescription* inputDescription;
    const FakeDeviceDescription& mainDescription() const { return outputDescription != nullptr ? *outputDescription : *inputDescription; }

    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::BigInteger activeInputs, activeOutputs;
    double sampleRate = 0.0;
    int bufferSize = 0;
    juce::String lastError;
};

class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    // With separate inputs and outputs, a device lists as an input when it has input channels and
    // as an output when it has output channels; otherwise every device lists as both.
    FakeDeviceType (const juce::String& nameOfType, bool separateInputsAndOutputs, std::vector<FakeDeviceDescription> devices);

    void scanForDevices() override { ++log.scans; }
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return separate; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    const FakeDeviceDescription* find (const juce::String& name) const;

    // Tells the type's listeners (the manager) that devices came or went, as a type does when
    // the system's device list changes.
    void announceDeviceListChange() { callDeviceChangeListeners(); }

    FakeDeviceLog log;
    std::vector<FakeDeviceDescription> devices;
    bool serverGone = false;  // lists no device, as a type does whose server went away

private:
    const bool separate;
};

// A device manager whose device types are the ones handed to it, nothing of the system's.
class FakeDeviceManager : public juce::AudioDeviceManager
{
public:
    explicit FakeDeviceManager (std::vector<std::unique_ptr<FakeDeviceType>> types);

    // Opens the named devices of the first type that has devices, with the first numIns inputs and
    // numOuts outputs active. Returns the manager's error text.
    juce::String open (const juce::String& outputName, const juce::String& inputName,
                       double sampleRate = 48000.0, int bufferSize = 256, int numIns = 2, int numOuts = 2);

    FakeDeviceType& fakeType (int index);
    FakeDevice* fakeDevice();

protected:
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& list) override;

private:
    std::vector<std::unique_ptr<FakeDeviceType>> pendingTypes;
};

// One type "Fake Audio" with separate inputs and outputs: "Desk Out" (outputs "Output 1",
// "Output 2"), "Studio Out" (8 outputs "Out 1" ... "Out 8"), "Desk Mic" (inputs "Mic L",
// "Mic R"), "Line In" (3 inputs "Line 1" ... "Line 3").
std::unique_ptr<FakeDeviceType> makeStandardType (const juce::String& typeName = "Fake Audio");
std::vector<std::unique_ptr<FakeDeviceType>> typesOf (std::unique_ptr<FakeDeviceType> a,
                                                      std::unique_ptr<FakeDeviceType> b = {});
} // namespace DeviceTest
