// The device panels on the Standalone's JACK device type, with a JACK server (dummy backend) that
// the test starts under a name of its own and then stops under the open device.
#include "standalone/jack/JackAudioIODeviceType.h"
#include "standalone/jack/JackCallRunner.h"
#include "standalone/jack/JackLibrary.h"
#include "ui/devicesettings/DeviceComboBox.h"
#include "ui/devicesettings/DeviceSettingsTestSupport.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>

using namespace DeviceTest;

namespace
{
// Only one JACK test at a time on this machine, whichever build tree it comes from: the server name
// is fixed (see below), and a client's socket is named after the client alone.
class MachineWideJackLock
{
public:
    MachineWideJackLock() : fd (::open ("/tmp/wobbleton-jack-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        if (fd >= 0)
            ::flock (fd, LOCK_EX);
    }

    ~MachineWideJackLock()
    {
        if (fd >= 0)
            ::close (fd);
    }

private:
    const int fd;
};

// Waits for a condition of the outside world without running the message loop; the limit only
// guards against a hang.
bool waitWithoutMessages (const std::function<bool()>& condition, int limitMs = 30000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    while (! condition() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    return condition();
}

// A JACK server with the dummy backend, stopped when this goes, whatever happened in between.
class DummyJackServer
{
public:
    // One name for every run: the JACK library frees the entry of a server that died without
    // unregistering only when a server of the same name starts. With a new name each run, eight
    // such entries would stop any server from starting.
    DummyJackServer() : name ("wobbleton-unit-test")
    {
        ::setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        ::setenv ("JACK_NO_START_SERVER", "1", 1);
        ::setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
        start();
    }

    // Starts (again) under the same name. The server goes with the test process, also when that
    // is killed (a test run's time limit), so that it never stands in the way of the next run.
    void start()
    {
        const std::string nameArg = name.toStdString();
        const char* argv[] = { "jackd", "-n", nameArg.c_str(), "-r", "-d", "dummy", "-r", "48000", "-p", "256", nullptr };
        const auto parent = ::getpid();
        pid = ::fork();

        if (pid == 0)
        {
            ::prctl (PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit (1);
            const int devNull = ::open ("/dev/null", O_WRONLY);
            ::dup2 (devNull, 1);
            ::dup2 (devNull, 2);
            ::execvp ("jackd", const_cast<char**> (argv));
            ::_exit (127);
        }

        if (pid < 0)
            pid = 0;
    }

    ~DummyJackServer()
    {
        stop();
        for (const auto* variable : { "JACK_DEFAULT_SERVER", "JACK_NO_START_SERVER", "JACK_NO_AUDIO_RESERVATION" })
            ::unsetenv (variable);
        // A client whose server went away never closes: its semaphore stays behind.
        for (const auto& file : juce::File ("/dev/shm").findChildFiles (juce::File::findFiles, false, "jack_sem.*_" + name + "_*"))
            file.deleteFile();
        for (const auto& file : juce::File ("/dev/shm").findChildFiles (juce::File::findFiles, false, "jack_" + name + "_*"))
            file.deleteFile();
        juce::File ("/dev/shm/jack-" + juce::String ((int) getuid()) + "/" + name).deleteRecursively();
    }

    bool started() const { return pid > 0; }

    // Asks the server to shut down and returns at once; stop() waits for it.
    void askToStop()
    {
        if (pid > 0)
            ::kill (pid, SIGTERM);
    }

    // Stops as a server stops that its user shuts down (killed after 10 s).
    void stop()
    {
        if (pid <= 0)
            return;

        thaw();
        ::kill (pid, SIGTERM);

        if (! waitWithoutMessages ([this] { return ::waitpid (pid, nullptr, WNOHANG) != 0; }, 10000))
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }

        pid = 0;
    }

    // A server that no longer answers, as one that hangs: its clients' calls wait for it.
    void freeze()
    {
        if (pid <= 0 || ::kill (pid, SIGSTOP) != 0)
            return;

        // Only once every thread of it has stopped does it no longer answer.
        int status = 0;
        if (::waitpid (pid, &status, WUNTRACED) == pid && WIFSTOPPED (status))
            frozen = true;
    }

    void thaw()
    {
        if (frozen.exchange (false))
            ::kill (pid, SIGCONT);
    }

    bool isFrozen() const { return frozen; }

    const juce::String name;

private:
    MachineWideJackLock lock;
    pid_t pid = 0;
    std::atomic<bool> frozen { false };
};

juce::AudioIODeviceType* jackTypeOf (juce::AudioDeviceManager& manager)
{
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK")
            return type;
    return nullptr;
}

// Scans until the server's own "system" client is listed: a server takes a moment to come up.
bool systemDeviceListed (juce::AudioIODeviceType& jack)
{
    return waitWithoutMessages ([&] {
        jack.scanForDevices();
        return jack.getDeviceNames (false).contains ("system");
    });
}

// Until the manager's device has stopped (its server went away), or there is none.
bool deviceStopped (juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    return device == nullptr || ! device->isOpen();
}

// JACK with "system" as output and input device; answers the manager's error text.
juce::String openSystemDevice (juce::AudioDeviceManager& manager)
{
    manager.setCurrentAudioDeviceType ("JACK", true);
    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = setup.inputDeviceName = "system";
    setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
    return manager.setAudioDeviceSetup (setup, true);
}
} // namespace

// A dummy server and a manager playing on its "system" client, for each test.
class JackServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! juce::File ("/usr/bin/jackd").existsAsFile())
            GTEST_SKIP() << "jackd is not installed (package jackd2)";

