// The device panels on the framework's real JACK device, with a JACK server (dummy backend) that
// the test starts under a name of its own and then stops under the open device.
#include "ui/devicesettings/DeviceComboBox.h"
#include "ui/devicesettings/DeviceSettingsTestSupport.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace DeviceTest;

namespace
{
// A JACK server with the dummy backend, stopped when this goes, whatever happened in between.
class DummyJackServer
{
public:
    // One name for every run: the JACK tests run one at a time, and the JACK library frees the
    // entry of a server that died without unregistering only when a server of the same name
    // starts. With a new name each run, eight such entries would stop any server from starting.
    DummyJackServer() : name ("wobbleton-unit-test")
    {
        ::setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        ::setenv ("JACK_NO_START_SERVER", "1", 1);
        ::setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
        start();
    }

    // Starts (again) under the same name.
    void start()
    {
        const std::string nameArg = name.toStdString();
        const char* argv[] = { "jackd", "-n", nameArg.c_str(), "-r", "-d", "dummy", "-r", "48000", "-p", "256", nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp (&pid, "jackd", &actions, nullptr, const_cast<char**> (argv), environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy (&actions);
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

    // Stops as a server stops that its user shuts down (killed at once after 5 s).
    void stop()
    {
        if (pid <= 0)
            return;

        ::kill (pid, SIGTERM);
        for (int i = 0; i < 100 && ::waitpid (pid, nullptr, WNOHANG) == 0; ++i)
            juce::Thread::sleep (50);

        if (::waitpid (pid, nullptr, WNOHANG) == 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }

        pid = 0;
    }

    const juce::String name;

private:
    pid_t pid = 0;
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
    for (int i = 0; i < 100 && ! jack.getDeviceNames (false).contains ("system"); ++i)
    {
        juce::Thread::sleep (50);
        jack.scanForDevices();
    }
    return jack.getDeviceNames (false).contains ("system");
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

        jack = jackTypeOf (manager);
        ASSERT_NE (jack, nullptr);
        ASSERT_TRUE (systemDeviceListed (*jack)) << "the server did not come up";
        ASSERT_EQ (openSystemDevice (manager), juce::String());
    }

    std::unique_ptr<DummyJackServer> server;  // outlives the manager
    juce::AudioDeviceManager manager;
    juce::AudioIODeviceType* jack = nullptr;
};

TEST_F (JackServer, ThePanelsShowTheRunningDeviceAndKeepWorkingWhenTheServerGoesAway)
{
    manager.dispatchPendingMessages();

    // Ours and the framework's own selector (which the Standalone's settings dialog shows).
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

    server->stop();

    // The device learns it from its server connection and stops; the manager's change message follows.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (manager.getCurrentAudioDevice() != nullptr && manager.getCurrentAudioDevice()->isOpen()
           && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_FALSE (manager.getCurrentAudioDevice() != nullptr && manager.getCurrentAudioDevice()->isOpen());
    pumpBriefly();

    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (comboLabelled (*panel, "Output")->getText(), "(JACK server not running)");
    EXPECT_EQ (comboLabelled (*panel, "Input")->getText(), "(JACK server not running)");
    EXPECT_EQ (captionReading (*panel, "Sample rate"), nullptr);
    EXPECT_TRUE (overlappingControls (selector).empty());

    // Both selectors still draw and refresh, and a new one opens, all without waiting on the server.
    selector.timerCallback();
    EXPECT_FALSE (selector.createComponentSnapshot (selector.getLocalBounds()).isNull());
    EXPECT_FALSE (frameworkSelector.createComponentSnapshot (frameworkSelector.getLocalBounds()).isNull());
    Tavlen::AudioDeviceSelectorComponent another (manager, 0, 2, 0, 2, false, false, false, false);
    another.setLookAndFeel (&look);
    another.setSize (600, 10);
    EXPECT_EQ (comboLabelled (*findFirst<Tavlen::AudioDeviceSettingsPanel> (another), "Output")->getText(),
               "(JACK server not running)");
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0);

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
    const auto deadline = juce::Time::getMillisecondCounter() + 3000;
    while (counter.blocks.load() < before + 10 && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return counter.blocks.load() >= before + 10;
}

int itemIdOf (juce::ComboBox& box, const juce::String& text)
{
    for (const auto& item : itemsOf (box))
        if (item.text == text)
            return item.id;
    return 0;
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

    server->stop();
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (manager.getCurrentAudioDevice() != nullptr && manager.getCurrentAudioDevice()->isOpen()
           && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    pumpBriefly();
    ASSERT_EQ (comboLabelled (panel, "Output")->getText(), "(JACK server not running)");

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
        auto* box = dynamic_cast<Tavlen::DeviceComboBox*> (comboLabelled (panel, caption));
        ASSERT_NE (box, nullptr);
        ASSERT_TRUE (box->onListAboutToOpen != nullptr);
        box->onListAboutToOpen();
        const auto id = itemIdOf (*box, "system");
        ASSERT_GT (id, 0);
        box->setSelectedId (id, juce::sendNotificationSync);
        pumpBriefly();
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
    shortlyAfter     // the device has stopped and the message loop has run for a few milliseconds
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

bool deviceStopped (juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    return device == nullptr || ! device->isOpen();
}

void waitWithoutMessagesUntilStopped (juce::AudioDeviceManager& manager)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (! deviceStopped (manager) && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (1);
}
} // namespace

// Every gesture that reads the device lists or chooses a device, made as the server stops and
// before or just after the stopped device's own messages have run. Which comes first is a
// matter of timing, so each is made a few times, each time in a process of its own on a freshly
// started server: the JACK library keeps a client of every device whose server went away and may
// call into that device again when the process later opens clients on a server started anew,
// which the program cannot prevent (see the README).
static std::vector<LateGesture> lateGestures()
{
    // As the server stops, a client opened by the gesture may wait for it for seconds: only
    // opening the list then. Closing the device in that moment is left out: the JACK library's
    // client close may then never return, or leave the library unable to open or use clients
    // afterwards, whatever the program does around it.
    std::vector<LateGesture> cases { { "Output", Gesture::openList, Moment::serverStopping } };
    for (const auto moment : { Moment::serverGone, Moment::deviceStopped, Moment::shortlyAfter })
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

TEST_P (JackServerLateGesture, ShowsThatTheServerIsGone)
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
        pumpBriefly();
        ASSERT_FALSE (deviceStopped (manager));
        ASSERT_EQ (box->getText(), "<< none >>");
    }

    if (c.moment == Moment::serverStopping)
    {
        server->askToStop();
    }
    else
    {
        server->stop();
        if (c.moment != Moment::serverGone)
            waitWithoutMessagesUntilStopped (manager);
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
    pumpUntil ([&] { return manager.getCurrentAudioDevice() == nullptr; });
    pumpBriefly();

    // A choice made while the server was still there may have found it (and a device
    // that could not open stops nothing): the lists are read again when one opens.
    if (c.moment == Moment::serverStopping)
        box->onListAboutToOpen();

    EXPECT_EQ (comboLabelled (panel, "Output")->getText(), "(JACK server not running)");
    EXPECT_EQ (comboLabelled (panel, "Input")->getText(), "(JACK server not running)");
    EXPECT_EQ (captionReading (panel, "Output Channels"), nullptr);
    EXPECT_EQ (captionReading (panel, "Input Channels"), nullptr);
    EXPECT_EQ (captionReading (panel, "Sample rate"), nullptr);
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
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
