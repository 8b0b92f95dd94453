#pragma once

// One JACK client of the program's with its ports, and everything the library's callbacks reach.
// The library calls in from threads of its own (process, shutdown, xrun, port connections, buffer
// size) for as long as the client exists, which may be longer than the device that made it: the
// device shares this, and it is let go of only once the library can no longer call in. The
// callbacks only set flags and counters, which the device reads on the message thread; the process
// callback alone does audio work, and it neither locks, waits nor allocates.
//
// Two habits of the JACK library shape the rest. Once a server has gone away, the next client any
// thread of the program opens makes the library close and delete every client it still has, so a
// client whose server went away is never closed here: it is left to the library and kept until the
// next client has been opened. And a client is never opened while one of ours is open (on a
// server that may just be going away): the device lists are read through the open client instead.
// Everything that calls the library, but the process callback and the reading of cached values,
// runs on the JackCallRunner's thread, one call after the other.

#include "standalone/jack/JackLibrary.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <vector>

namespace Tavlen
{
class JackClientSession : public std::enable_shared_from_this<JackClientSession>
{
public:
    //==============================================================================
    // The call runner's part: these may block.

    // Opens a client named clientName with an input port (in_1, in_2 ...) for each output port of
    // the client inputName and an output port (out_1 ...) for each input port of outputName. Null,
    // with the reason in error, when it fails.
    static std::shared_ptr<JackClientSession> open (const JackLibrary&, const juce::String& clientName,
                                                    const juce::String& inputName, const juce::String& outputName,
                                                    juce::String& error);

    // Opens a client of its own for a moment: reads the names of the clients with output ports
    // (inputs) and with input ports (outputs). False when no server answers.
    static bool readDeviceListsThroughNewClient (const JackLibrary&, const juce::String& clientName,
                                                 juce::StringArray& inputs, juce::StringArray& outputs);

    // An open client of ours whose server has not gone away, or null.
    static JackClientSession* findOpen();

    // How many sessions of clients left to the library are kept until it opens the next client.
    static int countLeftToLibrary();

    // The same lists, read through this session's client.
    void readDeviceLists (const juce::String& clientName, juce::StringArray& inputs, juce::StringArray& outputs) const;

    // Activation connects the chosen channels to the other clients' ports; the answer is empty or
    // why the client could not be activated.
    juce::String activateAndConnect (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels);
    void deactivate();

    struct Connections
    {
        juce::BigInteger inputs, outputs;   // which of our ports are connected
        int inputLatency = 0, outputLatency = 0;
    };
    Connections readConnections() const;

    // Closes the client, or leaves it to the library if its server has gone away.
    void close();

    ~JackClientSession();

    //==============================================================================
    // The message thread's part.

    const juce::String name;   // as the server knows it
    const juce::StringArray inputChannelNames, outputChannelNames;   // of the other clients' ports
    const double sampleRate;

    // Makes the process callback call `callback` from its next cycle on (null: silence), and
    // returns once a cycle still calling the previous one has ended.
    void setCallback (juce::AudioIODeviceCallback* callback);

    // The ports the callback gets, in channel order; only while no callback is set.
    void setActivePorts (const juce::BigInteger& inputs, const juce::BigInteger& outputs);

    //==============================================================================
    // What the library told, set on its threads.
    std::atomic<bool> serverGone { false };
    std::atomic<unsigned> portConnectionChanges { 0 };
    std::atomic<int> bufferSize { 0 };
    std::atomic<int> xruns { 0 };

private:
    JackClientSession (const JackLibrary&, jack_client_t*, juce::StringArray inputNames, juce::StringArray outputNames,
                       juce::StringArray sourcePorts, juce::StringArray destinationPorts);

    static int processCallback (jack_nframes_t, void*);
    static int xrunCallback (void*);
    static int bufferSizeCallback (jack_nframes_t, void*);
    static void portConnectCallback (jack_port_id_t, jack_port_id_t, int, void*);
    static void shutdownCallback (jack_status_t, const char*, void*);

    void process (jack_nframes_t numFrames);

    const JackLibrary& library;
    jack_client_t* client;   // null once closed or left to the library
    const juce::StringArray sourcePorts, destinationPorts;   // full names, one per channel
    std::vector<jack_port_t*> inputPorts, outputPorts;

    // Read by the process callback: which ports the callback gets, and room for their buffers.
    std::vector<jack_port_t*> activeInputPorts, activeOutputPorts;
    std::vector<float*> inputBuffers, outputBuffers;

    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };
    std::atomic<unsigned> processPhase { 0 };   // odd while a process cycle runs

    JUCE_DECLARE_NON_COPYABLE (JackClientSession)
};
} // namespace Tavlen
