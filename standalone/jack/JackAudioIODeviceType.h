#pragma once

// The JACK device type of the program's own: the other clients of the running JACK server as
// input and output devices, with JackAudioIODevice as the device. Every call that may block in the
// JACK library (the first reading of the device lists opens the program's client) runs on the
// JackCallRunner and is waited for at most `callLimit`: a server that shuts down as the lists are read, or a library that never
// answers, keeps the window busy that long at most, and the device boxes then say so. Message
// thread only.

#include "standalone/jack/JackAudioIODevice.h"
#include "ui/devicesettings/DeviceListExplanation.h"

namespace Tavlen
{
class JackAudioIODeviceType : public juce::AudioIODeviceType,
                              public DeviceListExplanation
{
public:
    // clientName is the program's client name on the server (its ports are "clientName:in_1" ...).
    explicit JackAudioIODeviceType (const juce::String& clientName,
                                    std::chrono::milliseconds callLimit = std::chrono::milliseconds (4000));

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    // Why the last scan found no device, for the device boxes.
    juce::String whyNoDevices() const override;

private:
    enum class ServerState
    {
        notScanned,
        libraryMissing,  // no libjack on this machine
        notRunning,
        notAnswering,    // the library did not answer in time
        running
    };

    const juce::String clientName;
    const std::chrono::milliseconds callLimit;
    juce::StringArray inputNames, outputNames;
    ServerState serverState = ServerState::notScanned;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JackAudioIODeviceType)
};
} // namespace Tavlen
