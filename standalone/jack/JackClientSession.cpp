#include "standalone/jack/JackClientSession.h"

#include <chrono>
#include <thread>

namespace Tavlen
{
namespace
{
// The call runner's bookkeeping (its thread only): our open clients, and the sessions of clients
// left to the library, kept until it has opened the next client and so deleted them.
std::vector<JackClientSession*>& openSessions()
{
    static std::vector<JackClientSession*> sessions;
    return sessions;
}

std::vector<std::shared_ptr<JackClientSession>>& sessionsLeftToLibrary()
{
    static std::vector<std::shared_ptr<JackClientSession>> sessions;
    return sessions;
}

jack_client_t* openClient (const JackLibrary& library, const juce::String& name)
{
    jack_status_t status {};
    auto* client = library.clientOpen (name.toRawUTF8(), JackNoStartServer, &status);

    // Whatever it answered, the library has now deleted the clients whose server went away.
    sessionsLeftToLibrary().clear();
    return client;
}

// The full names of the ports with the given direction, in the library's order; of one client only
// when clientName is given.
juce::StringArray portNames (const JackLibrary& library, jack_client_t* client, unsigned long direction,
                             const juce::String& clientName = {})
{
    juce::StringArray names;

    if (const char** ports = library.getPorts (client, nullptr, nullptr, direction))
    {
        for (int i = 0; ports[i] != nullptr; ++i)
        {
            const juce::String name { juce::CharPointer_UTF8 (ports[i]) };
            if (clientName.isEmpty() || name.upToFirstOccurrenceOf (":", false, false) == clientName)
                names.add (name);
        }

        library.free (ports);
    }

    return names;
}

// The clients that have ports of the given direction, in the library's order, but our own.
juce::StringArray clientsWithPorts (const JackLibrary& library, jack_client_t* client, unsigned long direction,
                                    const juce::StringArray& ownNames)
{
    juce::StringArray clients;

    for (const auto& port : portNames (library, client, direction))
        if (const auto name = port.upToFirstOccurrenceOf (":", false, false); ! ownNames.contains (name))
            clients.addIfNotAlreadyThere (name);

    return clients;
}

juce::StringArray shortNames (const juce::StringArray& portNames)
{
    juce::StringArray names;
    for (const auto& name : portNames)
        names.add (name.fromFirstOccurrenceOf (":", false, false));
    return names;
}

std::vector<jack_port_t*> registerPorts (const JackLibrary& library, jack_client_t* client, const char* prefix,
                                         int count, unsigned long direction)
{
    std::vector<jack_port_t*> ports;

    for (int i = 0; i < count; ++i)
    {
        const auto name = juce::String (prefix) + juce::String (i + 1);
        ports.push_back (library.portRegister (client, name.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, direction, 0));
    }

    return ports;
}

juce::BigInteger connectedPorts (const JackLibrary& library, const std::vector<jack_port_t*>& ports)
{
    juce::BigInteger connected;
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i] != nullptr && library.portConnected (ports[i]) > 0)
            connected.setBit ((int) i);
    return connected;
}

int latencyOf (const JackLibrary& library, const std::vector<jack_port_t*>& ports, jack_latency_callback_mode_t mode)
{
    int latency = 0;

    for (auto* port : ports)
    {
        if (port == nullptr)
            continue;

        jack_latency_range_t range {};
        library.portGetLatencyRange (port, mode, &range);
        latency = juce::jmax (latency, (int) range.max);
    }

    return latency;
}
} // namespace

//==============================================================================
std::shared_ptr<JackClientSession> JackClientSession::open (const JackLibrary& library, const juce::String& clientName,
                                                            const juce::String& inputName, const juce::String& outputName,
                                                            juce::String& error)
{
    // A device manager runs one device at a time, and closes one before it opens the next.
    jassert (findOpen() == nullptr);

    auto* client = openClient (library, clientName);

    if (client == nullptr)
    {
        error = juce::translate ("JACK server not running");
        return {};
    }

    // Our inputs take the other client's outputs, and our outputs feed its inputs.
    auto sources = portNames (library, client, JackPortIsOutput, inputName);
    auto destinations = portNames (library, client, JackPortIsInput, outputName);

    std::shared_ptr<JackClientSession> session (new JackClientSession (library, client, shortNames (sources),
                                                                       shortNames (destinations), sources, destinations));
    openSessions().push_back (session.get());

    for (const auto* ports : { &session->inputPorts, &session->outputPorts })
        for (auto* port : *ports)
            if (port == nullptr)
                error = juce::translate ("the JACK server refused a port");

    return session;
}

