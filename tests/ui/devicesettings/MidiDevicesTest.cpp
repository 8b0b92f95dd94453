// The selector's MIDI parts on MIDI devices of the test's own (this machine has none): the input
// list's rows, ticks and switching, the output choice, and both following the devices as they
// come and go.
#include "ui/devicesettings/DeviceListRowText.h"
#include "ui/devicesettings/DeviceSettingsTestSupport.h"
#include "ui/devicesettings/MidiInputSelectorComponentListBox.h"

#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace DeviceTest;
using MidiList = Tavlen::AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox;

namespace
{
// MIDI devices that answer as the manager does for real ones: switching an input or choosing an
// output sends the manager's change message, and an output that is not plugged in cannot become
// the default.
struct FakeMidiDevices : public Tavlen::MidiDeviceAccess
{
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return inputs; }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return outputs; }

    bool isInputEnabled (juce::AudioDeviceManager&, const juce::String& identifier) override
    {
        return enabledInputs.count (identifier) > 0;
    }

    void setInputEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier, bool enabled) override
    {
        if (enabled == isInputEnabled (manager, identifier))
            return;

        switches.push_back (identifier);
        if (enabled)
            enabledInputs.insert (identifier);
        else
            enabledInputs.erase (identifier);
        manager.sendChangeMessage();
    }

    juce::String getDefaultOutputIdentifier (juce::AudioDeviceManager&) override { return defaultOutput; }

    void setDefaultOutput (juce::AudioDeviceManager& manager, const juce::String& identifier) override
    {
        const auto pluggedIn = std::any_of (outputs.begin(), outputs.end(),
                                            [&] (const auto& o) { return o.identifier == identifier; });
        const auto newDefault = pluggedIn ? identifier : juce::String();

        if (newDefault != defaultOutput)
        {
            defaultOutput = newDefault;
            manager.sendChangeMessage();
        }
    }

    juce::Array<juce::MidiDeviceInfo> inputs { juce::MidiDeviceInfo { "Keys", "in-keys" }, juce::MidiDeviceInfo { "Pads", "in-pads" },
                                               juce::MidiDeviceInfo { "Wind", "in-wind" } };
    juce::Array<juce::MidiDeviceInfo> outputs { juce::MidiDeviceInfo { "Synth A", "out-a" }, juce::MidiDeviceInfo { "Synth B", "out-b" } };
    std::set<juce::String> enabledInputs;
    std::vector<juce::String> switches;  // identifiers, in the order they were switched
    juce::String defaultOutput;
};

struct TickRecordingLookAndFeel : public Tavlen::LookAndFeel
{
    void drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool ticked, bool, bool, bool) override
    {
        ticks.push_back (ticked);
    }

    std::vector<bool> ticks;
};

// Whether the row's name area shows exactly this text, full or dimmed.
bool rowReads (MidiList& list, int row, const juce::String& text, bool enabled)
{
    const int width = 300, height = list.getRowHeight();
    juce::Image drawn (juce::Image::ARGB, width, height, true), expected (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (drawn);
        list.getModel()->paintListBoxItem (row, g, width, height, false);
    }
    {
        juce::Graphics g (expected);
        Tavlen::drawTextLayout (g, list, text, { height + 5, 0, width - height - 5, height }, enabled);
    }

    const juce::Rectangle<int> textArea (height + 1, 0, width - height - 1, height);
    return samePixels (drawn.getClippedImage (textArea).createCopy(), expected.getClippedImage (textArea).createCopy());
}

struct MidiRig
{
    explicit MidiRig (bool inputs = true, bool output = true) : rig (typesOf (makeStandardType()))
    {
        SelectorRig::Options options;
        options.midiInputs = inputs;
        options.midiOutput = output;
        options.midiDevices = &midi;
        rig.build (options);
        rig.selector->stopTimer();  // the test refreshes when it wants to
    }

    MidiList& inputList() { return dynamic_cast<MidiList&> (*rig.selector->getMidiInputSelector()); }
    juce::ComboBox& outputChoice() { return *comboLabelled (*rig.selector, "MIDI Output"); }

    // What the one-second refresh does.
    void refresh()
    {
        rig.selector->timerCallback();
        pumpBriefly();
    }

    FakeMidiDevices midi;
    SelectorRig rig;
};
} // namespace

TEST (MidiInputList, ShowsEveryInputByNameWithATickForTheEnabledOnes)
{
    MidiRig r;
    r.midi.enabledInputs = { "in-pads" };
    r.refresh();
    auto& list = r.inputList();

    ASSERT_EQ (list.getModel()->getNumRows(), 3);
    EXPECT_TRUE (rowReads (list, 0, "Keys", false));
    EXPECT_TRUE (rowReads (list, 1, "Pads", true));
    EXPECT_TRUE (rowReads (list, 2, "Wind", false));

    TickRecordingLookAndFeel look;
    list.setLookAndFeel (&look);
    juce::Image image (juce::Image::ARGB, 300, 22, true);
    juce::Graphics g (image);
    for (int row = 0; row < 3; ++row)
        list.getModel()->paintListBoxItem (row, g, 300, 22, false);
    list.setLookAndFeel (nullptr);
    EXPECT_EQ (look.ticks, (std::vector<bool> { false, true, false }));

    // Three rows fit: the list is as high as its rows, not the two-row minimum.
    EXPECT_EQ (list.getHeight(), 3 * list.getRowHeight() + 2);
}

