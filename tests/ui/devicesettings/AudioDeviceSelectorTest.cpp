// The device selector: the controls it offers for the manager's device types and the MIDI
// options, how it lays them out, what it changes in the manager, and its texts.
#include "ui/devicesettings/DeviceComboBox.h"
#include "ui/devicesettings/DeviceSettingsTestSupport.h"
#include "ui/devicesettings/MidiInputSelectorComponentListBox.h"

#include "ui/UiTestSupport.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace DeviceTest;

namespace
{
// Builds one type holding a single device, "Duplex Card", with two inputs and two outputs, under
// the given type name. The tests below expect a type made with false as its second argument to
// show a single "Device" box instead of separate Output and Input boxes.
std::unique_ptr<FakeDeviceType> makeDuplexType (const juce::String& typeName)
{
    FakeDeviceDescription duplex;
    duplex.name = "Duplex Card";
    duplex.inputChannels = { "In 1", "In 2" };
    duplex.outputChannels = { "Out 1", "Out 2" };
    return std::make_unique<FakeDeviceType> (typeName, false, std::vector<FakeDeviceDescription> { duplex });
}

// Asks the platform, not the rig's manager, for real MIDI devices. Tests whose expectations assume
// an empty MIDI list skip themselves when this is false, since real devices would add rows and
// items.
bool hasNoMidiDevices()
{
    return juce::MidiInput::getAvailableDevices().isEmpty() && juce::MidiOutput::getAvailableDevices().isEmpty();
}
} // namespace

TEST (AudioDeviceSelector, OffersATypeChoiceOnlyForMoreThanOneTypeAndAPanelForTheCurrentType)
{
    struct Case
    {
        int numTypes;
        bool expectTypeChoice, expectPanel;
    };

    // With zero types nothing can be opened, so no type choice and no panel are expected. With one
    // type only the panel appears, since a choice of one is not offered. With three types both
    // appear.
    for (const auto& c : { Case { 0, false, false }, Case { 1, false, true }, Case { 3, true, true } })
    {
        SCOPED_TRACE (c.numTypes);

        std::vector<std::unique_ptr<FakeDeviceType>> types;
        for (int i = 0; i < c.numTypes; ++i)
            types.push_back (makeStandardType ("Type " + juce::String (i)));

        SelectorRig rig (std::move (types));
        // An empty string from open is the success result the assertion requires. The zero-type
        // case skips opening because there is no type to open a device in.
        if (c.numTypes > 0)
        {
            ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
        }

        auto& selector = rig.build ({});
        auto* typeChoice = comboLabelled (selector, "Audio device type");

        EXPECT_EQ (typeChoice != nullptr, c.expectTypeChoice);
        EXPECT_EQ (rig.panel() != nullptr, c.expectPanel);

        // Items are numbered from 1 in the order the types were added, and id 1, the first type,
        // is expected to be selected as the one whose devices were opened.
        if (typeChoice != nullptr)
        {
            EXPECT_EQ (itemsOf (*typeChoice),
                       (std::vector<ComboItem> { { 1, "Type 0" }, { 2, "Type 1" }, { 3, "Type 2" } }));
            EXPECT_EQ (typeChoice->getSelectedId(), 1);
            // The caption is right-aligned so its text ends against the control beside it.
            EXPECT_EQ (captionReading (selector, "Audio device type")->getJustificationType(),
                       juce::Justification (juce::Justification::centredRight));
        }

        if (auto* panel = rig.panel())
        {
            // The panel's Output box names the device opened before the selector was built.
            EXPECT_EQ (comboLabelled (*panel, "Output")->getText(), "Desk Out");
        }
    }
}