bool JackClientSession::readDeviceListsThroughNewClient (const JackLibrary& library, const juce::String& clientName,
                                                         juce::StringArray& inputs, juce::StringArray& outputs)
{
    // It has no ports, so it is never listed itself.
    auto* client = openClient (library, clientName + " scan");

    if (client == nullptr)
        return false;

    inputs = clientsWithPorts (library, client, JackPortIsOutput, { clientName });   // they play into ours
    outputs = clientsWithPorts (library, client, JackPortIsInput, { clientName });

    // Closed at once, before any other client is opened: the library cannot have deleted it.
    library.clientClose (client);
    return true;
}

JackClientSession* JackClientSession::findOpen()
{
    for (auto* session : openSessions())
        if (! session->serverGone.load())
            return session;

    return nullptr;
}

int JackClientSession::countLeftToLibrary()
{
    return (int) sessionsLeftToLibrary().size();
}

void JackClientSession::readDeviceLists (const juce::String& clientName, juce::StringArray& inputs,
                                         juce::StringArray& outputs) const
{
    const juce::StringArray ownNames { clientName, name };   // the server may have named ours otherwise
    inputs = clientsWithPorts (library, client, JackPortIsOutput, ownNames);
    outputs = clientsWithPorts (library, client, JackPortIsInput, ownNames);
}

JackClientSession::JackClientSession (const JackLibrary& l, jack_client_t* c, juce::StringArray inputNames,
                                      juce::StringArray outputNames, juce::StringArray sources, juce::StringArray destinations)
    : name (juce::CharPointer_UTF8 (l.getClientName (c))),
      inputChannelNames (std::move (inputNames)),
      outputChannelNames (std::move (outputNames)),
      sampleRate ((double) l.getSampleRate (c)),
      library (l),
      client (c),
      sourcePorts (std::move (sources)),
      destinationPorts (std::move (destinations)),
      inputPorts (registerPorts (l, c, "in_", inputChannelNames.size(), JackPortIsInput)),
      outputPorts (registerPorts (l, c, "out_", outputChannelNames.size(), JackPortIsOutput)),
      inputBuffers (inputPorts.size() + 1),
      outputBuffers (outputPorts.size() + 1)
{
    bufferSize = (int) library.getBufferSize (client);

    // Set once, before the client is ever active: the library refuses callbacks set later.
    library.setProcessCallback (client, processCallback, this);
    library.setXrunCallback (client, xrunCallback, this);
    library.setBufferSizeCallback (client, bufferSizeCallback, this);
    library.setPortConnectCallback (client, portConnectCallback, this);
    library.onInfoShutdown (client, shutdownCallback, this);
}

JackClientSession::~JackClientSession()
{
    // Only ever let go of once the library can no longer call in.
    jassert (client == nullptr);
}

//==============================================================================
juce::String JackClientSession::activateAndConnect (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels)
{
    if (serverGone.load() || library.activate (client) != 0)
        return juce::translate ("JACK server not running");

    // A port that cannot be connected (its client went away meanwhile) just stays silent.
    for (int i = 0; i < (int) inputPorts.size(); ++i)
        if (inputChannels[i] && inputPorts[(size_t) i] != nullptr)
            library.connect (client, sourcePorts[i].toRawUTF8(), library.portName (inputPorts[(size_t) i]));

    for (int i = 0; i < (int) outputPorts.size(); ++i)
        if (outputChannels[i] && outputPorts[(size_t) i] != nullptr)
            library.connect (client, library.portName (outputPorts[(size_t) i]), destinationPorts[i].toRawUTF8());

    return {};
}

void JackClientSession::deactivate()
{
    if (client != nullptr && ! serverGone.load())
        library.deactivate (client);
}

