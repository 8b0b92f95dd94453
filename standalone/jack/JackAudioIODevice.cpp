/*
 * Implements a JACK device on top of a shared JackClientSession. Open connects the device's ports
 * on the JackCallRunner and reads back which channels actually got connected; start hands the
 * callback and those active channels to the session. A 50 ms timer polls the atomics that the
 * library's callbacks update: serverGone, portConnectionChanges and bufferSize. A change in
 * connections or buffer size restarts the callback so it prepares again, and notifies the device
 * type's listeners. Calls that must be waited for use callLimit, and calls nobody waits for are
 * posted. A device created without ports only reports its creation error.
 */
#include "standalone/jack/JackAudioIODevice.h"

#include "standalone/jack/JackCallRunner.h"

namespace Tavlen
{
namespace
{
// How often the device looks at what the library's callbacks told.
constexpr int pollIntervalMs = 50;
} // namespace

// The device is named after its output, or after its input when the output name is empty.
JackAudioIODevice::JackAudioIODevice (const juce::String& inName, const juce::String& outName,
                                      std::shared_ptr<JackClientSession> clientSession,
                                      std::shared_ptr<const JackDevicePorts> devicePorts, const juce::String& creationError,
                                      std::chrono::milliseconds limit, std::function<void()> notify)
    : juce::AudioIODevice (outName.isEmpty() ? inName : outName, "JACK"),
      inputName (inName),
      outputName (outName),
      session (std::move (clientSession)),
      ports (std::move (devicePorts)),
      callLimit (limit),
      notifyChannelsChanged (std::move (notify)),
      lastError (creationError)
{
    // Without ports there is nothing to watch, so the timer never starts.
    if (ports != nullptr)
    {
        // Starting from the current count means changes made before this device existed don't
        // trigger a read at the first tick.
        portChangesSeen = session->portConnectionChanges.load();
        startTimer (pollIntervalMs);
    }
}

JackAudioIODevice::~JackAudioIODevice()
{
    stopTimer();
    // If the device is playing, stop() tells the callback audioDeviceStopped.
    stop();

    // Nobody waits for it: the call holds the ports and the client until it has run.
    if (ports != nullptr)
        JackCallRunner::get().post ([removing = session, removed = ports] { removing->removeDevicePorts (*removed); });
}

//==============================================================================
bool JackAudioIODevice::usable() const
{
    // The library's callbacks set serverGone on their own thread, so it is read atomically here.
    return ports != nullptr && ! session->serverGone.load();
}

juce::StringArray JackAudioIODevice::getOutputChannelNames()
{
    return usable() ? ports->outputChannelNames : juce::StringArray();
}

juce::StringArray JackAudioIODevice::getInputChannelNames()
{
    return usable() ? ports->inputChannelNames : juce::StringArray();
}

juce::Array<double> JackAudioIODevice::getAvailableSampleRates()
{
    if (! usable())
        return {};

    // The only rate is the server's; open() ignores the rate it is given.
    return { session->sampleRate };
}

juce::Array<int> JackAudioIODevice::getAvailableBufferSizes()
{
    if (! usable())
        return {};

    return { session->bufferSize.load() };
}

int JackAudioIODevice::getCurrentBufferSizeSamples()
{
    return usable() ? session->bufferSize.load() : 0;
}

double JackAudioIODevice::getCurrentSampleRate()
{
    return usable() ? session->sampleRate : 0.0;
}

int JackAudioIODevice::getOutputLatencyInSamples()
{
    return usable() ? outputLatency : 0;
}

int JackAudioIODevice::getInputLatencyInSamples()
{
    return usable() ? inputLatency : 0;
}

int JackAudioIODevice::getXRunCount() const noexcept
{
    // The session is null for a device made when the server did not answer, hence the check.
    return session != nullptr ? session->xruns.load() : 0;
}

//==============================================================================
juce::String JackAudioIODevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                                      double /*sampleRate: the server's*/, int /*bufferSizeSamples: the server's*/)
{
    // close() posts a disconnect. The runner keeps queue order, so that disconnect runs before the
    // connect below.
    close();

    // A device without ports returns its creation error on every open.
    if (ports == nullptr)
        return lastError;

    if (! usable())
        return lastError = juce::translate ("JACK server not running");

    // Filled by the call, which may still run after we stopped waiting for it.
    struct Connecting
    {
        juce::String error;
        JackClientSession::Connections connections;
    };
    // Shared ownership means a call that finishes after the limit writes into this heap object,
    // not into a stack frame that has gone.
    auto connecting = std::make_shared<Connecting>();
    const auto outcome = JackCallRunner::get().run (
        [s = session, p = ports, connecting, inputChannels, outputChannels] {
            connecting->error = s->connect (*p, inputChannels, outputChannels);
            connecting->connections = s->readConnections (*p);
        },
        callLimit,
        [s = session, p = ports] { s->disconnect (*p); });

    // Both timedOut and refused are reported as not answering.
    if (outcome != JackCallRunner::Outcome::done)
        return lastError = juce::translate ("JACK server not answering");

    lastError = connecting->error;

    if (lastError.isNotEmpty())
        return lastError;

    deviceIsOpen = true;
    // The timer compares against this value to notice a new buffer size.
    bufferSizeStarted = session->bufferSize.load();
    // The active channels become what is actually connected, not the requested bit masks.
    takeConnections (connecting->connections);
    return {};
}