TEST (MidiInputList, TheTickSwitchesTheNameSelectsDoubleClickAndReturnSwitch)
{
    MidiRig r;
    auto& selector = *r.rig.selector;
    auto& list = r.inputList();

    UiTest::DesktopHost host ({ 0, 0, selector.getWidth(), selector.getHeight() });
    host.addAndMakeVisible (selector);
    MouseOnHost mouse (host);
    const auto inRow = [&] (int row, int x) { return list.getRowPosition (row, true).getCentre().withX (x); };
    const auto enabled = [&] { return r.midi.enabledInputs; };
    using Set = std::set<juce::String>;

    mouse.clickAt (list, inRow (1, list.getRowHeight() / 2));  // on the tick box
    EXPECT_EQ (enabled(), (Set { "in-pads" }));
    EXPECT_TRUE (list.isRowSelected (1));

    mouse.clickAt (list, inRow (2, list.getRowHeight() + 20));  // on the name
    EXPECT_EQ (enabled(), (Set { "in-pads" }));
    EXPECT_TRUE (list.isRowSelected (2));

    mouse.clickAt (list, inRow (2, list.getRowHeight() + 20), 100);  // a double click on the name
    EXPECT_EQ (enabled(), (Set { "in-pads", "in-wind" }));

    list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));  // the return key on the selected row
    EXPECT_EQ (enabled(), (Set { "in-pads" }));

    mouse.clickAt (list, inRow (1, list.getRowHeight() / 2));  // the tick again: off
    EXPECT_EQ (enabled(), Set {});
    EXPECT_EQ (r.midi.switches, (std::vector<juce::String> { "in-pads", "in-wind", "in-wind", "in-pads" }));

    // The manager's change message repaints the rows with the new state.
    r.midi.enabledInputs = { "in-keys" };
    r.rig.manager.sendChangeMessage();
    r.rig.deliverChanges();
    EXPECT_TRUE (rowReads (list, 0, "Keys", true));

    host.moveMouseAway();
    host.removeChildComponent (&selector);
}

TEST (MidiInputList, FollowsTheInputsAsTheyComeAndGo)
{
    MidiRig r;
    auto& list = r.inputList();
    ASSERT_EQ (list.getModel()->getNumRows(), 3);
    const int threeRowsHigh = list.getHeight();

    r.midi.inputs.add (juce::MidiDeviceInfo { "Drums", "in-drums" });
    r.refresh();
    ASSERT_EQ (list.getModel()->getNumRows(), 4);
    EXPECT_TRUE (rowReads (list, 3, "Drums", false));
    EXPECT_EQ (list.getHeight(), threeRowsHigh + list.getRowHeight());

    // The rows are the devices of the last refresh: a row switches its own device, by identifier.
    r.midi.inputs.remove (0);
    r.refresh();
    ASSERT_EQ (list.getModel()->getNumRows(), 3);
    EXPECT_TRUE (rowReads (list, 0, "Pads", false));
    list.getModel()->returnKeyPressed (0);
    EXPECT_EQ (r.midi.enabledInputs, (std::set<juce::String> { "in-pads" }));

    r.midi.inputs.clearQuick();
    r.refresh();
    EXPECT_EQ (list.getModel()->getNumRows(), 0);
    EXPECT_TRUE (samePixels (snapshotWithoutBackground (list), expectedEmptyListMessage (list, "(No MIDI inputs available)")));
}

TEST (MidiOutputChoice, ListsNoneThenEveryOutputAndShowsTheDefault)
{
    struct Case
    {
        const char* what;
        juce::String defaultOutput;
        int expectedSelectedId;
    };

    const Case cases[] = {
        { "no default", {}, 0 },
        { "the first output", "out-a", 1 },
        { "the second output", "out-b", 2 },
        { "a default that is not plugged in", "out-gone", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MidiRig r (false, true);
        r.midi.defaultOutput = c.defaultOutput;
        r.refresh();

        EXPECT_EQ (itemsOf (r.outputChoice()),
                   (std::vector<ComboItem> { { -1, "<< none >>" }, { 0, "---" }, { 1, "Synth A" }, { 2, "Synth B" } }));
        EXPECT_EQ (r.outputChoice().getSelectedId(), c.expectedSelectedId);
    }
}

TEST (MidiOutputChoice, ChoosingAnOutputMakesItTheManagersDefault)
{
    MidiRig r (false, true);
    auto& choice = r.outputChoice();

    struct Step
    {
        int chosenId;
        juce::String expectedDefault;
    };

    for (const auto& step : { Step { 2, "out-b" }, Step { 1, "out-a" }, Step { -1, {} }, Step { 2, "out-b" } })
    {
        SCOPED_TRACE (step.chosenId);
        choice.setSelectedId (step.chosenId, juce::sendNotificationSync);
        EXPECT_EQ (r.midi.defaultOutput, step.expectedDefault);

        r.rig.deliverChanges();  // the manager's change message refreshes the choice
        EXPECT_EQ (choice.getSelectedId(), step.chosenId == -1 ? 0 : step.chosenId);
        EXPECT_EQ (itemsOf (choice).size(), 4u);  // made again, not added to
    }

    // The outputs of the last refresh decide: after Synth A is unplugged, item 1 is Synth B.
    r.midi.outputs.remove (0);
    r.refresh();
    EXPECT_EQ (itemsOf (choice), (std::vector<ComboItem> { { -1, "<< none >>" }, { 0, "---" }, { 1, "Synth B" } }));
    EXPECT_EQ (choice.getSelectedId(), 1);
    choice.setSelectedId (-1, juce::sendNotificationSync);
    choice.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (r.midi.defaultOutput, "out-b");
}