JackClientSession::Connections JackClientSession::readConnections() const
{
    if (client == nullptr || serverGone.load())
        return {};

    return { connectedPorts (library, inputPorts), connectedPorts (library, outputPorts),
             latencyOf (library, inputPorts, JackCaptureLatency), latencyOf (library, outputPorts, JackPlaybackLatency) };
}

void JackClientSession::close()
{
    if (client == nullptr)
        return;

    auto& open = openSessions();
    open.erase (std::remove (open.begin(), open.end(), this), open.end());

    if (serverGone.load())
    {
        // The library deletes it when the next client is opened, and may call in until then.
        sessionsLeftToLibrary().push_back (shared_from_this());
    }
    else
    {
        // No client has been opened since its server was last known to run: the library still
        // has it, and no longer calls in once this returns.
        library.clientClose (client);
    }

    client = nullptr;
}

//==============================================================================
void JackClientSession::setCallback (juce::AudioIODeviceCallback* newCallback)
{
    callback.store (newCallback);

    // A cycle that began before the store may still be calling the previous callback. A cycle cut
    // short by a server that went away never ends: that is waited for only so long.
    const auto phase = processPhase.load();
    const auto start = std::chrono::steady_clock::now();

    if (phase % 2 != 0)
        while (processPhase.load() == phase
               && ! (serverGone.load() && std::chrono::steady_clock::now() - start > std::chrono::milliseconds (500)))
            std::this_thread::yield();
}

void JackClientSession::setActivePorts (const juce::BigInteger& inputs, const juce::BigInteger& outputs)
{
    jassert (callback.load() == nullptr);

    activeInputPorts.clear();
    for (size_t i = 0; i < inputPorts.size(); ++i)
        if (inputs[(int) i] && inputPorts[i] != nullptr)
            activeInputPorts.push_back (inputPorts[i]);

    activeOutputPorts.clear();
    for (size_t i = 0; i < outputPorts.size(); ++i)
        if (outputs[(int) i] && outputPorts[i] != nullptr)
            activeOutputPorts.push_back (outputPorts[i]);
}

//==============================================================================
void JackClientSession::process (jack_nframes_t numFrames)
{
    processPhase.fetch_add (1);

    if (auto* current = callback.load())
    {
        size_t numInputs = 0, numOutputs = 0;

        for (auto* port : activeInputPorts)
            if (auto* buffer = static_cast<float*> (library.portGetBuffer (port, numFrames)))
                inputBuffers[numInputs++] = buffer;

        for (auto* port : activeOutputPorts)
            if (auto* buffer = static_cast<float*> (library.portGetBuffer (port, numFrames)))
                outputBuffers[numOutputs++] = buffer;

        if (numInputs + numOutputs > 0)
            current->audioDeviceIOCallbackWithContext (inputBuffers.data(), (int) numInputs, outputBuffers.data(),
                                                       (int) numOutputs, (int) numFrames, {});
    }
    else
    {
        for (auto* port : outputPorts)
            if (port != nullptr)
                if (auto* buffer = static_cast<float*> (library.portGetBuffer (port, numFrames)))
                    juce::FloatVectorOperations::clear (buffer, (int) numFrames);
    }

    processPhase.fetch_add (1);
}

int JackClientSession::processCallback (jack_nframes_t numFrames, void* session)
{
    static_cast<JackClientSession*> (session)->process (numFrames);
    return 0;
}

int JackClientSession::xrunCallback (void* session)
{
    ++static_cast<JackClientSession*> (session)->xruns;
    return 0;
}

int JackClientSession::bufferSizeCallback (jack_nframes_t numFrames, void* session)
{
    static_cast<JackClientSession*> (session)->bufferSize = (int) numFrames;
    return 0;
}

void JackClientSession::portConnectCallback (jack_port_id_t, jack_port_id_t, int, void* session)
{
    ++static_cast<JackClientSession*> (session)->portConnectionChanges;
}

void JackClientSession::shutdownCallback (jack_status_t, const char*, void* session)
{
    static_cast<JackClientSession*> (session)->serverGone = true;
}
} // namespace Tavlen
