// The selector and its panel after they are built: when devices come and go, when another input
// channel set or device type is chosen, when a device stops by itself (its server went away), and
// while the layout changes; and what an empty list shows under each look the system uses.
#include "standalone/jack/JackAudioIODeviceType.h"
#include "ui/devicesettings/ChannelSelectorListBox.h"
#include "ui/devicesettings/DeviceComboBox.h"
#include "ui/devicesettings/DeviceSettingsTestSupport.h"
#include "ui/devicesettings/MidiInputSelectorComponentListBox.h"

#include "ui/BrenvikWobbletonAudioProcessorEditor.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace DeviceTest;
using ChannelList = Tavlen::AudioDeviceSettingsPanel::ChannelSelectorListBox;

namespace
{
// Fills in only the name, two outputs called Left and Right, and whether a control panel exists;
// the type-switching test expects that flag to decide whether CONTROL PANEL and RESET DEVICE
// appear.
FakeDeviceDescription outputDevice (const juce::String& name, bool controlPanel = false)
{
    FakeDeviceDescription d;
    d.name = name;
    d.outputChannels = { "Left", "Right" };
    d.hasControlPanel = controlPanel;
    return d;
}

// Every call here passes true as the second constructor argument.
std::unique_ptr<FakeDeviceType> typeWith (const juce::String& name, std::vector<FakeDeviceDescription> devices)
{
    return std::make_unique<FakeDeviceType> (name, true, std::move (devices));
}

// itemsOf turns separators into "---", so a separator in the box would appear in this list as
// well.
std::vector<juce::String> deviceNamesIn (juce::ComboBox& box)
{
    std::vector<juce::String> names;
    for (const auto& item : itemsOf (box))
        names.push_back (item.text);
    return names;
}

// The cast gives null if the control under that caption is not a ChannelSelectorListBox, and the
// dereference assumes it is one.
ChannelList& inputChannelList (juce::Component& root)
{
    return *dynamic_cast<ChannelList*> (controlLabelled (root, "Input Channels"));
}

// Clicks the button as the framework does and waits until its action has run.
void click (juce::Button& button)
{
    bool clicked = false;
    const auto action = button.onClick;
    // triggerClick delivers the click later through the message loop, so the wrapper raises the
    // flag and then runs the saved handler, letting pumpUntil wait for the real action.
    button.onClick = [&clicked, action] { clicked = true; if (action) action(); };
    button.triggerClick();
    pumpUntil ([&] { return clicked; });
    // The handler is put back so that no later click reaches the wrapper, which refers to the
    // local flag of this call.
    button.onClick = action;
}

// Pixels of the list's upper half that stand out from its background by more than a faint shade.
int visibleMessagePixels (juce::ListBox& list)
{
    const auto image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
    // The background is sampled 4 px above the bottom, below the message area; for a 46 px high
    // list that is row 42, while rows 2 to 22 are scanned.
    const auto background = image.getPixelAt (list.getWidth() / 2, list.getHeight() - 4);
    int count = 0;

    for (int y = 2; y < list.getHeight() / 2; ++y)
        for (int x = 2; x < list.getWidth() - 2; ++x)
            if (std::abs (image.getPixelAt (x, y).getPerceivedBrightness() - background.getPerceivedBrightness()) > 0.15f)
                ++count;

    return count;
}
} // namespace

TEST (DeviceChanges, DeviceBoxesFollowTheTypesDevicesAsTheyComeAndGo)
{
    auto type = typeWith ("Fake Audio", { outputDevice ("Desk Out") });
    auto& typeRef = *type;
    // With capacity 4, the push_back below stays within the reserved storage, so no element moves
    // while "Desk Out" is open.
    typeRef.devices.reserve (4);  // an open device refers to its description
    SelectorRig rig (typesOf (std::move (type)));
    // An empty error string means the device opened.
    ASSERT_EQ (rig.manager.open ("Desk Out", {}, 48000.0, 256, 0, 2), juce::String());
    auto& selector = rig.build ({});
    // With the timer stopped, the boxes change only when the test calls deliverChanges.
    selector.stopTimer();
    auto& outputBox = *comboLabelled (*rig.panel(), "Output");
    // The "<< none >>" entry always follows the device names.
    ASSERT_EQ (deviceNamesIn (outputBox), (std::vector<juce::String> { "Desk Out", "<< none >>" }));

    typeRef.devices.push_back (outputDevice ("USB Out"));
    typeRef.announceDeviceListChange();
    // Announcing the change only queues a message, and the box is rebuilt only when deliverChanges
    // dispatches it.
    rig.deliverChanges();
    EXPECT_EQ (deviceNamesIn (outputBox), (std::vector<juce::String> { "Desk Out", "USB Out", "<< none >>" }));
    // Rebuilding the list keeps the open device selected.
    EXPECT_EQ (outputBox.getText(), "Desk Out");

    typeRef.devices.erase (typeRef.devices.begin());  // the open device is unplugged
    typeRef.announceDeviceListChange();
    rig.deliverChanges();
    EXPECT_EQ (deviceNamesIn (outputBox), (std::vector<juce::String> { "USB Out", "<< none >>" }));
    // The manager closed it and opened what it found instead, which the box shows.
    auto* nowOpen = rig.manager.getCurrentAudioDevice();
    // The test accepts either outcome: another device was opened, or none was.
    EXPECT_EQ (outputBox.getText(), nowOpen != nullptr ? nowOpen->getName() : juce::String ("<< none >>"));
}

