#include "standalone/jack/JackAudioIODevice.h"

#include "standalone/jack/JackCallRunner.h"

namespace Tavlen
{
namespace
{
// How often the device looks at what the library's callbacks told.
constexpr int pollIntervalMs = 50;
} // namespace

JackAudioIODevice::JackAudioIODevice (const juce::String& inName, const juce::String& outName,
                                      std::shared_ptr<JackClientSession> clientSession, const juce::String& creationError,
                                      std::chrono::milliseconds limit, std::function<void()> notify)
    : juce::AudioIODevice (outName.isEmpty() ? inName : outName, "JACK"),
      inputName (inName),
      outputName (outName),
      session (std::move (clientSession)),
      callLimit (limit),
      notifyChannelsChanged (std::move (notify)),
      lastError (creationError),
      clientClosed (session == nullptr)
{
    if (session != nullptr)
    {
        portChangesSeen = session->portConnectionChanges.load();
        startTimer (pollIntervalMs);
    }
}

JackAudioIODevice::~JackAudioIODevice()
{
    stopTimer();
    stop();
    closeClient();
}

//==============================================================================
bool JackAudioIODevice::clientUsable() const
{
    return ! clientClosed && ! session->serverGone.load();
}

void JackAudioIODevice::closeClient()
{
    if (clientClosed)
        return;

    clientClosed = true;

    // Nobody waits for it: until the library has let go of the client, the call holds what its
    // callbacks reach.
    JackCallRunner::get().post ([closing = session] { closing->close(); });
}

juce::StringArray JackAudioIODevice::getOutputChannelNames()
{
    return clientUsable() ? session->outputChannelNames : juce::StringArray();
}

juce::StringArray JackAudioIODevice::getInputChannelNames()
{
    return clientUsable() ? session->inputChannelNames : juce::StringArray();
}

juce::Array<double> JackAudioIODevice::getAvailableSampleRates()
{
    if (! clientUsable())
        return {};

    return { session->sampleRate };
}

juce::Array<int> JackAudioIODevice::getAvailableBufferSizes()
{
    if (! clientUsable())
        return {};

    return { session->bufferSize.load() };
}

int JackAudioIODevice::getCurrentBufferSizeSamples()
{
    return clientUsable() ? session->bufferSize.load() : 0;
}

double JackAudioIODevice::getCurrentSampleRate()
{
    return clientUsable() ? session->sampleRate : 0.0;
}

int JackAudioIODevice::getOutputLatencyInSamples()
{
    return clientUsable() ? outputLatency : 0;
}

int JackAudioIODevice::getInputLatencyInSamples()
{
    return clientUsable() ? inputLatency : 0;
}

int JackAudioIODevice::getXRunCount() const noexcept
{
    return session != nullptr ? session->xruns.load() : 0;
}

//==============================================================================
juce::String JackAudioIODevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                                      double /*sampleRate: the server's*/, int /*bufferSizeSamples: the server's*/)
{
    close();

    if (session == nullptr)
        return lastError;

    if (! clientUsable())
        return lastError = juce::translate ("JACK server not running");

    // Filled by the call, which may still run after we stopped waiting for it.
    struct Activation
    {
        juce::String error;
        JackClientSession::Connections connections;
    };
    auto activation = std::make_shared<Activation>();
    const auto outcome = JackCallRunner::get().run (
        [activating = session, activation, inputChannels, outputChannels] {
            activation->error = activating->activateAndConnect (inputChannels, outputChannels);
            activation->connections = activating->readConnections();
        },
        callLimit,
        [activated = session] { activated->deactivate(); });

    if (outcome != JackCallRunner::Outcome::done)
        return lastError = juce::translate ("JACK server not answering");

    lastError = activation->error;

    if (lastError.isNotEmpty())
        return lastError;

    deviceIsOpen = true;
    bufferSizeStarted = session->bufferSize.load();
    takeConnections (activation->connections);
    return {};
}

void JackAudioIODevice::close()
{
    stop();

    if (! deviceIsOpen)
        return;

    deviceIsOpen = false;

    if (clientUsable())
        JackCallRunner::get().post ([deactivating = session] { deactivating->deactivate(); });
}

bool JackAudioIODevice::isOpen()
{
    return deviceIsOpen && session != nullptr && ! session->serverGone.load();
}

void JackAudioIODevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (newCallback == callback || (newCallback != nullptr && ! isOpen()))
        return;

    if (newCallback != nullptr)
        newCallback->audioDeviceAboutToStart (this);

    auto* const oldCallback = callback;
    if (session != nullptr)
        session->setCallback (newCallback);  // the audio thread is done with the old one when this returns
    callback = newCallback;

    if (oldCallback != nullptr)
        oldCallback->audioDeviceStopped();
}

void JackAudioIODevice::stop()
{
    start (nullptr);
}

bool JackAudioIODevice::isPlaying()
{
    return callback != nullptr;
}

//==============================================================================
void JackAudioIODevice::updateActivePorts()
{
    if (! deviceIsOpen || ! clientUsable())
        return;

    auto connections = std::make_shared<JackClientSession::Connections>();
    const auto outcome = JackCallRunner::get().run ([reading = session, connections] { *connections = reading->readConnections(); },
                                                    callLimit);

    // Not answering: the ports stay as they were until the next change.
    if (outcome == JackCallRunner::Outcome::done)
        takeConnections (*connections);
}

void JackAudioIODevice::takeConnections (const JackClientSession::Connections& connections)
{
    inputLatency = connections.inputLatency;
    outputLatency = connections.outputLatency;

    if (connections.inputs == activeInputChannels && connections.outputs == activeOutputChannels)
        return;

    auto* const playing = callback;
    stop();

    activeInputChannels = connections.inputs;
    activeOutputChannels = connections.outputs;
    session->setActivePorts (activeInputChannels, activeOutputChannels);

    if (playing != nullptr)
        start (playing);

    if (notifyChannelsChanged != nullptr)
        notifyChannelsChanged();
}

void JackAudioIODevice::handleServerGone()
{
    // Stopping tells the manager (which sends a change message). The type's listeners are not
    // told: a manager hearing of a device list without this device would open another type's.
    stopTimer();
    stop();
    deviceIsOpen = false;
    closeClient();
}

void JackAudioIODevice::timerCallback()
{
    if (clientClosed)
    {
        stopTimer();
        return;
    }

    if (session->serverGone.load())
    {
        handleServerGone();
        return;
    }

    if (const auto changes = session->portConnectionChanges.load(); changes != portChangesSeen)
    {
        portChangesSeen = changes;
        updateActivePorts();
    }

    // A new buffer size: the callback is started again, so that it prepares for it.
    if (const auto size = session->bufferSize.load(); deviceIsOpen && size != bufferSizeStarted)
    {
        bufferSizeStarted = size;

        if (auto* const playing = callback)
        {
            stop();
            start (playing);
        }

        if (notifyChannelsChanged != nullptr)
            notifyChannelsChanged();
    }
}
} // namespace Tavlen
