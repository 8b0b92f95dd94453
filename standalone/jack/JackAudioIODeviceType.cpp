/*
 * Lists the running JACK server's other clients as input and output devices and makes
 * JackAudioIODevice objects for them. scanForDevices and createDevice each do their library work
 * on the JackCallRunner through a shared result struct, waiting at most callLimit. The scan's
 * outcome is kept in serverState, which whyNoDevices turns into text for the device boxes. Devices
 * get the session that JackClientSession::get returns, plus a notify function that calls this
 * type's change listeners. createDevice accepts only names from the last scan.
 */
#include "standalone/jack/JackAudioIODeviceType.h"

#include "standalone/jack/JackCallRunner.h"

namespace Tavlen
{
namespace
{
// Written on the runner's thread and read here only after the outcome is done.
struct DeviceLists
{
    bool serverRunning = false;
    juce::StringArray inputs, outputs;
};

struct DeviceMade
{
    std::shared_ptr<JackClientSession> session;
    std::shared_ptr<const JackDevicePorts> ports;
    juce::String error;
};
} // namespace

JackAudioIODeviceType::JackAudioIODeviceType (const juce::String& name, std::chrono::milliseconds limit)
    : juce::AudioIODeviceType ("JACK"), clientName (name), callLimit (limit)
{
}

void JackAudioIODeviceType::scanForDevices()
{
    // Clearing first means a failed scan leaves no names from an earlier scan.
    inputNames.clear();
    outputNames.clear();

    const auto* library = JackLibrary::get();

    if (library == nullptr)
    {
        // With no library, nothing is queued on the runner.
        serverState = ServerState::libraryMissing;
        return;
    }

    // Filled by the call, which may still run after we stopped waiting for it.
    auto lists = std::make_shared<DeviceLists>();
    // On a timeout or refusal the lists are left unread, since the call may still be writing them.
    const auto outcome = JackCallRunner::get().run (
        [library, lists, own = clientName] {
            // A null session means no server, so serverRunning stays false and the state becomes
            // notRunning.
            if (const auto session = JackClientSession::get (*library, own))
            {
                session->readDeviceLists (lists->inputs, lists->outputs);
                lists->serverRunning = true;
            }
        },
        callLimit);

    if (outcome != JackCallRunner::Outcome::done)
    {
        serverState = ServerState::notAnswering;
        return;
    }

    serverState = lists->serverRunning ? ServerState::running : ServerState::notRunning;
    inputNames = lists->inputs;
    outputNames = lists->outputs;
}

juce::StringArray JackAudioIODeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? inputNames : outputNames;
}

int JackAudioIODeviceType::getDefaultDeviceIndex (bool) const
{
    // Always index 0: the first name of the last scan.
    return 0;
}

int JackAudioIODeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    // A device of another type gives -1, and so does a name missing from the current lists.
    if (auto* jackDevice = dynamic_cast<JackAudioIODevice*> (device))
        return asInput ? inputNames.indexOf (jackDevice->inputName) : outputNames.indexOf (jackDevice->outputName);

    return -1;
}

juce::AudioIODevice* JackAudioIODeviceType::createDevice (const juce::String& outputDeviceName,
                                                          const juce::String& inputDeviceName)
{
    const auto* library = JackLibrary::get();

    // At least one of the two names must be in the last scan; otherwise no device is made.
    if (library == nullptr || (inputNames.indexOf (inputDeviceName) < 0 && outputNames.indexOf (outputDeviceName) < 0))
        return nullptr;

    auto made = std::make_shared<DeviceMade>();
    const auto outcome = JackCallRunner::get().run (
        [library, made, own = clientName, inputDeviceName, outputDeviceName] {
            made->session = JackClientSession::get (*library, own);
            if (made->session == nullptr)
                made->error = juce::translate ("JACK server not running");
            else
                made->ports = made->session->makeDevicePorts (inputDeviceName, outputDeviceName, made->error);
        },
        callLimit,
        [made] {   // made too late: nobody will use them
            // When making the ports failed, there is nothing to remove.
            if (made->ports != nullptr)
                made->session->removeDevicePorts (*made->ports);
        });

    // The device calls this from its timer and from takeConnections.
    const auto notify = [this] { callDeviceChangeListeners(); };

    // Even on a timeout or refusal the manager gets a device, without ports, whose open() returns
    // this error.
    if (outcome != JackCallRunner::Outcome::done)
        return new JackAudioIODevice (inputDeviceName, outputDeviceName, nullptr, nullptr,
                                      juce::translate ("JACK server not answering"), callLimit, notify);

    return new JackAudioIODevice (inputDeviceName, outputDeviceName, made->session, made->ports, made->error, callLimit, notify);
}

juce::String JackAudioIODeviceType::whyNoDevices() const
{
    switch (serverState)
    {
        case ServerState::libraryMissing: return "JACK not installed";
        case ServerState::notAnswering:   return "JACK server not answering";
        // A type that was never scanned is reported as not running.
        case ServerState::notScanned:
        case ServerState::notRunning:     return "JACK server not running";
        case ServerState::running:        break;
    }

    return {};
}
} // namespace Tavlen