        server = std::make_unique<DummyJackServer>();
        ASSERT_TRUE (server->started());

        // As the Standalone has them: the framework's types, then ours.
        manager.getAvailableDeviceTypes();
        manager.addAudioDeviceType (std::make_unique<Tavlen::JackAudioIODeviceType> ("Brenvik Wobbleton"));
        jack = jackTypeOf (manager);
        ASSERT_NE (jack, nullptr);
        ASSERT_TRUE (systemDeviceListed (*jack)) << "the server did not come up";
        ASSERT_EQ (openSystemDevice (manager), juce::String());
    }

    void TearDown() override
    {
        // The device's client is closed before its server stops: a client closed as its server
        // shuts down keeps that server waiting for it.
        if (server != nullptr)
            server->thaw();
        manager.closeAudioDevice();
        Tavlen::JackCallRunner::get().waitUntilIdle (std::chrono::seconds (30));
    }

    // Stops the server and waits until the manager's device has stopped, without running the
    // message loop (what the device queued for it has not run yet).
    void stopServerUnderTheDevice()
    {
        server->stop();
        ASSERT_TRUE (waitWithoutMessages ([this] { return deviceStopped (manager); })) << "the device did not stop";
    }

    std::unique_ptr<DummyJackServer> server;  // outlives the manager
    juce::AudioDeviceManager manager;
    juce::AudioIODeviceType* jack = nullptr;
};

TEST_F (JackServer, ThePanelsShowTheRunningDeviceAndKeepWorkingWhenTheServerGoesAway)
{
    manager.dispatchPendingMessages();

    // Ours and the framework's own selector.
    Tavlen::LookAndFeel look;
    Tavlen::AudioDeviceSelectorComponent selector (manager, 0, 2, 0, 2, false, false, false, false);
    selector.setLookAndFeel (&look);
    selector.setSize (600, 10);
    juce::AudioDeviceSelectorComponent frameworkSelector (manager, 0, 2, 0, 2, false, false, false, false);
    frameworkSelector.setSize (600, 400);

    auto* panel = findFirst<Tavlen::AudioDeviceSettingsPanel> (selector);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (comboLabelled (selector, "Audio device type")->getText(), "JACK");
    EXPECT_EQ (comboLabelled (*panel, "Output")->getText(), "system");
    EXPECT_EQ (comboLabelled (*panel, "Sample rate")->getText(), "48000 Hz");
    EXPECT_EQ (comboLabelled (*panel, "Audio buffer size")->getText(), "256 samples (5.3 ms)");

    stopServerUnderTheDevice();

    // The device's own messages then tell the manager, and the panel follows.
    EXPECT_TRUE (pumpUntil ([&] { return manager.getCurrentAudioDevice() == nullptr; }));
    EXPECT_EQ (comboLabelled (*panel, "Output")->getText(), "(JACK server not running)");
    EXPECT_EQ (comboLabelled (*panel, "Input")->getText(), "(JACK server not running)");
    EXPECT_EQ (captionReading (*panel, "Sample rate"), nullptr);
    EXPECT_TRUE (overlappingControls (selector).empty());

    // Both selectors still draw and refresh, and a new one opens and reads the lists anew.
    selector.timerCallback();
    EXPECT_FALSE (selector.createComponentSnapshot (selector.getLocalBounds()).isNull());
    EXPECT_FALSE (frameworkSelector.createComponentSnapshot (frameworkSelector.getLocalBounds()).isNull());
    Tavlen::AudioDeviceSelectorComponent another (manager, 0, 2, 0, 2, false, false, false, false);
    another.setLookAndFeel (&look);
    another.setSize (600, 10);
    EXPECT_EQ (comboLabelled (*findFirst<Tavlen::AudioDeviceSettingsPanel> (another), "Output")->getText(),
               "(JACK server not running)");

    another.setLookAndFeel (nullptr);
    selector.setLookAndFeel (nullptr);
}