TEST (AudioDeviceSelector, ACurrentTypeNamedByNoItemShowsThatNameAndNoPanel)
{
    // The other type's only device says it belongs to a type of another name.
    FakeDeviceDescription rogue;
    rogue.name = "Rogue Out";
    rogue.outputChannels = { "Left", "Right" };
    rogue.reportedTypeName = "Rogue Audio";

    // The second type, "Other Audio", holds only the rogue device. After switching to it the
    // manager is expected to report the device's own type name, "Rogue Audio", which matches no
    // item in the type choice.
    SelectorRig rig (typesOf (makeStandardType(), std::make_unique<FakeDeviceType> (
                                                      "Other Audio", true, std::vector<FakeDeviceDescription> { rogue })));
    ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
    auto& selector = rig.build ({});
    ASSERT_NE (rig.panel(), nullptr);

    // The device is closed for the same reason given in the type-switch test below.
    rig.manager.closeAudioDevice();
    rig.manager.setCurrentAudioDeviceType ("Other Audio", true);
    ASSERT_EQ (rig.manager.getCurrentAudioDeviceType(), "Rogue Audio");
    // The selector is checked only after the rig delivers the manager's pending change messages,
    // so its reaction to the new type is in place.
    rig.deliverChanges();

    auto* typeChoice = comboLabelled (selector, "Audio device type");
    // The unmatched name is shown as text with selected id 0, meaning no item is selected, and no
    // panel is made for it.
    EXPECT_EQ (typeChoice->getText(), "Rogue Audio");
    EXPECT_EQ (typeChoice->getSelectedId(), 0);
    EXPECT_EQ (rig.panel(), nullptr);
}

TEST (AudioDeviceSelector, AManagerThatFoundNoDeviceGetsTheFirstTypeWhosePanelSaysWhy)
{
    // Neither type has a device: the manager never chose a type, as on a machine without a sound
    // card and without a JACK server.
    auto jack = makeStandardType ("JACK");
    jack->serverGone = true;
    // A reference is kept before the type is moved into the rig, so the test can later bring the
    // server back on the object the manager still uses.
    auto& jackRef = *jack;
    // ALSA gets an empty device list and JACK reports its server gone, so neither type has a
    // device to open.
    SelectorRig rig (typesOf (std::make_unique<FakeDeviceType> ("ALSA", true, std::vector<FakeDeviceDescription> {}),
                              std::move (jack)));
    ASSERT_EQ (rig.manager.getCurrentAudioDeviceType(), juce::String());

    auto& selector = rig.build ({});
    // Building the selector and delivering changes is expected to make the manager take the first
    // type, ALSA, as item 1, whose panel explains the empty output list.
    rig.deliverChanges();

    EXPECT_EQ (rig.manager.getCurrentAudioDeviceType(), "ALSA");
    EXPECT_EQ (comboLabelled (selector, "Audio device type")->getSelectedId(), 1);
    ASSERT_NE (rig.panel(), nullptr);
    EXPECT_EQ (comboLabelled (*rig.panel(), "Output")->getText(), "(no devices found)");

    // Item 2 is JACK. Its panel shows the server message in both the Output and Input boxes
    // instead of a device name.
    comboLabelled (selector, "Audio device type")->setSelectedId (2, juce::sendNotificationSync);
    rig.deliverChanges();
    ASSERT_NE (rig.panel(), nullptr);
    EXPECT_EQ (comboLabelled (*rig.panel(), "Output")->getText(), "(JACK server not running)");
    EXPECT_EQ (comboLabelled (*rig.panel(), "Input")->getText(), "(JACK server not running)");

    // The server is back: a device chosen there opens.
    jackRef.serverGone = false;
    auto* output = dynamic_cast<Tavlen::DeviceComboBox*> (comboLabelled (*rig.panel(), "Output"));
    ASSERT_NE (output, nullptr);
    // onListAboutToOpen is called as it would be just before the box's list pops up, and only then
    // is item 1 chosen. The test expects that choice to open Desk Out on the manager.
    output->onListAboutToOpen();
    output->setSelectedId (1, juce::sendNotificationSync);
    ASSERT_NE (rig.manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (rig.manager.getCurrentAudioDevice()->getName(), "Desk Out");
    EXPECT_TRUE (rig.manager.getCurrentAudioDevice()->isOpen());
}

TEST (AudioDeviceSelector, ChoosingATypeSwitchesTheManagerAndMakesAPanelForIt)
{
    SelectorRig rig (typesOf (makeStandardType ("Fake Audio"), makeDuplexType ("Duplex Audio")));
    ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
    auto& selector = rig.build ({});
    auto* typeChoice = comboLabelled (selector, "Audio device type");

    // Closed first: the manager pauses for a while when it switches types with a device open.
    rig.manager.closeAudioDevice();
    // Item 2 is "Duplex Audio". Choosing it with a synchronous notification switches the manager
    // before the next line runs.
    typeChoice->setSelectedId (2, juce::sendNotificationSync);

    EXPECT_EQ (rig.manager.getCurrentAudioDeviceType(), "Duplex Audio");
    ASSERT_NE (rig.panel(), nullptr);
    EXPECT_NE (comboLabelled (*rig.panel(), "Device"), nullptr);  // one box for input and output
    EXPECT_EQ (comboLabelled (*rig.panel(), "Output"), nullptr);
    EXPECT_EQ (comboLabelled (*rig.panel(), "Device")->getText(), "Duplex Card");

    // Choosing the type that is already current still replaces the panel.
    juce::Component::SafePointer<juce::Component> oldPanel (rig.panel());
    // Calling onChange directly runs the type choice's handler without changing the selected item,
    // which is the case of choosing the current type again.
    typeChoice->onChange();
    EXPECT_EQ (oldPanel.getComponent(), nullptr);
    ASSERT_NE (rig.panel(), nullptr);
    EXPECT_EQ (comboLabelled (*rig.panel(), "Device")->getText(), "Duplex Card");
}

TEST (AudioDeviceSelector, MidiControlsFollowTheOptions)
{
    struct Case
    {
        bool midiInputs, midiOutput;
    };

    // All four combinations of the two MIDI options.
    for (const auto& c : { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } })
    {
        SCOPED_TRACE (juce::String ("inputs ") + (c.midiInputs ? "on" : "off") + ", output " + (c.midiOutput ? "on" : "off"));

        SelectorRig rig (typesOf (makeStandardType()));
        SelectorRig::Options options;
        options.midiInputs = c.midiInputs;
        options.midiOutput = c.midiOutput;
        auto& selector = rig.build (options);

        // The input list exists only when MIDI inputs are asked for, and its caption must be
        // attached to that same list.
        auto* inputList = selector.getMidiInputSelector();
        EXPECT_EQ (inputList != nullptr, c.midiInputs);
        EXPECT_EQ (controlLabelled (selector, "MIDI inputs"), inputList != nullptr ? inputList : nullptr);
        if (c.midiInputs)
        {
            EXPECT_EQ (captionReading (selector, "MIDI inputs")->getJustificationType(),
                       juce::Justification (juce::Justification::topRight));
        }

        // Pairing is offered only with the MIDI inputs and where the platform has it (not here).
        EXPECT_EQ (buttonReading (selector, "Bluetooth MIDI") != nullptr,
                   c.midiInputs && juce::BluetoothMidiDevicePairingDialogue::isAvailable());

        // The MIDI Output box appears only with the midiOutput option.
        auto* outputChoice = comboLabelled (selector, "MIDI Output");
        EXPECT_EQ (outputChoice != nullptr, c.midiOutput);
        if (c.midiOutput)
        {
            EXPECT_EQ (captionReading (selector, "MIDI Output")->getName(), "lm");
        }
    }
}

