#include "standalone/jack/JackAudioIODeviceType.h"

#include "standalone/jack/JackCallRunner.h"

namespace Tavlen
{
namespace
{
struct DeviceLists
{
    bool serverRunning = false;
    juce::StringArray inputs, outputs;
};

// Reads the device lists through our open client if there is one: opening another then would
// make the library delete ours if its server has just gone away.
void readDeviceLists (const JackLibrary& library, const juce::String& ownName, DeviceLists& lists)
{
    if (const auto* open = JackClientSession::findOpen())
    {
        open->readDeviceLists (ownName, lists.inputs, lists.outputs);
        lists.serverRunning = true;
        return;
    }

    lists.serverRunning = JackClientSession::readDeviceListsThroughNewClient (library, ownName, lists.inputs, lists.outputs);
}

struct OpenedClient
{
    std::shared_ptr<JackClientSession> session;
    juce::String error;

    void closeIfOpen()
    {
        if (session != nullptr)
            session->close();
        session.reset();
    }
};
} // namespace

JackAudioIODeviceType::JackAudioIODeviceType (const juce::String& name, std::chrono::milliseconds limit)
    : juce::AudioIODeviceType ("JACK"), clientName (name), callLimit (limit)
{
}

void JackAudioIODeviceType::scanForDevices()
{
    inputNames.clear();
    outputNames.clear();

    const auto* library = JackLibrary::get();

    if (library == nullptr)
    {
        serverState = ServerState::libraryMissing;
        return;
    }

    // Filled by the call, which may still run after we stopped waiting for it.
    auto lists = std::make_shared<DeviceLists>();
    const auto outcome = JackCallRunner::get().run ([library, lists, own = clientName] { readDeviceLists (*library, own, *lists); },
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
    return 0;
}

int JackAudioIODeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    if (auto* jackDevice = dynamic_cast<JackAudioIODevice*> (device))
        return asInput ? inputNames.indexOf (jackDevice->inputName) : outputNames.indexOf (jackDevice->outputName);

    return -1;
}

juce::AudioIODevice* JackAudioIODeviceType::createDevice (const juce::String& outputDeviceName,
                                                          const juce::String& inputDeviceName)
{
    const auto* library = JackLibrary::get();

    if (library == nullptr || (inputNames.indexOf (inputDeviceName) < 0 && outputNames.indexOf (outputDeviceName) < 0))
        return nullptr;

    auto opened = std::make_shared<OpenedClient>();
    const auto outcome = JackCallRunner::get().run (
        [library, opened, own = clientName, inputDeviceName, outputDeviceName] {
            opened->session = JackClientSession::open (*library, own, inputDeviceName, outputDeviceName, opened->error);
            if (opened->error.isNotEmpty())
                opened->closeIfOpen();
        },
        callLimit,
        [opened] { opened->closeIfOpen(); });  // made too late: nobody will use it

    const auto notify = [this] { callDeviceChangeListeners(); };

    if (outcome != JackCallRunner::Outcome::done)
        return new JackAudioIODevice (inputDeviceName, outputDeviceName, nullptr, juce::translate ("JACK server not answering"),
                                      callLimit, notify);

    return new JackAudioIODevice (inputDeviceName, outputDeviceName, opened->session, opened->error, callLimit, notify);
}

juce::String JackAudioIODeviceType::whyNoDevices() const
{
    switch (serverState)
    {
        case ServerState::libraryMissing: return "JACK not installed";
        case ServerState::notAnswering:   return "JACK server not answering";
        case ServerState::notScanned:
        case ServerState::notRunning:     return "JACK server not running";
        case ServerState::running:        break;
    }

    return {};
}
} // namespace Tavlen