namespace
{
// Counts the blocks the manager's device delivers.
struct BlockCounter : public juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        for (int ch = 0; ch < numOutputs; ++ch)
            if (outputs[ch] != nullptr)
                juce::FloatVectorOperations::clear (outputs[ch], numSamples);
        ++blocks;
    }

    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    std::atomic<int> blocks { 0 };
};

bool waitForBlocks (BlockCounter& counter)
{
    const auto before = counter.blocks.load();
    return pumpUntil ([&] { return counter.blocks.load() >= before + 10; });
}

int itemIdOf (juce::ComboBox& box, const juce::String& text)
{
    for (const auto& item : itemsOf (box))
        if (item.text == text)
            return item.id;
    return 0;
}

// Opens the box's list (which reads the devices again) and chooses the named device.
void chooseInBox (juce::ComboBox& box, const juce::String& device)
{
    auto* deviceBox = dynamic_cast<Tavlen::DeviceComboBox*> (&box);
    ASSERT_NE (deviceBox, nullptr);
    ASSERT_TRUE (deviceBox->onListAboutToOpen != nullptr);
    deviceBox->onListAboutToOpen();
    const auto id = itemIdOf (box, device);
    ASSERT_GT (id, 0) << device << " is not listed";
    box.setSelectedId (id, juce::sendNotificationSync);
}
} // namespace

TEST_F (JackServer, WhenTheServerIsBackChoosingTheDeviceAgainInThePanelReconnects)
{
    BlockCounter counter;
    manager.addAudioCallback (&counter);
    ASSERT_TRUE (waitForBlocks (counter));

    Tavlen::LookAndFeel look;
    Tavlen::AudioDeviceSelectorComponent selector (manager, 0, 2, 0, 2, false, false, false, false);
    selector.setLookAndFeel (&look);
    selector.setSize (600, 10);
    auto& panel = *findFirst<Tavlen::AudioDeviceSettingsPanel> (selector);

    stopServerUnderTheDevice();
    ASSERT_TRUE (pumpUntil ([&] { return comboLabelled (panel, "Output")->getText() == "(JACK server not running)"; }));

    server->start();
    ASSERT_TRUE (systemDeviceListed (*jack)) << "the server did not come back";

    // A selector opened now finds the server at once; the open one finds it when its list opens.
    {
        Tavlen::AudioDeviceSelectorComponent another (manager, 0, 2, 0, 2, false, false, false, false);
        another.setLookAndFeel (&look);
        another.setSize (600, 10);
        auto& box = *comboLabelled (*findFirst<Tavlen::AudioDeviceSettingsPanel> (another), "Output");
        EXPECT_GT (itemIdOf (box, "system"), 0);
        EXPECT_EQ (box.getText(), "<< none >>");  // nothing runs yet
        another.setLookAndFeel (nullptr);
    }

    for (const auto* caption : { "Output", "Input" })
    {
        SCOPED_TRACE (caption);
        chooseInBox (*comboLabelled (panel, caption), "system");
    }

    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (device->isOpen());
    EXPECT_TRUE (waitForBlocks (counter)) << "no audio since the device was chosen again";
    EXPECT_EQ (comboLabelled (panel, "Output")->getText(), "system");
    EXPECT_EQ (comboLabelled (panel, "Input")->getText(), "system");
    EXPECT_EQ (comboLabelled (panel, "Sample rate")->getText(), "48000 Hz");

    manager.removeAudioCallback (&counter);
    selector.setLookAndFeel (nullptr);
}