TEST (AudioDeviceSelector, WithoutMidiInputsTheListSaysSoInGreyInItsUpperHalf)
{
    if (! hasNoMidiDevices())
        GTEST_SKIP() << "this machine has MIDI devices";

    SelectorRig rig (typesOf (makeStandardType()));
    SelectorRig::Options options;
    options.midiInputs = true;
    auto& selector = rig.build (options);
    auto& list = *selector.getMidiInputSelector();

    // With no real MIDI inputs the model reports zero rows, and a message is drawn in place of
    // rows.
    EXPECT_EQ (list.getModel()->getNumRows(), 0);

    // The list is drawn without its background and compared pixel for pixel with a rendering of
    // the expected message alone.
    const auto drawn = snapshotWithoutBackground (list);
    EXPECT_TRUE (samePixels (drawn, expectedEmptyListMessage (list, "(No MIDI inputs available)")));

    // The ink must exist, end in the top half of the list, and be centred within 5 % of the width.
    // For a list 360 pixels wide, its centre must lie between 162 and 198.
    const auto ink = UiTest::measureInk (drawn);
    ASSERT_GT (ink.count, 0);
    EXPECT_LE (ink.bounds.getBottom(), list.getHeight() / 2);
    EXPECT_NEAR (ink.centroidX, list.getWidth() / 2.0f, list.getWidth() * 0.05f);

    // A row that does not exist cannot be switched.
    auto& midiList = dynamic_cast<Tavlen::AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox&> (list);
    // Rows -1, 0 and 3 all lie outside a list of zero rows, so pressing return on each must enable
    // nothing on the manager.
    for (int row : { -1, 0, 3 })
        midiList.returnKeyPressed (row);
    EXPECT_FALSE (rig.manager.isMidiInputDeviceEnabled ({}));
}

