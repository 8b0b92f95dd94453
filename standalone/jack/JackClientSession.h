#pragma once

// The program's one client on the running JACK server, the ports each device makes on it, and
// everything the library's callbacks reach. The library calls in from threads of its own (process,
// shutdown, xrun, port connections, buffer size) for as long as the client exists, which may be
// longer than any device: the devices share this, and it is let go of only once the library can
// no longer call in. The callbacks only set flags and counters, which the devices read on the
// message thread; the process callback alone does audio work, and it neither locks, waits nor
// allocates.
//
// Habits of the JACK library shape the rest:
// - a client closed while its server shuts down can leave the library with a lock no thread will
//   ever give back, so that no client can be opened or closed again in the process: the program
//   opens one client and keeps it while its server runs; devices come and go as ports on it;
// - once a server has gone away, the next client the program opens makes the library close and
//   delete every client it still has, killing their threads: a client whose server went away is
//   left to the library (what its callbacks reach is kept for good), and the next client is opened
//   only once its notification thread has ended.
// Everything that calls the library, but the process callback, runs on the JackCallRunner's
// thread, one call after the other; the message thread only reads what those calls found.

#include "standalone/jack/JackLibrary.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tavlen
{
// The ports one device made on the program's client: an input port (in_1, in_2 ...) for each
// output port of the client it takes its input from, an output port (out_1 ...) for each input
// port of the client it plays to. Not changed once made.
struct JackDevicePorts
{
    juce::StringArray inputChannelNames, outputChannelNames;   // the other clients' ports, short names
    std::vector<std::string> sourceBytes, destinationBytes;    // the same, full names as the library gives them
    std::vector<jack_port_t*> inputs, outputs;                 // ours
};

class JackClientSession : public std::enable_shared_from_this<JackClientSession>
{
public:
    //==============================================================================
    // The call runner's part: these may block.

    // The program's client on the running server (the one already open, or one opened now under
    // clientName), or null when no server answers.
    static std::shared_ptr<JackClientSession> get (const JackLibrary&, const juce::String& clientName);

    // Closes the program's client, if its server still runs: only as the program ends.
    static void closeProgramClient();

    // How many clients whose server went away are left to the library and kept until it opens the next.
    static int countLeftToLibrary();

    // The names of the other clients with output ports (inputs) and with input ports (outputs).
    void readDeviceLists (juce::StringArray& inputs, juce::StringArray& outputs) const;

    // Makes the ports of a device taking its input from inputName and playing to outputName; null,
    // with the reason in error, when the server refuses one.
    std::shared_ptr<const JackDevicePorts> makeDevicePorts (const juce::String& inputName, const juce::String& outputName,
                                                            juce::String& error);
    void removeDevicePorts (const JackDevicePorts&);

    // Connects the chosen channels of a device (activating the client first); the answer is empty
    // or why the client could not be activated.
    juce::String connect (const JackDevicePorts&, const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels);
    void disconnect (const JackDevicePorts&);

    struct Connections
    {
        juce::BigInteger inputs, outputs;   // which of the device's ports are connected
        int inputLatency = 0, outputLatency = 0;
    };
    Connections readConnections (const JackDevicePorts&) const;

    ~JackClientSession();

    //==============================================================================
    // The message thread's part.

    const double sampleRate;

    // From the next process cycle on, the callback gets the device's active ports (or, with no
    // callback, the device's outputs play silence); returns once a cycle still doing what came
    // before has ended.
    void play (const JackDevicePorts&, juce::AudioIODeviceCallback*, const juce::BigInteger& activeInputs,
               const juce::BigInteger& activeOutputs);
    void silence (const JackDevicePorts&);

    //==============================================================================
    // What the library told, set on its threads.
    std::atomic<bool> serverGone { false };
    std::atomic<unsigned> portConnectionChanges { 0 };
    std::atomic<int> bufferSize { 0 };
    std::atomic<int> xruns { 0 };

private:
    JackClientSession (const JackLibrary&, jack_client_t*);

    // What the process callback does; not changed once published.
    struct ProcessPlan
    {
        const JackDevicePorts* owner = nullptr;
        juce::AudioIODeviceCallback* callback = nullptr;
        std::vector<jack_port_t*> activeInputs, activeOutputs, silentOutputs;
        mutable std::vector<float*> inputBuffers, outputBuffers;   // the process callback's own
    };

    void publish (std::unique_ptr<const ProcessPlan>);
    void publishLocked (std::unique_ptr<const ProcessPlan>);
    void waitForCycleToEnd();

    // The library may still be asked about the client: it has not been left to the library.
    bool clientUsable() const;

    static int processCallback (jack_nframes_t, void*);
    static int xrunCallback (void*);
    static int bufferSizeCallback (jack_nframes_t, void*);
    static void portConnectCallback (jack_port_id_t, jack_port_id_t, int, void*);
    static void shutdownCallback (jack_status_t, const char*, void*);

    void process (jack_nframes_t numFrames);

    const JackLibrary& library;
    jack_client_t* client;   // the call runner's; null once closed or deleted by the library
    juce::String name;       // as the server knows it
    juce::String configuredName;   // as the program asked for it
    bool active = false;     // the call runner's
    std::shared_ptr<const std::atomic<bool>> notificationThread;   // turns true as it ends

    std::mutex planWriters;   // the message thread and the call runner both publish
    std::unique_ptr<const ProcessPlan> currentPlan;
    std::atomic<const ProcessPlan*> plan { nullptr };
    std::atomic<unsigned> processPhase { 0 };   // odd while a process cycle runs

    JUCE_DECLARE_NON_COPYABLE (JackClientSession)
};
} // namespace Tavlen