// A client whose server went away is deleted by the JACK library when the program opens its next
// client (or, if the server went away as that one was being opened, never), and a thread of it may
// still wake when a server of the same name starts again: what its callbacks reach is kept for good,
// also after its device has gone and a new client plays on the new server.
TEST_F (JackServer, WhatTheCallbacksOfAClientWhoseServerWentAwayReachIsKeptForGood)
{
    const auto countKept = []
    {
        auto count = std::make_shared<int> (-1);
        Tavlen::JackCallRunner::get().run ([count] { *count = Tavlen::JackClientSession::countLeftToLibrary(); },
                                           std::chrono::seconds (60));
        return *count;
    };

    const auto keptBefore = countKept();   // of earlier tests in this process
    stopServerUnderTheDevice();
    manager.closeAudioDevice();

    server->start();
    ASSERT_TRUE (systemDeviceListed (*jack)) << "the server did not come back";
    ASSERT_EQ (openSystemDevice (manager), juce::String());
    EXPECT_EQ (countKept(), keptBefore + 1);
}

// Client and port names come from other programs on the server, as bytes that need not be UTF-8:
// such a client is listed, its malformed bytes shown as U+FFFD, and can be chosen.
TEST_F (JackServer, AClientWhoseNameIsNotUtf8IsListedAndCanBeChosen)
{
    const auto* library = Tavlen::JackLibrary::get();
    ASSERT_NE (library, nullptr);
    jack_status_t status {};
    auto* other = library->clientOpen ("odd\xC0\x80\xF0" "AIF", JackNoStartServer, &status);
    ASSERT_NE (other, nullptr);
    EXPECT_NE (library->portRegister (other, "in\xC0\x80", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0), nullptr);
    EXPECT_NE (library->portRegister (other, "out\xC0\x80", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0), nullptr);
    EXPECT_EQ (library->activate (other), 0);

    const auto shown = juce::String ("odd") + juce::String::charToString (0xFFFD) + juce::String::charToString (0xFFFD)
                       + juce::String::charToString (0xFFFD) + "AIF";
    EXPECT_TRUE (waitWithoutMessages ([&] {
        jack->scanForDevices();
        return jack->getDeviceNames (false).contains (shown) && jack->getDeviceNames (true).contains (shown);
    })) << jack->getDeviceNames (false).joinIntoString (", ");

    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = setup.inputDeviceName = shown;
    EXPECT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDevice()->getActiveOutputChannels().countNumberOfSetBits(), 1);

    manager.closeAudioDevice();
    library->clientClose (other);
}

// A server that stops answering (it hangs) while the device plays: the window goes on. Reading the
// lists goes through the open client and does not wait; choosing a device, which closes the running
// one and opens another, waits a few seconds at most and is reported as not answering; later
// gestures are answered at once the same way. Once the server answers again, the device is chosen
// again and plays. Whether the window waited for the server is told by what it shows while the
// server still hangs, not by a clock: a window that waited would only go on once the server is
// thawed (after a minute, against a test that would hang), and then show the server's lists.
TEST_F (JackServer, AServerThatStopsAnsweringNeverFreezesTheWindow)
{
    BlockCounter counter;
    manager.addAudioCallback (&counter);
    ASSERT_TRUE (waitForBlocks (counter));

    AlertCatchingLookAndFeel alertCatcher;
    juce::LookAndFeel::setDefaultLookAndFeel (&alertCatcher);
    const juce::ScopeGuard restoreLook { [] { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); } };
    Tavlen::LookAndFeel look;
    Tavlen::AudioDeviceSelectorComponent selector (manager, 0, 2, 0, 2, false, false, false, false);
    selector.setLookAndFeel (&look);
    const juce::ScopeGuard releaseLook { [&] { selector.setLookAndFeel (nullptr); } };
    selector.setSize (600, 10);
    auto& panel = *findFirst<Tavlen::AudioDeviceSettingsPanel> (selector);
    auto& output = *dynamic_cast<Tavlen::DeviceComboBox*> (comboLabelled (panel, "Output"));

    server->freeze();
    ASSERT_TRUE (server->isFrozen());

    // The watchdog thaws a server that a frozen window would wait for.
    std::thread watchdog ([this] {
        for (int i = 0; i < 600 && server->isFrozen(); ++i)
            juce::Thread::sleep (100);
        server->thaw();
    });
    const juce::ScopeGuard stopWatchdog { [&] { server->thaw(); watchdog.join(); } };

    output.onListAboutToOpen();
    EXPECT_TRUE (server->isFrozen());
    EXPECT_GT (itemIdOf (output, "system"), 0) << "read through the open client";

    // None as output: the running device is closed and one on the input alone is opened.
    juce::String alert;
    try
    {
        output.setSelectedId (-1, juce::sendNotificationSync);
    }
    catch (const AlertRequest& request)
    {
        alert = request.message;
    }

    EXPECT_TRUE (server->isFrozen()) << "the window waited for the server";
    EXPECT_EQ (alert, "JACK server not answering");

    output.onListAboutToOpen();   // answered at once: the library is still held up
    EXPECT_TRUE (server->isFrozen());
    EXPECT_EQ (output.getText(), "(JACK server not answering)");

    server->thaw();
    ASSERT_TRUE (pumpUntil ([&] {
        output.onListAboutToOpen();
        return itemIdOf (output, "system") > 0;
    })) << "the server's devices did not come back";

    chooseInBox (output, "system");
    chooseInBox (*comboLabelled (panel, "Input"), "system");
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (manager.getCurrentAudioDevice()->isOpen());
    EXPECT_TRUE (waitForBlocks (counter)) << "no audio since the device was chosen again";
    manager.removeAudioCallback (&counter);
}