TEST (AudioDeviceSelector, MidiOutputChoiceStartsWithNoneAndASeparatorAndKeepsNoSelectionWithoutADefault)
{
    if (! hasNoMidiDevices())
        GTEST_SKIP() << "this machine has MIDI devices";

    SelectorRig rig (typesOf (makeStandardType()));
    SelectorRig::Options options;
    options.midiOutput = true;
    auto& selector = rig.build (options);
    auto& outputChoice = *comboLabelled (selector, "MIDI Output");

    // The none item has id -1 and the separator is listed with id 0. With no real outputs, nothing
    // follows them.
    const std::vector<ComboItem> expected { { -1, "<< none >>" }, { 0, "---" } };
    EXPECT_EQ (itemsOf (outputChoice), expected);
    // Selected id 0 means no item is selected: without a default MIDI output the box shows
    // nothing.
    EXPECT_EQ (outputChoice.getSelectedId(), 0);

    // Choosing none leaves the manager without a default MIDI output.
    outputChoice.setSelectedId (-1, juce::sendNotificationSync);
    EXPECT_EQ (rig.manager.getDefaultMidiOutputIdentifier(), juce::String());

    // The once-a-second refresh rebuilds the list rather than adding to it.
    selector.timerCallback();
    pumpBriefly();
    // The items match the first list exactly, so the refresh did not append a second none item and
    // separator. The empty selection and the empty default both survived it.
    EXPECT_EQ (itemsOf (outputChoice), expected);
    EXPECT_EQ (outputChoice.getSelectedId(), 0);
    EXPECT_EQ (rig.manager.getDefaultMidiOutputIdentifier(), juce::String());
}

TEST (AudioDeviceSelector, LaysItsControlsOutDownTheRightColumnInRowsOfItsItemHeight)
{
    if (! hasNoMidiDevices())
        GTEST_SKIP() << "this machine has MIDI devices: the MIDI list's height would differ";

    struct Case
    {
        int itemHeight, width;
        int columnX, columnWidth, space, panelY, midiRowHeight;
    };

    // The column starts at 35 % of the width and spans 60 %: 600 gives 210 and 360, 500 gives 175
    // and 300, 400 gives 140 and 240. The space is a quarter of the item height in whole pixels
    // (24 gives 6, 40 gives 10, 3 gives 0). The panel starts at 15 plus the item height plus three
    // spaces (15 + 24 + 18 = 57). MIDI rows are 22 pixels high unless the item height is smaller,
    // as with 3.
    const Case cases[] = {
        { 24, 600, 210, 360, 6, 15 + 24 + 18, 22 },
        { 40, 500, 175, 300, 10, 15 + 40 + 30, 22 },
        { 3, 400, 140, 240, 0, 15 + 3, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.itemHeight);

        SelectorRig rig (typesOf (makeStandardType ("Fake Audio"), makeDuplexType ("Duplex Audio")));
        ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
        SelectorRig::Options options;
        options.midiInputs = options.midiOutput = true;
        options.width = c.width;
        auto& selector = rig.build (options);

        selector.setItemHeight (c.itemHeight);  // lays out at once

        auto& typeChoice = *comboLabelled (selector, "Audio device type");
        auto& panel = *rig.panel();
        auto& midiList = *selector.getMidiInputSelector();
        auto& outputChoice = *comboLabelled (selector, "MIDI Output");

        // The type choice is the top row, 15 pixels down, and its caption ends where the column
        // begins.
        EXPECT_EQ (typeChoice.getBounds(), juce::Rectangle<int> (c.columnX, 15, c.columnWidth, c.itemHeight));
        EXPECT_EQ (captionReading (selector, "Audio device type")->getRight(), c.columnX);

        // The panel spans the whole width and chooses its own height, so only its top is fixed by
        // the case.
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, c.panelY, c.width, panel.getHeight()));
        EXPECT_GT (panel.getHeight(), 0);

        // No MIDI inputs: the list is still two rows high.
        const int midiY = panel.getBottom() + c.space;
        EXPECT_EQ (midiList.getRowHeight(), c.midiRowHeight);
        // The list is two rows plus 2 pixels: with rows of 22 it is 46 high.
        EXPECT_EQ (midiList.getBounds(), juce::Rectangle<int> (c.columnX, midiY, c.columnWidth, 2 * c.midiRowHeight + 2));

        // Each MIDI control follows the one above it after one space, and the selector ends two
        // item heights below the top of the output box.
        const int outputY = midiList.getBottom() + c.space;
        EXPECT_EQ (outputChoice.getBounds(), juce::Rectangle<int> (c.columnX, outputY, c.columnWidth, c.itemHeight));

        EXPECT_EQ (selector.getHeight(), outputY + 2 * c.itemHeight);
        EXPECT_EQ (selector.getWidth(), c.width);
    }
}