TEST (DeviceChanges, ChoosingInputChannelsOpensTheDeviceWithExactlyThoseChannels)
{
    struct Case
    {
        const char* what;
        bool pairs;
        int minInputs, maxInputs;
        std::vector<int> rowsFlipped;
        juce::BigInteger expectedInputs;
    };

    // "Line In" has three inputs and opens with all three (the manager's default channels).
    const Case cases[] = {
        { "one channel off", false, 0, 3, { 1 }, bits ({ 0, 2 }) },
        { "off and on again", false, 0, 3, { 0, 0 }, bits ({ 0, 1, 2 }) },
        { "the minimum keeps the last one", false, 1, 3, { 0, 1, 2 }, bits ({ 2 }) },
        { "the maximum pushes the lowest out", false, 0, 2, { 1, 1 }, bits ({ 1, 2 }) },
        { "below the lowest, the highest goes", false, 0, 2, { 0, 0 }, bits ({ 0, 1 }) },
        { "a pair off", true, 0, 4, { 0 }, bits ({ 2 }) },
        { "the odd pair off and on", true, 0, 4, { 1, 1 }, bits ({ 0, 1, 2 }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SelectorRig rig (typesOf (makeStandardType()));
        ASSERT_EQ (rig.manager.open ("Desk Out", "Line In", 48000.0, 256, 3, 2), juce::String());
        SelectorRig::Options options;
        options.stereoPairs = c.pairs;
        options.minInputs = c.minInputs;
        options.maxInputs = c.maxInputs;
        auto& selector = rig.build (options);
        selector.stopTimer();

        for (int row : c.rowsFlipped)
        {
            // Each flip goes through the model's Return-key handler, and its change message is
            // delivered before the next flip so the next one sees the reopened device.
            inputChannelList (*rig.panel()).getModel()->returnKeyPressed (row);
            rig.deliverChanges();
        }

        const auto setup = rig.manager.getAudioDeviceSetup();
        // Picking channels by hand must clear the default-channels flag, or the manager would
        // ignore the chosen bits.
        EXPECT_FALSE (setup.useDefaultInputChannels);
        EXPECT_EQ (rig.manager.fakeDevice()->getActiveInputChannels(), c.expectedInputs)
            << rig.manager.fakeDevice()->getActiveInputChannels().toString (2);
        EXPECT_EQ (setup.outputChannels, bits ({ 0, 1 }));  // the outputs stay as they were
    }
}

TEST (DeviceChanges, ANewTypeGetsAPanelOfItsOwnWithTheDeviceButtonsOfItsDevice)
{
    // The studio type's device has its own control panel, the other type's has none.
    SelectorRig rig (typesOf (typeWith ("Plain Audio", { outputDevice ("Plain Out") }),
                              typeWith ("Studio Audio", { outputDevice ("Studio Out", true), outputDevice ("Studio Spare") })));
    ASSERT_EQ (rig.manager.open ("Plain Out", {}, 48000.0, 256, 0, 2), juce::String());
    auto& selector = rig.build ({});
    selector.stopTimer();
    // The type box belongs to the selector itself, not to the panel, so it stays valid while
    // panels are replaced; rig.panel() is fetched again at each step.
    auto& typeChoice = *comboLabelled (selector, "Audio device type");

    struct Step
    {
        const char* how;
        int typeId;
        juce::String device;
        bool expectDeviceButtons;
    };

    const Step steps[] = {
        { "chosen in the selector", 2, "Studio Out", true },
        { "chosen in the panel", 2, "Studio Spare", false },
        { "chosen in the panel", 2, "Studio Out", true },
        { "chosen in the selector", 1, "Plain Out", false },
        { "switched by another window", 2, "Studio Out", true },
        { "switched by another window", 1, "Plain Out", false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.how) + ": " + step.device);
        const juce::String how (step.how);
        if (how != "chosen in the panel")
            rig.manager.closeAudioDevice();  // the manager pauses when it switches types with a device open

        if (how == "chosen in the selector")
        {
            // A synchronous notification makes the selector swap panels before the checks below.
            typeChoice.setSelectedId (step.typeId, juce::sendNotificationSync);
        }
        else if (how == "switched by another window")
        {
            // Here only the manager changes type, and the selector learns of it only from the
            // change message delivered next.
            rig.manager.setCurrentAudioDeviceType (typeChoice.getItemText (step.typeId - 1), true);
            rig.deliverChanges();
        }

        ASSERT_NE (rig.panel(), nullptr);
        EXPECT_EQ (typeChoice.getSelectedId(), step.typeId);
        auto& outputBox = *comboLabelled (*rig.panel(), "Output");
        const std::vector<juce::String> plainNames { "Plain Out", "<< none >>" },
                                         studioNames { "Studio Out", "Studio Spare", "<< none >>" };
        EXPECT_EQ (deviceNamesIn (outputBox), step.typeId == 1 ? plainNames : studioNames);

        // Setting the text with a synchronous notification chooses the device by name, as a pick
        // from the list would.
        outputBox.setText (step.device, juce::sendNotificationSync);
        rig.deliverChanges();

        ASSERT_NE (rig.manager.getCurrentAudioDevice(), nullptr);
        EXPECT_EQ (rig.manager.getCurrentAudioDevice()->getName(), step.device);
        // Both buttons must follow the chosen device's flag: Studio Out shows them, Studio Spare
        // and Plain Out do not.
        EXPECT_EQ (buttonReading (*rig.panel(), "CONTROL PANEL") != nullptr, step.expectDeviceButtons);
        EXPECT_EQ (buttonReading (*rig.panel(), "RESET DEVICE") != nullptr, step.expectDeviceButtons);
    }
}

TEST (DeviceChanges, ADeviceThatStopsByItselfLeavesTheBoxesSayingWhyAndNothingThatNeedsIt)
{
    struct Case
    {
        const char* typeName;
        const char* expectedText;
    };

    // A JACK type names its server in the message, while any other type gets the generic text.
    for (const auto& c : { Case { "JACK", "(JACK server not running)" }, Case { "Fake Audio", "(no devices found)" } })
    {
        SCOPED_TRACE (c.typeName);
        auto type = makeStandardType (c.typeName);
        auto& typeRef = *type;
        SelectorRig rig (typesOf (std::move (type)));
        ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
        auto& selector = rig.build ({});
        selector.stopTimer();
        // Scans are counted from this point, so the wait below can tell that a fresh scan happened
        // after the stop.
        const int scansBefore = typeRef.log.scans;

        typeRef.serverGone = true;  // a new scan finds nothing
        // serverGone is set first, so the rescan that the stop triggers already finds an empty
        // list.
        rig.manager.fakeDevice()->goAway();
        rig.deliverChanges();
        // The panel reads the list again once what the stopped device queued has run.
        pumpUntil ([&] { return typeRef.log.scans > scansBefore; });

        auto& panel = *rig.panel();
        EXPECT_GT (typeRef.log.scans, scansBefore);
        EXPECT_EQ (rig.manager.getCurrentAudioDevice(), nullptr);  // closed once scanned past
        for (const auto* caption : { "Output", "Input" })
        {
            SCOPED_TRACE (caption);
            auto& box = *comboLabelled (panel, caption);
            EXPECT_EQ (box.getText(), c.expectedText);
            // Id 0 means no item is selected, so the text shown is a placeholder, not a device
            // entry.
            EXPECT_EQ (box.getSelectedId(), 0);
        }
        EXPECT_FALSE (buttonReading (panel, "TEST")->isEnabled());
        // The rows that need an open device must be removed, not just left empty.
        for (const auto* caption : { "Sample rate", "Audio buffer size", "Output Channels", "Input Channels" })
            EXPECT_EQ (captionReading (panel, caption), nullptr) << caption;

        // The boxes name no device when asked to apply what they show.
        comboLabelled (panel, "Output")->onChange();
        const auto setup = rig.manager.getAudioDeviceSetup();
        EXPECT_EQ (setup.outputDeviceName, juce::String());
        EXPECT_EQ (setup.inputDeviceName, juce::String());
        // Removing those rows must not leave the remaining controls on top of each other.
        EXPECT_TRUE (overlappingControls (selector).empty());
    }
}

TEST (DeviceChanges, TheSameDeviceChosenAgainOnceItsServerIsBackPlaysAgain)
{
    // Output only: once the server is back, choosing that output again asks the manager for the
    // very setup it already holds.
    auto type = makeStandardType ("JACK");
    auto& typeRef = *type;
    SelectorRig rig (typesOf (std::move (type)));
    ASSERT_EQ (rig.manager.open ("Desk Out", {}, 48000.0, 256, 0, 2), juce::String());
    auto& selector = rig.build ({});
    selector.stopTimer();

    typeRef.serverGone = true;
    rig.manager.fakeDevice()->goAway();
    rig.deliverChanges();
    auto& output = *dynamic_cast<Tavlen::DeviceComboBox*> (comboLabelled (*rig.panel(), "Output"));
    ASSERT_EQ (output.getText(), "(JACK server not running)");

    typeRef.serverGone = false;
    const int scansBefore = typeRef.log.scans;
    // Opening the list rescans, and with serverGone cleared the scan finds "Desk Out" again.
    output.onListAboutToOpen();  // the user opens the list
    EXPECT_GT (typeRef.log.scans, scansBefore);
    ASSERT_EQ (itemsOf (output).front(), (ComboItem { 1, "Desk Out" }));
    EXPECT_EQ (output.getSelectedId(), -1);  // nothing plays yet

    // This asks for the very setup the manager still holds, and the device must open and play
    // anyway.
    output.setSelectedId (1, juce::sendNotificationSync);
    rig.deliverChanges();

    auto* device = rig.manager.fakeDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (device->isOpen() && device->isPlaying());
    EXPECT_EQ (output.getText(), "Desk Out");
    // The sample-rate row comes back once a device is open.
    EXPECT_NE (captionReading (*rig.panel(), "Sample rate"), nullptr);
}

TEST (DeviceChanges, TheStandalonesJackTypeWithoutAServerMakesThePanelSaySo)
{
    // A server name no one uses: the JACK type finds no server behind it.
    const auto serverName = "wobbleton-none-" + juce::String (juce::Random::getSystemRandom().nextInt64());
    ::setenv ("JACK_DEFAULT_SERVER", serverName.toRawUTF8(), 1);
    // The destructor unsets the variable on every way out of the test, including an early return
    // from a failed ASSERT.
    struct RestoreServerName
    {
        ~RestoreServerName() { ::unsetenv ("JACK_DEFAULT_SERVER"); }
    } restore;

    // JACK beside ALSA, as the Standalone has them.
    juce::AudioDeviceManager manager;
    // Creating the built-in types first puts JACK beside them rather than alone.
    manager.getAvailableDeviceTypes();
    manager.addAudioDeviceType (std::make_unique<Tavlen::JackAudioIODeviceType> ("Brenvik Wobbleton"));
    manager.setCurrentAudioDeviceType ("JACK", true);
    ASSERT_EQ (manager.getCurrentAudioDeviceType(), "JACK");

    Tavlen::LookAndFeel look;
    // The numbers are the input and output minimum and maximum, and the four flags follow the same
    // order as Options in SelectorRig::build.
    Tavlen::AudioDeviceSelectorComponent selector (manager, 0, 2, 0, 2, false, false, false, false);
    selector.setLookAndFeel (&look);
    selector.setSize (600, 10);

    // "not running", not "not answering": the library said so, nothing was waited for in vain.
    auto* panel = findFirst<Tavlen::AudioDeviceSettingsPanel> (selector);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (comboLabelled (*panel, "Output")->getText(), "(JACK server not running)");
    EXPECT_EQ (comboLabelled (*panel, "Input")->getText(), "(JACK server not running)");
    EXPECT_EQ (comboLabelled (selector, "Audio device type")->getText(), "JACK");
    // The look is detached before the locals are destroyed, as SelectorRig's destructor does.
    selector.setLookAndFeel (nullptr);
}

TEST (DeviceChanges, NothingOverlapsAtAnyMomentOfALayoutChange)
{
    auto type = makeStandardType();
    type->devices[1].hasControlPanel = true;  // Studio Out
    SelectorRig rig (typesOf (std::move (type)));
    ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
    SelectorRig::Options options;
    // Turning on every optional row gives the layout the most controls to keep apart.
    options.midiInputs = options.midiOutput = options.hideAdvanced = true;
    // A maximum of 8 lets all eight outputs of the bigger device appear as rows.
    options.maxOutputs = 8;
    auto& selector = rig.build (options);
    selector.stopTimer();  // no periodic refresh may tidy up after a change
    ASSERT_TRUE (overlappingControls (selector).empty());

    auto& panel = *rig.panel();
    auto& advanced = *buttonReading (panel, "Show advanced settings...");
    const auto expectNoOverlap = [&] (const char* after)
    {
        for (const auto& overlap : overlappingControls (selector))
            ADD_FAILURE() << "after " << after << ": " << overlap;
    };

    click (advanced);
    expectNoOverlap ("showing the advanced settings");
    click (advanced);
    expectNoOverlap ("hiding them");
    // The third click leaves the advanced settings shown for the device change below.
    click (advanced);

    comboLabelled (panel, "Output")->setSelectedId (2, juce::sendNotificationSync);  // eight channels, device buttons
    // The layout must already be consistent before the manager's change message arrives, not only
    // after it.
    expectNoOverlap ("choosing a bigger device, before the change message");
    rig.deliverChanges();
    expectNoOverlap ("choosing a bigger device");
    ASSERT_NE (buttonReading (panel, "CONTROL PANEL"), nullptr);

    comboLabelled (panel, "Input")->setSelectedId (-1, juce::sendNotificationSync);
    rig.deliverChanges();
    expectNoOverlap ("choosing no input");

    // This fourth click hides them again, now with the bigger device's rows and buttons in place.
    click (advanced);
    expectNoOverlap ("hiding the advanced settings of the bigger device");
}

TEST (DeviceChanges, AnEmptyListShowsItsMessageUnderEveryLookTheSystemUses)
{
    struct Look
    {
        const char* name;
        std::unique_ptr<juce::LookAndFeel> look;
    };

    Look looks[] = {
        { "the framework's default", std::make_unique<juce::LookAndFeel_V4>() },
        { "the maker's base look", std::make_unique<Tavlen::LookAndFeel>() },
        { "the editor's look", std::make_unique<BrenvikWobbletonAudioProcessorEditor::LNFTopPopup>() },
    };

    for (auto& l : looks)
    {
        SCOPED_TRACE (l.name);

        // Desk Mic has no outputs: its channel list is empty when the output channels may all go.
        SelectorRig rig (typesOf (makeStandardType()));
        // Only the input is opened, so the device has no outputs to list.
        ASSERT_EQ (rig.manager.open ({}, "Desk Mic", 48000.0, 256, 2, 0), juce::String());
        // MIDI access that lists no inputs leaves the MIDI list empty under every look.
        struct NoMidiDevices : public Tavlen::MidiDeviceAccess
        {
            juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return {}; }
        } none;
        SelectorRig::Options options;
        options.midiInputs = true;
        options.midiDevices = &none;
        auto& selector = rig.build (options);
        selector.stopTimer();
        selector.setLookAndFeel (l.look.get());

        auto& midiList = *selector.getMidiInputSelector();
        ASSERT_EQ (midiList.getModel()->getNumRows(), 0);
        // The empty-list message must leave more than 40 pixels that stand out in the upper half.
        EXPECT_GT (visibleMessagePixels (midiList), 40);

        // A channel list for outputs, built on its own against the same manager, has no rows
        // because the open device has no outputs.
        ChannelList channels ({ &rig.manager, 0, 2, 0, 2, false }, ChannelList::audioOutputType, "(no audio output channels found)");
        channels.setLookAndFeel (l.look.get());
        // At 46 px high with 22 px rows, visibleMessagePixels scans rows 2 to 22 and takes the
        // background from row 42.
        channels.setBounds (0, 0, 360, 46);
        channels.setRowHeight (22);
        ASSERT_EQ (channels.getModel()->getNumRows(), 0);
        EXPECT_GT (visibleMessagePixels (channels), 40);
        channels.setLookAndFeel (nullptr);

        // The rig's own look is restored before the rig is torn down at the end of the iteration.
        selector.setLookAndFeel (&rig.lookAndFeel);
    }
}
