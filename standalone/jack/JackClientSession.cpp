#include "standalone/jack/JackClientSession.h"

#include "common/TextFromBytes.h"
#include "standalone/jack/JackThreadWatch.h"

#include <chrono>
#include <thread>

namespace Tavlen
{
namespace
{
// The call runner's bookkeeping (its thread only), never destroyed: a library thread may still
// call into what it holds while the process ends.
std::shared_ptr<JackClientSession>& programClient()
{
    static auto* const client = new std::shared_ptr<JackClientSession>();
    return *client;
}

// Clients whose server went away. The library deletes them when the next client is opened, but
// not if the server went away while that one was being opened; a thread of such a client may be
// woken by a server started anew under the same name. So what their callbacks reach is kept for
// good: a few hundred bytes each time a server goes away.
std::vector<std::shared_ptr<JackClientSession>>& clientsLeftToLibrary()
{
    static auto* const clients = new std::vector<std::shared_ptr<JackClientSession>>();
    return *clients;
}

// A port's full name as shown, and as the library names it: another program's names need not be
// UTF-8, and a port is connected by its name's own bytes.
struct NamedPort
{
    juce::String name;
    std::string bytes;
};

// The ports with the given direction, in the library's order; of one client only when clientName
// is given.
std::vector<NamedPort> namedPorts (const JackLibrary& library, jack_client_t* client, unsigned long direction,
                                   const juce::String& clientName = {})
{
    std::vector<NamedPort> named;

    if (const char** ports = library.getPorts (client, nullptr, nullptr, direction))
    {
        for (int i = 0; ports[i] != nullptr; ++i)
        {
            auto name = textFromBytes (ports[i]);
            if (clientName.isEmpty() || name.upToFirstOccurrenceOf (":", false, false) == clientName)
                named.push_back ({ std::move (name), ports[i] });
        }

        library.free (ports);
    }

    return named;
}

// The clients that have ports of the given direction, in the library's order, but our own.
juce::StringArray clientsWithPorts (const JackLibrary& library, jack_client_t* client, unsigned long direction,
                                    const juce::StringArray& ownNames)
{
    juce::StringArray clients;

    for (const auto& port : namedPorts (library, client, direction))
        if (const auto name = port.name.upToFirstOccurrenceOf (":", false, false); ! ownNames.contains (name))
            clients.addIfNotAlreadyThere (name);

    return clients;
}

juce::BigInteger connectedPorts (const JackLibrary& library, const std::vector<jack_port_t*>& ports)
{
    juce::BigInteger connected;
    for (size_t i = 0; i < ports.size(); ++i)
        if (library.portConnected (ports[i]) > 0)
            connected.setBit ((int) i);
    return connected;
}

int latencyOf (const JackLibrary& library, const std::vector<jack_port_t*>& ports, jack_latency_callback_mode_t mode)
{
    int latency = 0;

    for (auto* port : ports)
    {
        jack_latency_range_t range {};
        library.portGetLatencyRange (port, mode, &range);
        latency = juce::jmax (latency, (int) range.max);
    }

    return latency;
}

std::vector<jack_port_t*> chosen (const std::vector<jack_port_t*>& ports, const juce::BigInteger& channels)
{
    std::vector<jack_port_t*> result;
    for (size_t i = 0; i < ports.size(); ++i)
        if (channels[(int) i])
            result.push_back (ports[i]);
    return result;
}
} // namespace

//==============================================================================
std::shared_ptr<JackClientSession> JackClientSession::get (const JackLibrary& library, const juce::String& clientName)
{
    auto& current = programClient();

    if (current != nullptr && ! current->serverGone.load())
        return current;

    if (current != nullptr)
    {
        // Its server went away: the library deletes it as the next client is opened.
        current->publish (nullptr);
        clientsLeftToLibrary().push_back (std::move (current));
        current.reset();
    }

    // The library deletes those clients as it opens the next one, killing their notification
    // threads: first let those threads handle the last of their server's notifications and end,
    // as they do once the server has gone. While a server takes its time to go, this waits.
    for (const auto& left : clientsLeftToLibrary())
        while (left->notificationThread != nullptr && ! left->notificationThread->load())
            std::this_thread::sleep_for (std::chrono::milliseconds (5));

    const JackThreadWatch watch;
    jack_status_t status {};
    auto* client = library.clientOpen (clientName.toRawUTF8(), JackNoStartServer, &status);

    if (client == nullptr)
        return {};

    current.reset (new JackClientSession (library, client));
    current->configuredName = clientName;

    // The notification thread is the last the library makes as it opens a client (before it, the
    // library may make a thread of its own, for the first client).
    if (! watch.threadsMade().empty())
        current->notificationThread = watch.threadsMade().back();

    return current;
}

void JackClientSession::closeProgramClient()
{
    if (auto& current = programClient(); current != nullptr && current->clientUsable())
    {
        current->publish (nullptr);
        current->library.clientClose (current->client);
        current->client = nullptr;
    }
}

int JackClientSession::countLeftToLibrary()
{
    return (int) clientsLeftToLibrary().size();
}

JackClientSession::JackClientSession (const JackLibrary& l, jack_client_t* c)
    : sampleRate ((double) l.getSampleRate (c)),
      library (l),
      client (c),
      name (textFromBytes (l.getClientName (c)))
{
    bufferSize = (int) library.getBufferSize (client);

    // Set once, before the client is ever active: the library refuses callbacks set later.
    library.setProcessCallback (client, processCallback, this);
    library.setXrunCallback (client, xrunCallback, this);
    library.setBufferSizeCallback (client, bufferSizeCallback, this);
    library.setPortConnectCallback (client, portConnectCallback, this);
    library.onInfoShutdown (client, shutdownCallback, this);
}

JackClientSession::~JackClientSession() = default;

bool JackClientSession::clientUsable() const
{
    return client != nullptr && ! serverGone.load();
}

//==============================================================================
void JackClientSession::readDeviceLists (juce::StringArray& inputs, juce::StringArray& outputs) const
{
    // Ours too when the server had to name it otherwise (another instance holds the name).
    const juce::StringArray ownNames { configuredName, name };
    inputs = clientsWithPorts (library, client, JackPortIsOutput, ownNames);   // they play into ours
    outputs = clientsWithPorts (library, client, JackPortIsInput, ownNames);
}

std::shared_ptr<const JackDevicePorts> JackClientSession::makeDevicePorts (const juce::String& inputName,
                                                                           const juce::String& outputName, juce::String& error)
{
    if (! clientUsable())
    {
        error = juce::translate ("JACK server not running");
        return {};
    }

    // Our inputs take the other client's outputs, and our outputs feed its inputs.
    auto ports = std::make_shared<JackDevicePorts>();
    const auto takePorts = [&] (unsigned long direction, const juce::String& clientName, juce::StringArray& shortNames,
                                std::vector<std::string>& fullNames)
    {
        for (auto& port : namedPorts (library, client, direction, clientName))
        {
            shortNames.add (port.name.fromFirstOccurrenceOf (":", false, false));
            fullNames.push_back (std::move (port.bytes));
        }
    };
    takePorts (JackPortIsOutput, inputName, ports->inputChannelNames, ports->sourceBytes);
    takePorts (JackPortIsInput, outputName, ports->outputChannelNames, ports->destinationBytes);

    const auto makePorts = [&] (const char* prefix, int count, unsigned long direction, std::vector<jack_port_t*>& made)
    {
        for (int i = 0; i < count && error.isEmpty(); ++i)
        {
            const auto portName = juce::String (prefix) + juce::String (i + 1);
            if (auto* port = library.portRegister (client, portName.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, direction, 0))
                made.push_back (port);
            else
                error = juce::translate ("the JACK server refused a port");
        }
    };

    makePorts ("in_", (int) ports->sourceBytes.size(), JackPortIsInput, ports->inputs);
    makePorts ("out_", (int) ports->destinationBytes.size(), JackPortIsOutput, ports->outputs);

    if (error.isNotEmpty())
    {
        removeDevicePorts (*ports);
        return {};
    }

    return ports;
}

void JackClientSession::removeDevicePorts (const JackDevicePorts& ports)
{
    {
        // The process callback no longer touches them once this returns.
        const std::lock_guard<std::mutex> lock (planWriters);
        if (currentPlan != nullptr && currentPlan->owner == &ports)
            publishLocked (nullptr);
    }

    if (! clientUsable())
        return;

    for (const auto* list : { &ports.inputs, &ports.outputs })
        for (auto* port : *list)
            library.portUnregister (client, port);
}

juce::String JackClientSession::connect (const JackDevicePorts& ports, const juce::BigInteger& inputChannels,
                                         const juce::BigInteger& outputChannels)
{
    if (! clientUsable())
        return juce::translate ("JACK server not running");

    if (! active)
    {
        if (library.activate (client) != 0)
            return juce::translate ("JACK server not running");

        active = true;
    }

    // A port that cannot be connected (its client went away meanwhile) just stays silent.
    for (int i = 0; i < (int) ports.inputs.size(); ++i)
        if (inputChannels[i])
            library.connect (client, ports.sourceBytes[(size_t) i].c_str(), library.portName (ports.inputs[(size_t) i]));

    for (int i = 0; i < (int) ports.outputs.size(); ++i)
        if (outputChannels[i])
            library.connect (client, library.portName (ports.outputs[(size_t) i]), ports.destinationBytes[(size_t) i].c_str());

    return {};
}

void JackClientSession::disconnect (const JackDevicePorts& ports)
{
    if (! clientUsable())
        return;

    for (const auto* list : { &ports.inputs, &ports.outputs })
        for (auto* port : *list)
            library.portDisconnect (client, port);
}

JackClientSession::Connections JackClientSession::readConnections (const JackDevicePorts& ports) const
{
    if (! clientUsable())
        return {};

    return { connectedPorts (library, ports.inputs), connectedPorts (library, ports.outputs),
             latencyOf (library, ports.inputs, JackCaptureLatency), latencyOf (library, ports.outputs, JackPlaybackLatency) };
}

//==============================================================================
void JackClientSession::play (const JackDevicePorts& ports, juce::AudioIODeviceCallback* callback,
                              const juce::BigInteger& activeInputs, const juce::BigInteger& activeOutputs)
{
    // A client whose server went away may be deleted by the library at any later opening, while a
    // thread of it may still wake: it must not be given ports to touch.
    if (serverGone.load())
    {
        publish (nullptr);
        return;
    }

    auto next = std::make_unique<ProcessPlan>();
    next->owner = &ports;
    next->callback = callback;
    next->activeInputs = chosen (ports.inputs, activeInputs);
    next->activeOutputs = chosen (ports.outputs, activeOutputs);
    next->silentOutputs = ports.outputs;
    next->inputBuffers.resize (next->activeInputs.size() + 1);
    next->outputBuffers.resize (next->activeOutputs.size() + 1);
    publish (std::move (next));
}

void JackClientSession::silence (const JackDevicePorts& ports)
{
    play (ports, nullptr, {}, {});
}

void JackClientSession::publish (std::unique_ptr<const ProcessPlan> next)
{
    const std::lock_guard<std::mutex> lock (planWriters);
    publishLocked (std::move (next));
}

void JackClientSession::publishLocked (std::unique_ptr<const ProcessPlan> next)
{
    auto previous = std::move (currentPlan);
    currentPlan = std::move (next);
    plan.store (currentPlan.get());
    waitForCycleToEnd();   // then nothing uses the previous plan any more
}

void JackClientSession::waitForCycleToEnd()
{
    // A cycle cut short by a server that went away never ends: that is waited for only so long.
    const auto phase = processPhase.load();
    const auto start = std::chrono::steady_clock::now();

    if (phase % 2 != 0)
        while (processPhase.load() == phase
               && ! (serverGone.load() && std::chrono::steady_clock::now() - start > std::chrono::milliseconds (500)))
            std::this_thread::yield();
}

//==============================================================================
void JackClientSession::process (jack_nframes_t numFrames)
{
    processPhase.fetch_add (1);

    if (const auto* current = plan.load())
    {
        if (current->callback != nullptr)
        {
            size_t numInputs = 0, numOutputs = 0;

            for (auto* port : current->activeInputs)
                if (auto* buffer = static_cast<float*> (library.portGetBuffer (port, numFrames)))
                    current->inputBuffers[numInputs++] = buffer;

            for (auto* port : current->activeOutputs)
                if (auto* buffer = static_cast<float*> (library.portGetBuffer (port, numFrames)))
                    current->outputBuffers[numOutputs++] = buffer;

            if (numInputs + numOutputs > 0)
                current->callback->audioDeviceIOCallbackWithContext (current->inputBuffers.data(), (int) numInputs,
                                                                     current->outputBuffers.data(), (int) numOutputs,
                                                                     (int) numFrames, {});
        }
        else
        {
            for (auto* port : current->silentOutputs)
                if (auto* buffer = static_cast<float*> (library.portGetBuffer (port, numFrames)))
                    juce::FloatVectorOperations::clear (buffer, (int) numFrames);
        }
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