TEST (AudioDeviceSelector, NeverGrowsBeyondItsColumnOf3000Pixels)
{
    SelectorRig rig (typesOf (makeStandardType ("Fake Audio"), makeDuplexType ("Duplex Audio")));
    ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
    SelectorRig::Options options;
    options.midiInputs = options.midiOutput = true;
    auto& selector = rig.build (options);

    // An item height of 1000 would push the controls far down. The expected height, 3015, is the
    // 15-pixel top offset of the first row plus the 3000-pixel column named in the test.
    selector.setItemHeight (1000);

    EXPECT_EQ (selector.getHeight(), 3015);
    // Below the panel (which sets its own height) nothing lies outside the column.
    EXPECT_LE (selector.getMidiInputSelector()->getBottom(), 3015);
    EXPECT_LE (comboLabelled (selector, "MIDI Output")->getBottom(), 3015);
}

TEST (AudioDeviceSelector, EveryTextItShowsGoesThroughTheTranslation)
{
    // Every text the selector and its panel may show, including the hide and show fragments of the
    // advanced button.
    const juce::StringArray keys { "Audio device type", "MIDI inputs", "MIDI Output", "none", "No MIDI inputs available",
                                   "Output", "Input", "Device", "Sample rate", "Audio buffer size", "Output Channels",
                                   "Input Channels", "TEST", "Plays a test tone", "CONTROL PANEL",
                                   "Opens the device's own control panel", "RESET DEVICE",
                                   "Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel",
                                   "Show advanced settings...", "advanced settings...", "Hide " };
    // The mappings text starts with the language line the LocalisedStrings format expects, then
    // maps each key to itself prefixed with "T:". A translated text is therefore easy to tell from
    // the original.
    juce::String mappings ("language: Test\n");
    for (const auto& key : keys)
        mappings << "\"" << key << "\" = \"T:" << key << "\"\n";

    // LocalisedStrings takes ownership of the new mappings. The guard below clears them when the
    // test ends, including when an ASSERT returns early, so later tests see untranslated texts.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (mappings, false));
    struct ResetMappings
    {
        ~ResetMappings() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    } resetMappings;

    auto type = makeStandardType ("Fake Audio");
    // Desk Out gets a control panel so the CONTROL PANEL and RESET DEVICE buttons exist to be
    // checked.
    type->devices[0].hasControlPanel = true;  // Desk Out
    SelectorRig rig (typesOf (std::move (type), makeDuplexType ("Duplex Audio")));
    ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
    SelectorRig::Options options;
    // hideAdvanced adds the Show advanced settings button, whose translated text is looked for
    // below.
    options.midiInputs = options.midiOutput = options.hideAdvanced = true;
    auto& selector = rig.build (options);
    auto& panel = *rig.panel();

    // Each caption must appear translated and never in its original form.
    for (const auto* caption : { "Audio device type", "MIDI inputs", "MIDI Output", "Output", "Input", "Sample rate",
                                 "Audio buffer size", "Output Channels", "Input Channels" })
    {
        SCOPED_TRACE (caption);
        EXPECT_NE (captionReading (selector, juce::String ("T:") + caption), nullptr);
        EXPECT_EQ (captionReading (selector, caption), nullptr);
    }

    struct ButtonText
    {
        const char* text;
        const char* tooltip;
    };
    for (const auto& b : { ButtonText { "TEST", "Plays a test tone" },
                           ButtonText { "CONTROL PANEL", "Opens the device's own control panel" },
                           ButtonText { "RESET DEVICE", "Resets the audio interface - sometimes needed after changing a "
                                                        "device's properties in its custom control panel" } })
    {
        SCOPED_TRACE (b.text);
        auto* button = buttonReading (panel, juce::String ("T:") + b.text);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getTooltip(), juce::String ("T:") + b.tooltip);
    }

    // Only the word inside the angle brackets is translated; the brackets are added around the
    // translated word.
    const ComboItem translatedNone { -1, "<< T:none >>" };
    EXPECT_EQ (itemsOf (*comboLabelled (panel, "T:Output")).back(), translatedNone);
    EXPECT_EQ (itemsOf (*comboLabelled (panel, "T:Input")).back(), translatedNone);
    EXPECT_EQ (itemsOf (*comboLabelled (selector, "T:MIDI Output")).front(), translatedNone);

    // Rates, sizes and the hide/show words of the advanced button are not translated.
    EXPECT_EQ (comboLabelled (panel, "T:Sample rate")->getText(), "48000 Hz");
    EXPECT_EQ (comboLabelled (panel, "T:Audio buffer size")->getText(), "256 samples (5.3 ms)");

    auto* advanced = buttonReading (panel, "T:Show advanced settings...");
    ASSERT_NE (advanced, nullptr);
    // The click is handled asynchronously, so the message loop is pumped until the button's text
    // changes.
    advanced->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return advanced->getButtonText() == "Hide advanced settings..."; }));

    // The message drawn in the empty MIDI list is checked only when no real MIDI inputs exist.
    if (hasNoMidiDevices())
    {
        auto& midiList = *selector.getMidiInputSelector();
        EXPECT_TRUE (samePixels (snapshotWithoutBackground (midiList),
                                 expectedEmptyListMessage (midiList, "(T:No MIDI inputs available)")));
    }

    // The one box of a type without separate inputs and outputs.
    SelectorRig duplexRig (typesOf (makeDuplexType ("Duplex Audio")));
    ASSERT_EQ (duplexRig.manager.open ("Duplex Card", "Duplex Card"), juce::String());
    EXPECT_NE (comboLabelled (duplexRig.build ({}), "T:Device"), nullptr);
}