namespace
{
// What the user does in a device box right after the server went away.
enum class Gesture
{
    openList,            // the list is read again before it opens
    chooseNone,          // the box had the running device chosen
    chooseListedDevice   // the box had none chosen; its first item ("system" while it is still listed)
};

// How soon after the server was asked to shut down.
enum class Moment
{
    serverStopping,  // at once: the server may still be there
    serverGone,      // its process has exited
    deviceStopped,   // the device has stopped; nothing it queued for the message thread has run
    shortlyAfter     // the device has stopped and the message loop has run for a moment
};

struct LateGesture
{
    const char* caption;
    Gesture gesture;
    Moment moment;
};

juce::String describe (const LateGesture& c)
{
    const char* gestures[] = { "open the list", "choose none", "choose the listed device" };
    const char* moments[] = { "as the server stops", "once it is gone", "once the device stopped", "shortly after" };
    return juce::String (c.caption) + ": " + gestures[(int) c.gesture] + ", " + moments[(int) c.moment];
}

void PrintTo (const LateGesture& c, std::ostream* out)
{
    *out << describe (c);
}
} // namespace

// Every gesture that reads the device lists or chooses a device, made as the server stops and
// before or just after the stopped device's own messages have run. Which comes first is a
// matter of timing, so each is made a few times, each time in a process of its own on a freshly
// started server. Then the server starts again and the device is chosen again: the JACK library
// keeps what it knew of the clients whose server went away, and deletes them when the next client
// is opened, which must not reach anything the program has let go of.
static std::vector<LateGesture> lateGestures()
{
    std::vector<LateGesture> cases;
    for (const auto moment : { Moment::serverStopping, Moment::serverGone, Moment::deviceStopped, Moment::shortlyAfter })
    {
        cases.push_back ({ "Output", Gesture::openList, moment });
        for (const auto* caption : { "Output", "Input" })
            for (const auto gesture : { Gesture::chooseNone, Gesture::chooseListedDevice })
                cases.push_back ({ caption, gesture, moment });
    }
    return cases;
}

class JackServerLateGesture : public JackServer,
                              public ::testing::WithParamInterface<std::tuple<LateGesture, int>>
{
};