void JackAudioIODevice::close()
{
    stop();

    if (! deviceIsOpen)
        return;

    deviceIsOpen = false;

    // The disconnect is posted without waiting, and only while the server is there.
    if (usable())
        JackCallRunner::get().post ([s = session, p = ports] { s->disconnect (*p); });
}

bool JackAudioIODevice::isOpen()
{
    return deviceIsOpen && usable();
}

void JackAudioIODevice::start (juce::AudioIODeviceCallback* newCallback)
{
    // Stopping an already stopped device returns here because both pointers are null. Starting a
    // closed device is refused, while stopping is always allowed.
    if (newCallback == callback || (newCallback != nullptr && ! isOpen()))
        return;

    // The new callback is prepared before the session hands it to the audio thread.
    if (newCallback != nullptr)
        newCallback->audioDeviceAboutToStart (this);

    // The audio thread is done with the old callback when this returns.
    auto* const oldCallback = callback;
    if (newCallback != nullptr)
        session->play (*ports, newCallback, activeInputChannels, activeOutputChannels);
    else if (ports != nullptr)
        session->silence (*ports);
    callback = newCallback;

    // After start(a) then start(b), a hears audioDeviceStopped only after b is already playing.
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
    // A closed device, or one whose server is gone, reads nothing.
    if (! deviceIsOpen || ! usable())
        return;

    // The buffer is shared for the same reason as in open; a read has nothing to undo, so no undo
    // is given.
    auto connections = std::make_shared<JackClientSession::Connections>();
    const auto outcome = JackCallRunner::get().run (
        [s = session, p = ports, connections] { *connections = s->readConnections (*p); }, callLimit);

    // Not answering: the ports stay as they were until the next change.
    if (outcome == JackCallRunner::Outcome::done)
        takeConnections (*connections);
}

void JackAudioIODevice::takeConnections (const JackClientSession::Connections& connections)
{
    // Latencies are taken even when the channels are unchanged.
    inputLatency = connections.inputLatency;
    outputLatency = connections.outputLatency;

    if (connections.inputs == activeInputChannels && connections.outputs == activeOutputChannels)
        return;

    // The callback is stopped and started again, so it prepares for the new active channels.
    auto* const playing = callback;
    stop();

    activeInputChannels = connections.inputs;
    activeOutputChannels = connections.outputs;

    if (playing != nullptr)
        start (playing);

    // Calls the type's device-change listeners, so the device boxes can update.
    if (notifyChannelsChanged != nullptr)
        notifyChannelsChanged();
}

void JackAudioIODevice::handleServerGone()
{
    // Stopping tells the manager (which sends a change message). The type's listeners are not
    // told: a manager hearing of a device list without this device would open another type's.
    stopTimer();
    // With the timer stopped nothing polls again; clearing deviceIsOpen also makes a later close()
    // skip posting a disconnect.
    stop();
    deviceIsOpen = false;
}

void JackAudioIODevice::timerCallback()
{
    // Once the server is gone, nothing else in this tick is acted on.
    if (session->serverGone.load())
    {
        handleServerGone();
        return;
    }

    // Comparing counters instead of a flag folds several changes into one read. For example, if
    // the seen count is 3 and the session's is now 5, there is one read and the seen count becomes
    // 5.
    if (const auto changes = session->portConnectionChanges.load(); changes != portChangesSeen)
    {
        portChangesSeen = changes;
        updateActivePorts();
    }

    // A new buffer size: the callback is started again, so that it prepares for it.
    if (const auto size = session->bufferSize.load(); deviceIsOpen && size != bufferSizeStarted)
    {
        // For example, started at 256 with the server now at 512: this records 512 and restarts
        // the callback if one is playing.
        bufferSizeStarted = size;

        if (auto* const playing = callback)
        {
            stop();
            start (playing);
        }

        // Listeners are told even when nothing is playing, so the shown buffer size follows the
        // server.
        if (notifyChannelsChanged != nullptr)
            notifyChannelsChanged();
    }
}
} // namespace Tavlen