TEST (AudioDeviceSelector, SnapshotShowsEveryCaptionBesideItsControl)
{
    auto type = makeStandardType ("Fake Audio");
    type->devices[0].hasControlPanel = true;
    SelectorRig rig (typesOf (std::move (type), makeDuplexType ("Duplex Audio")));
    // Desk Out with Line In at 48000 Hz and 256 samples. With minOutputs 1 and maxInputs 3, the
    // test expects a channel list in each direction.
    ASSERT_EQ (rig.manager.open ("Desk Out", "Line In", 48000.0, 256, 3, 2), juce::String());
    SelectorRig::Options options;
    options.midiInputs = options.midiOutput = true;
    options.minOutputs = 1;
    options.maxInputs = 3;
    options.width = 640;
    auto& selector = rig.build (options);

    const auto image = UiTest::snapshot (selector);
    // The image is written out under the given name with a dark background colour. The test only
    // requires that the file exists.
    const auto file = UiTest::writeSnapshot (image, "audio_device_selector", juce::Colour (0xff202020));
    EXPECT_TRUE (file.existsAsFile());

    // Each caption draws text in the left part, at the height of its control.
    auto captions = DeviceTest::findAll<juce::Label> (selector);
    // Only labels attached to a control count as captions, so all other labels are removed before
    // counting.
    captions.erase (std::remove_if (captions.begin(), captions.end(),
                                    [] (auto* label) { return label->getAttachedComponent() == nullptr; }),
                    captions.end());
    // The nine captions are: audio device type, MIDI inputs, MIDI Output, Output, Input, the two
    // channel lists, sample rate and buffer size.
    ASSERT_EQ (captions.size(), 9u);
    for (auto* caption : captions)
    {
        SCOPED_TRACE (caption->getText());
        // The caption's bounds are converted from its parent into selector coordinates, since
        // captions inside the panel are placed relative to the panel.
        const auto area = selector.getLocalArea (caption->getParentComponent(), caption->getBounds());
        EXPECT_LE (area.getRight(), selector.proportionOfWidth (0.35f));
        // More than 20 ink pixels inside the caption's area, clipped to the image, show that its
        // text was drawn.
        EXPECT_GT (UiTest::measureInk (image, area.getIntersection (image.getBounds())).count, 20);
    }

    // Every channel list shows its rows with their tick boxes and names.
    for (auto* list : DeviceTest::findAll<juce::ListBox> (selector))
    {
        // A list counts as drawn when it has more ink than two pixels per column of its width, for
        // example over 720 pixels for a list 360 wide.
        const auto area = selector.getLocalArea (list->getParentComponent(), list->getBounds());
        EXPECT_GT (UiTest::measureInk (image, area).count, area.getWidth() * 2);
    }
}