TEST_P (JackServerLateGesture, ShowsThatTheServerIsGoneAndReconnectsWhenItIsBack)
{
    const auto& c = std::get<0> (GetParam());

    AlertCatchingLookAndFeel alertCatcher;
    juce::LookAndFeel::setDefaultLookAndFeel (&alertCatcher);
    const juce::ScopeGuard restoreLook { [] { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); } };
    Tavlen::LookAndFeel look;

    // Inputs asked for by number, so that the device still opens with no output device.
    auto setup = manager.getAudioDeviceSetup();
    setup.useDefaultInputChannels = false;
    setup.inputChannels = bits ({ 0, 1 });
    ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());

    BlockCounter counter;
    manager.addAudioCallback (&counter);
    const juce::ScopeGuard removeCounter { [&] { manager.removeAudioCallback (&counter); } };

    manager.dispatchPendingMessages();
    Tavlen::AudioDeviceSelectorComponent selector (manager, 0, 2, 0, 2, false, false, false, false);
    selector.setLookAndFeel (&look);
    const juce::ScopeGuard releaseLook { [&] { selector.setLookAndFeel (nullptr); } };
    selector.setSize (600, 10);
    auto& panel = *findFirst<Tavlen::AudioDeviceSettingsPanel> (selector);
    auto* box = dynamic_cast<Tavlen::DeviceComboBox*> (comboLabelled (panel, c.caption));
    ASSERT_NE (box, nullptr);

    if (c.gesture == Gesture::chooseListedDevice)
    {
        // The other box keeps the device running.
        box->setSelectedId (-1, juce::sendNotificationSync);
        ASSERT_TRUE (pumpUntil ([&] { return box->getText() == "<< none >>"; }));
        ASSERT_FALSE (deviceStopped (manager));
    }

    if (c.moment == Moment::serverStopping)
    {
        server->askToStop();
    }
    else
    {
        server->stop();
        if (c.moment != Moment::serverGone)
            ASSERT_TRUE (waitWithoutMessages ([this] { return deviceStopped (manager); }));
        if (c.moment == Moment::shortlyAfter)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (3);
    }

    // A device that cannot be opened is reported in a message box.
    try
    {
        switch (c.gesture)
        {
            case Gesture::openList:           box->onListAboutToOpen(); break;
            case Gesture::chooseNone:         box->setSelectedId (-1, juce::sendNotificationSync); break;
            case Gesture::chooseListedDevice: box->setSelectedId (box->getItemId (0), juce::sendNotificationSync); break;
        }
    }
    catch (const AlertRequest&) {}

    server->stop();

    // Whatever the gesture found, the panel ends up saying the server is gone; a list reads the
    // devices again when it opens.
    EXPECT_TRUE (pumpUntil ([&] {
        if (manager.getCurrentAudioDevice() != nullptr)
            return false;
        box->onListAboutToOpen();
        return comboLabelled (panel, "Output")->getText() == "(JACK server not running)";
    })) << comboLabelled (panel, "Output")->getText();
    EXPECT_EQ (comboLabelled (panel, "Input")->getText(), "(JACK server not running)");
    EXPECT_EQ (captionReading (panel, "Output Channels"), nullptr);
    EXPECT_EQ (captionReading (panel, "Input Channels"), nullptr);
    EXPECT_EQ (captionReading (panel, "Sample rate"), nullptr);

    // The server comes back, and the device chosen again plays.
    server->start();
    ASSERT_TRUE (pumpUntil ([&] {
        box->onListAboutToOpen();
        return itemIdOf (*box, "system") > 0;
    })) << "the server's devices did not come back";

    try
    {
        chooseInBox (*comboLabelled (panel, "Input"), "system");
        chooseInBox (*comboLabelled (panel, "Output"), "system");
    }
    catch (const AlertRequest& request)
    {
        FAIL() << "the device was not opened again: " << request.message;
    }

    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (manager.getCurrentAudioDevice()->isOpen());
    EXPECT_TRUE (waitForBlocks (counter)) << "no audio since the device was chosen again";
}

// Test names such as "OutputChooseNoneOnceItIsGone_round2".
static std::string lateGestureName (const ::testing::TestParamInfo<std::tuple<LateGesture, int>>& info)
{
    const auto& c = std::get<0> (info.param);
    const char* gestures[] = { "OpenTheList", "ChooseNone", "ChooseTheListedDevice" };
    const char* moments[] = { "AsTheServerStops", "OnceItIsGone", "OnceTheDeviceStopped", "ShortlyAfter" };
    return std::string (c.caption) + gestures[(int) c.gesture] + moments[(int) c.moment]
           + "_round" + std::to_string (std::get<1> (info.param));
}

INSTANTIATE_TEST_SUITE_P (ChoosingADeviceOrOpeningAListRightAfterTheServerStops, JackServerLateGesture,
                          ::testing::Combine (::testing::ValuesIn (lateGestures()), ::testing::Values (1, 2, 3)),
                          lateGestureName);
