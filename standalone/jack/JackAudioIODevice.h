#pragma once

// A JACK "device": ports on the program's JACK client, its inputs taken from one other client's
// outputs and its outputs feeding another client's inputs. Message thread only. The client and
// everything the JACK library may call live in a JackClientSession that this shares, so a library
// callback never reaches a device that has gone; every call into the library runs on the
// JackCallRunner, and a call that may block is waited for at most a few seconds.
//
// When the server goes away the device stops (isOpen() turns false at once; the callback is told
// on the message thread shortly after) and can never play again: the user chooses the device anew
// once the server is back.

#include "standalone/jack/JackClientSession.h"

#include <chrono>
#include <functional>

namespace Tavlen
{
class JackAudioIODevice : public juce::AudioIODevice,
                          private juce::Timer
{
public:
    // ports is null when none could be made; creationError then says why.
    JackAudioIODevice (const juce::String& inputName, const juce::String& outputName,
                       std::shared_ptr<JackClientSession> session, std::shared_ptr<const JackDevicePorts> ports,
                       const juce::String& creationError, std::chrono::milliseconds callLimit,
                       std::function<void()> notifyChannelsChanged);
    ~JackAudioIODevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override { return getCurrentBufferSizeSamples(); }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start (juce::AudioIODeviceCallback*) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override { return lastError; }

    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputChannels; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputChannels; }
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;
    int getXRunCount() const noexcept override;

    const juce::String inputName, outputName;

private:
    // What the library's callbacks told since the last look.
    void timerCallback() override;
    void handleServerGone();
    void updateActivePorts();   // reads them on the call runner
    void takeConnections (const JackClientSession::Connections&);

    // The device has its ports and their server has not gone away.
    bool usable() const;

    std::shared_ptr<JackClientSession> session;
    std::shared_ptr<const JackDevicePorts> ports;
    const std::chrono::milliseconds callLimit;
    std::function<void()> notifyChannelsChanged;
    juce::String lastError;
    bool deviceIsOpen = false;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::BigInteger activeInputChannels, activeOutputChannels;
    int inputLatency = 0, outputLatency = 0;
    unsigned portChangesSeen = 0;
    int bufferSizeStarted = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JackAudioIODevice)
};
} // namespace Tavlen
