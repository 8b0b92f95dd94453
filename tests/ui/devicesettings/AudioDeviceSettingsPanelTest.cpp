// The settings panel: which controls a device and the channel limits give, what the device,
// rate and size boxes list and change, the advanced-settings toggle, the device buttons, the
// layout, and the warning when a device cannot be opened.
#include "ui/devicesettings/DeviceSettingsTestSupport.h"
#include "ui/devicesettings/SimpleDeviceManagerInputLevelMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace DeviceTest;

namespace
{
// Two duplex devices with the same two inputs and two outputs: "Duplex Card" and a copy renamed
// "Spare Card". They sit in a type passed false, which the tests expect to show one Device box.
std::unique_ptr<FakeDeviceType> makeDuplexType()
{
    FakeDeviceDescription duplex, spare;
    duplex.name = "Duplex Card";
    duplex.inputChannels = { "In 1", "In 2" };
    duplex.outputChannels = { "Out 1", "Out 2" };
    spare = duplex;
    spare.name = "Spare Card";
    return std::make_unique<FakeDeviceType> ("Duplex Audio", false, std::vector<FakeDeviceDescription> { duplex, spare });
}

// "Desk Out" (two outputs, a control panel when asked for) and "Line In" (three inputs).
std::unique_ptr<FakeDeviceType> makeTypeWithControlPanel (bool controlPanelAnswer = false)
{
    auto type = makeStandardType();
    type->devices[0].hasControlPanel = true;
    type->devices[0].controlPanelAnswer = controlPanelAnswer;
    return type;
}

// Clicks the button as the framework does for a click and waits until its action has run. The
// action may end in the button's own deletion (the panel rebuilds its device buttons).
void click (juce::Button& button)
{
    bool clicked = false;
    // The original handler is kept so it can run inside the wrapper and be restored afterwards.
    const auto action = button.onClick;
    juce::Component::SafePointer<juce::Button> safeButton (&button);

    // The wrapper sets the flag before running the action, so the wait below ends once the
    // framework has delivered the click.
    button.onClick = [&clicked, action] { clicked = true; if (action) action(); };
    button.triggerClick();
    pumpUntil ([&] { return clicked; });

    // The original handler is put back only if the button survived its own action.
    if (safeButton != nullptr)
        safeButton->onClick = action;
}

float peakOf (const std::vector<float>& samples)
{
    // Tracks the largest absolute sample; the result is 0 for an empty or silent buffer.
    float peak = 0.0f;
    for (auto s : samples)
        peak = std::max (peak, std::abs (s));
    return peak;
}
} // namespace

TEST (AudioDeviceSettingsPanel, ControlsFollowTheChannelLimitsAndTheDeviceType)
{
    struct Case
    {
        const char* what;
        bool separateInputsAndOutputs;
        int minIns, maxIns, minOuts, maxOuts;
        const char* outputCaption;  // empty: no output box
        bool test, inputBox, outputList, inputList;
    };

    // Output channels are listed only when there is something to choose. With a minimum of 2 on a
    // device with two outputs, no output list is expected, while minimums of 1 leave it. Without
    // outputs there is no TEST button. A duplex type shows one Device box and no Input box, yet
    // still shows its input channel list.
    const Case cases[] = {
        { "everything", true, 0, 2, 0, 2, "Output", true, true, true, true },
        { "no outputs wanted", true, 0, 2, 0, 0, "", false, true, false, true },
        { "no inputs wanted", true, 0, 0, 0, 2, "Output", true, false, true, false },
        { "one box, no outputs wanted", false, 0, 2, 0, 0, "Device", false, false, false, true },
        { "one box, everything", false, 0, 2, 0, 2, "Device", true, false, true, true },
        { "output minimum equal to the device's outputs", true, 0, 2, 2, 2, "Output", true, true, false, true },
        { "minimums below the device's channels", true, 1, 2, 1, 2, "Output", true, true, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Separate types open Desk Out and Desk Mic, while the duplex type opens Duplex Card in
        // both directions.
        SelectorRig rig (typesOf (c.separateInputsAndOutputs ? makeStandardType() : makeDuplexType()));
        if (c.separateInputsAndOutputs)
        {
            ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
        }
        else
            ASSERT_EQ (rig.manager.open ("Duplex Card", "Duplex Card"), juce::String());

        SelectorRig::Options options;
        options.minInputs = c.minIns;
        options.maxInputs = c.maxIns;
        options.minOutputs = c.minOuts;
        options.maxOutputs = c.maxOuts;
        rig.build (options);
        auto& panel = *rig.panel();

        const juce::String outputCaption (c.outputCaption);
        // The caption text decides which of the two output boxes must exist; an empty caption
        // means neither does.
        EXPECT_EQ (comboLabelled (panel, "Output") != nullptr, outputCaption == "Output");
        EXPECT_EQ (comboLabelled (panel, "Device") != nullptr, outputCaption == "Device");
        EXPECT_EQ (buttonReading (panel, "TEST") != nullptr, c.test);
        EXPECT_EQ (comboLabelled (panel, "Input") != nullptr, c.inputBox);
        // The input level meter sits in the input row, so it exists exactly when the Input box
        // does.
        EXPECT_EQ (findFirst<Tavlen::SimpleDeviceManagerInputLevelMeter> (panel) != nullptr, c.inputBox);
        EXPECT_EQ (controlLabelled (panel, "Output Channels") != nullptr, c.outputList);
        EXPECT_EQ (controlLabelled (panel, "Input Channels") != nullptr, c.inputList);
        // Rate and size boxes are expected in every case, since hideAdvanced is left off.
        EXPECT_NE (comboLabelled (panel, "Sample rate"), nullptr);
        EXPECT_NE (comboLabelled (panel, "Audio buffer size"), nullptr);
    }
}

TEST (AudioDeviceSettingsPanel, DeviceBoxesListEveryDeviceThenNoneAndShowTheCurrentOne)
{
    SelectorRig rig (typesOf (makeStandardType()));
    // Opening the second device of each list makes both boxes select id 2.
    ASSERT_EQ (rig.manager.open ("Studio Out", "Line In"), juce::String());
    rig.build ({});
    auto& panel = *rig.panel();
    auto& outputBox = *comboLabelled (panel, "Output");
    auto& inputBox = *comboLabelled (panel, "Input");
    auto& test = *buttonReading (panel, "TEST");

    // Devices are numbered from 1 in list order, and the none item, id -1, comes last.
    EXPECT_EQ (itemsOf (outputBox), (std::vector<ComboItem> { { 1, "Desk Out" }, { 2, "Studio Out" }, { -1, "<< none >>" } }));
    EXPECT_EQ (itemsOf (inputBox), (std::vector<ComboItem> { { 1, "Desk Mic" }, { 2, "Line In" }, { -1, "<< none >>" } }));
    EXPECT_EQ (outputBox.getSelectedId(), 2);
    EXPECT_EQ (inputBox.getSelectedId(), 2);
    EXPECT_TRUE (test.isEnabled());

    // With no device open, both boxes show none, TEST is off, and what needs a device is gone.
    auto config = rig.manager.getAudioDeviceSetup();
    config.outputDeviceName = config.inputDeviceName = {};
    rig.manager.setAudioDeviceSetup (config, true);
    rig.deliverChanges();

    EXPECT_EQ (outputBox.getSelectedId(), -1);
    EXPECT_EQ (inputBox.getSelectedId(), -1);
    EXPECT_FALSE (test.isEnabled());
    for (const auto* caption : { "Sample rate", "Audio buffer size", "Output Channels", "Input Channels" })
        EXPECT_EQ (captionReading (panel, caption), nullptr) << caption;
    // With nothing open, no channel list remains, and the only combo boxes left are the two device
    // boxes.
    EXPECT_EQ (findAll<juce::ListBox> (panel).size(), 0u);
    EXPECT_EQ (findAll<juce::ComboBox> (panel).size(), 2u);
}

TEST (AudioDeviceSettingsPanel, ChoosingADeviceOpensItWithItsDefaultChannels)
{
    SelectorRig rig (typesOf (makeStandardType()));
    ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
    rig.build ({});
    auto& panel = *rig.panel();

    // Item 2 is Studio Out. Choosing it changes only the output and asks the manager for the
    // device's default channels.
    comboLabelled (panel, "Output")->setSelectedId (2, juce::sendNotificationSync);
    auto config = rig.manager.getAudioDeviceSetup();
    EXPECT_EQ (config.outputDeviceName, "Studio Out");
    EXPECT_EQ (config.inputDeviceName, "Desk Mic");
    EXPECT_TRUE (config.useDefaultOutputChannels);
    rig.deliverChanges();
    // After the change is delivered, the output channel list has one row per channel of Studio
    // Out, eight here.
    EXPECT_EQ (dynamic_cast<juce::ListBox*> (controlLabelled (panel, "Output Channels"))->getModel()->getNumRows(), 8);

    comboLabelled (panel, "Input")->setSelectedId (2, juce::sendNotificationSync);
    config = rig.manager.getAudioDeviceSetup();
    EXPECT_EQ (config.inputDeviceName, "Line In");
    EXPECT_TRUE (config.useDefaultInputChannels);

    // Choosing none, id -1, clears the output device but keeps the input. TEST is disabled with no
    // output.
    comboLabelled (panel, "Output")->setSelectedId (-1, juce::sendNotificationSync);
    config = rig.manager.getAudioDeviceSetup();
    EXPECT_EQ (config.outputDeviceName, juce::String());
    EXPECT_EQ (config.inputDeviceName, "Line In");
    EXPECT_EQ (comboLabelled (panel, "Output")->getSelectedId(), -1);
    EXPECT_FALSE (buttonReading (panel, "TEST")->isEnabled());

    // One box for both directions: input and output always name the same device.
    SelectorRig duplexRig (typesOf (makeDuplexType()));
    ASSERT_EQ (duplexRig.manager.open ("Duplex Card", "Duplex Card"), juce::String());
    duplexRig.build ({});
    // In the single box item 2 is Spare Card, and choosing it sets both the input and the output
    // name.
    comboLabelled (*duplexRig.panel(), "Device")->setSelectedId (2, juce::sendNotificationSync);
    config = duplexRig.manager.getAudioDeviceSetup();
    EXPECT_EQ (config.outputDeviceName, "Spare Card");
    EXPECT_EQ (config.inputDeviceName, "Spare Card");
}

TEST (AudioDeviceSettingsPanel, SampleRatesAreListedAndAppliedAsWholeHertz)
{
    auto type = makeStandardType();
    // 88199.6 Hz is listed and chosen as 88200: each rate is rounded to whole hertz, which is also
    // its item id.
    type->devices[0].sampleRates = { 44100.0, 48000.0, 88199.6 };
    SelectorRig rig (typesOf (std::move (type)));
    ASSERT_EQ (rig.manager.open ("Desk Out", {}, 48000.0, 256, 0, 2), juce::String());
    rig.build ({});
    auto& rateBox = *comboLabelled (*rig.panel(), "Sample rate");

    EXPECT_EQ (itemsOf (rateBox),
               (std::vector<ComboItem> { { 44100, "44100 Hz" }, { 48000, "48000 Hz" }, { 88200, "88200 Hz" } }));
    EXPECT_EQ (rateBox.getSelectedId(), 48000);

    // Choosing 44100 changes the open device's rate at once. The box's text follows only after the
    // change is delivered.
    rateBox.setSelectedId (44100, juce::sendNotificationSync);
    EXPECT_EQ (rig.manager.getCurrentAudioDevice()->getCurrentSampleRate(), 44100.0);
    rig.deliverChanges();
    EXPECT_EQ (rateBox.getText(), "44100 Hz");

    // No selection changes nothing.
    const auto opens = rig.manager.fakeType (0).log.opens;
    rateBox.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (rig.manager.fakeType (0).log.opens, opens);
    EXPECT_EQ (rig.manager.getCurrentAudioDevice()->getCurrentSampleRate(), 44100.0);
}

TEST (AudioDeviceSettingsPanel, BufferSizesShowTheirDurationAtTheCurrentRate)
{
    struct Case
    {
        double rate;
        bool deviceReportsZeroRate;
        int size;
        const char* expectedText;
    };

    // Milliseconds are size / rate × 1000 shown with one decimal. 512 / 44100 gives 11.61, shown
    // 11.6; 128 / 48000 gives 2.67, shown 2.7; 1024 / 96000 gives 10.67, shown 10.7. When the
    // device reports a rate of 0, 48000 is used instead, so 480 samples give 10.0.
    const Case cases[] = {
        { 44100.0, false, 512, "512 samples (11.6 ms)" },
        { 48000.0, false, 128, "128 samples (2.7 ms)" },
        { 96000.0, false, 1024, "1024 samples (10.7 ms)" },
        { 44100.0, true, 480, "480 samples (10.0 ms)" },  // a rate of 0 counts as 48000
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expectedText);

        auto type = makeStandardType();
        type->devices[0].sampleRates = { c.rate };
        // There are two sizes: 64 first, then the case's size. The case's size is also the one
        // opened, so it is the one selected.
        type->devices[0].bufferSizes = { 64, c.size };
        type->devices[0].reportsZeroSampleRate = c.deviceReportsZeroRate;
        SelectorRig rig (typesOf (std::move (type)));
        ASSERT_EQ (rig.manager.open ("Desk Out", {}, c.rate, c.size, 0, 2), juce::String());
        rig.build ({});
        auto& sizeBox = *comboLabelled (*rig.panel(), "Audio buffer size");

        ASSERT_EQ (sizeBox.getNumItems(), 2);
        EXPECT_EQ (sizeBox.getItemId (0), 64);
        EXPECT_EQ (sizeBox.getItemId (1), c.size);
        EXPECT_EQ (sizeBox.getItemText (1), c.expectedText);
        EXPECT_EQ (sizeBox.getSelectedId(), c.size);

        // Choosing 64 changes the open device's buffer size.
        sizeBox.setSelectedId (64, juce::sendNotificationSync);
        EXPECT_EQ (rig.manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 64);
    }
}

TEST (AudioDeviceSettingsPanel, AdvancedButtonShowsAndHidesRateSizeAndDeviceButtons)
{
    // With hideAdvanced, the rate box, size box and device buttons start hidden behind a toggle.
    // Without it they are visible and no toggle exists.
    for (bool hideAdvanced : { true, false })
    {
        SCOPED_TRACE (hideAdvanced ? "hidden behind the button" : "no button");

        SelectorRig rig (typesOf (makeTypeWithControlPanel()));
        ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
        SelectorRig::Options options;
        options.hideAdvanced = hideAdvanced;
        rig.build (options);
        auto& panel = *rig.panel();

        const std::vector<juce::Component*> advanced { comboLabelled (panel, "Sample rate"),
                                                       comboLabelled (panel, "Audio buffer size"),
                                                       buttonReading (panel, "CONTROL PANEL"),
                                                       buttonReading (panel, "RESET DEVICE") };
        // Counts the advanced controls that exist and are visible; a control that was not found
        // counts as hidden.
        const auto visibleCount = [&]
        { return std::count_if (advanced.begin(), advanced.end(), [] (auto* c) { return c != nullptr && c->isVisible(); }); };

        auto* toggle = buttonReading (panel, "Show advanced settings...");
        EXPECT_EQ (toggle != nullptr, hideAdvanced);

        if (! hideAdvanced)
        {
            EXPECT_EQ (visibleCount(), 4);
            continue;
        }

        EXPECT_EQ (visibleCount(), 0);
        // The collapsed height is kept to check that showing the controls grows the panel and
        // hiding them restores it exactly.
        const auto collapsedHeight = panel.getHeight();

        // The click helper waits for the asynchronous click, so the new state can be checked
        // straight after.
        click (*toggle);
        EXPECT_EQ (toggle->getButtonText(), "Hide advanced settings...");
        EXPECT_EQ (visibleCount(), 4);
        EXPECT_GT (panel.getHeight(), collapsedHeight);

        click (*toggle);
        EXPECT_EQ (toggle->getButtonText(), "Show advanced settings...");
        EXPECT_EQ (visibleCount(), 0);
        EXPECT_EQ (panel.getHeight(), collapsedHeight);
    }
}

TEST (AudioDeviceSettingsPanel, LaysItsRowsOutDownTheRightColumn)
{
    // Inputs first, then outputs, rate, size and the device buttons; the column starts at 35 %
    // of the width (210 of 600) and is 60 % wide (360).
    struct Case
    {
        int itemHeight, space;
        int inputListY, inputLabelY, outputRowY, outputListY, outputLabelY, rateY, sizeY, buttonsY, panelHeight;
    };

    // Traced for item height 24 and space 6: the input row is at 0, and the input list at 24 + 6 =
    // 30 is 3 × 22 + 2 = 68 high, ending at 98. The output row follows three spaces later at 116,
    // with its list at 116 + 24 + 6 = 146, 46 high. The rate row is at 192 + 18 = 210 and the size
    // row at 240. The buttons come two spaces later at 276, and the panel ends one space under
    // them at 306. Channel captions are centred on their lists: 30 + (68 − 24) / 2 = 52.
    const Case cases[] = {
        { 24, 6, 30, 52, 116, 146, 157, 210, 240, 276, 306 },
        { 40, 10, 50, 64, 148, 198, 201, 274, 324, 384, 434 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.itemHeight);

        SelectorRig rig (typesOf (makeTypeWithControlPanel()));
        ASSERT_EQ (rig.manager.open ("Desk Out", "Line In", 48000.0, 256, 3, 2), juce::String());
        SelectorRig::Options options;
        options.maxInputs = 3;
        auto& selector = rig.build (options);
        selector.setItemHeight (c.itemHeight);
        rig.panel()->updateAllControls();  // a refresh: every control in its final place
        auto& panel = *rig.panel();

        const int h = c.itemHeight, x0 = 210, w = 360;
        auto& test = *buttonReading (panel, "TEST");
        auto& meter = *findFirst<Tavlen::SimpleDeviceManagerInputLevelMeter> (panel);
        auto& inputList = *controlLabelled (panel, "Input Channels");
        auto& outputList = *controlLabelled (panel, "Output Channels");
        auto& controlPanel = *buttonReading (panel, "CONTROL PANEL");
        auto& reset = *buttonReading (panel, "RESET DEVICE");
        const int testWidth = test.getWidth();
        ASSERT_GT (testWidth, 0);

        // Input row: box, gap, meter as wide as TEST.
        EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (x0 + w - testWidth, 0, testWidth, h));
        EXPECT_EQ (comboLabelled (panel, "Input")->getBounds(), juce::Rectangle<int> (x0, 0, w - testWidth - c.space, h));

        // Three input channels, two output channels: rows of 22 pixels plus the outline.
        EXPECT_EQ (inputList.getBounds(), juce::Rectangle<int> (x0, c.inputListY, w, 3 * 22 + 2));
        EXPECT_EQ (captionReading (panel, "Input Channels")->getBounds(), juce::Rectangle<int> (0, c.inputLabelY, x0, h));

        EXPECT_EQ (test.getBounds(), juce::Rectangle<int> (x0 + w - testWidth, c.outputRowY, testWidth, h));
        EXPECT_EQ (comboLabelled (panel, "Output")->getBounds(), juce::Rectangle<int> (x0, c.outputRowY, w - testWidth - c.space, h));
        EXPECT_EQ (outputList.getBounds(), juce::Rectangle<int> (x0, c.outputListY, w, 2 * 22 + 2));
        EXPECT_EQ (captionReading (panel, "Output Channels")->getBounds(), juce::Rectangle<int> (0, c.outputLabelY, x0, h));

        EXPECT_EQ (comboLabelled (panel, "Sample rate")->getBounds(), juce::Rectangle<int> (x0, c.rateY, w, h));
        EXPECT_EQ (comboLabelled (panel, "Audio buffer size")->getBounds(), juce::Rectangle<int> (x0, c.sizeY, w, h));

        // CONTROL PANEL starts at the column and RESET DEVICE follows one space to its right. Both
        // share the row height, and their widths are only required to be positive.
        EXPECT_EQ (controlPanel.getPosition(), juce::Point<int> (x0, c.buttonsY));
        EXPECT_EQ (reset.getPosition(), juce::Point<int> (controlPanel.getRight() + c.space, c.buttonsY));
        EXPECT_EQ (controlPanel.getHeight(), h);
        EXPECT_GT (controlPanel.getWidth(), 0);
        EXPECT_GT (reset.getWidth(), 0);

        EXPECT_EQ (panel.getHeight(), c.panelHeight);
        // Captions of the boxes stand left of them.
        for (const auto* caption : { "Input", "Output", "Sample rate", "Audio buffer size" })
            EXPECT_EQ (captionReading (panel, caption)->getRight(), x0) << caption;
    }
}

TEST (AudioDeviceSettingsPanel, TestButtonPlaysTheManagersTestTone)
{
    SelectorRig rig (typesOf (makeStandardType()));
    ASSERT_EQ (rig.manager.open ("Desk Out", {}, 48000.0, 256, 0, 2), juce::String());
    rig.build ({});

    // 4800 silent samples, a tenth of a second at 48000 Hz, are run through the open fake device.
    // Before the click, nothing comes out.
    const std::vector<float> silence (4800, 0.0f);
    EXPECT_EQ (peakOf (rig.manager.fakeDevice()->process (silence)), 0.0f);

    click (*buttonReading (*rig.panel(), "TEST"));
    // After TEST, the same silence comes out with a peak above 0.05, so the manager's test tone is
    // playing.
    EXPECT_GT (peakOf (rig.manager.fakeDevice()->process (silence)), 0.05f);
}

TEST (AudioDeviceSettingsPanel, DeviceButtonsComeWithAControlPanelAndDrawWithThePanelsButtonLook)
{
    for (bool hasControlPanel : { false, true })
    {
        SCOPED_TRACE (hasControlPanel ? "with control panel" : "without");

        SelectorRig rig (typesOf (hasControlPanel ? makeTypeWithControlPanel() : makeStandardType()));
        ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
        SelectorRig::Options options;
        options.hideAdvanced = true;
        rig.build (options);
        auto& panel = *rig.panel();

        // Both device buttons exist only for a device with a control panel.
        EXPECT_EQ (buttonReading (panel, "CONTROL PANEL") != nullptr, hasControlPanel);
        EXPECT_EQ (buttonReading (panel, "RESET DEVICE") != nullptr, hasControlPanel);

        const auto drawsWithPanelLook = [] (juce::Component* c)
        { return dynamic_cast<Tavlen::AudioDeviceSettingsPanel::TextButtonLookAndFeel*> (&c->getLookAndFeel()) != nullptr; };

        for (auto* button : findAll<juce::TextButton> (panel))
        {
            SCOPED_TRACE (button->getButtonText());
            // Device buttons are told apart by their all-uppercase texts (TEST, CONTROL PANEL,
            // RESET DEVICE). Only they must use the panel's own look, while the advanced toggle
            // keeps another.
            const bool isDeviceButton = button->getButtonText() == button->getButtonText().toUpperCase();
            EXPECT_EQ (drawsWithPanelLook (button), isDeviceButton);
        }
        EXPECT_FALSE (drawsWithPanelLook (buttonReading (panel, "Show advanced settings...")));
    }
}

TEST (AudioDeviceSettingsPanel, ResetAndControlPanelReopenTheDevice)
{
    struct Case
    {
        const char* button;
        bool controlPanelAnswer;
        int expectedReopens, expectedControlPanels;
    };

    // RESET DEVICE reopens the device once. CONTROL PANEL shows the device's panel and reopens the
    // device only when the device answers that something changed.
    const Case cases[] = {
        { "RESET DEVICE", false, 1, 0 },
        { "CONTROL PANEL", false, 0, 1 },  // the device says nothing changed
        { "CONTROL PANEL", true, 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + (c.controlPanelAnswer ? ", changed" : ""));

        SelectorRig rig (typesOf (makeTypeWithControlPanel (c.controlPanelAnswer)));
        ASSERT_EQ (rig.manager.open ("Desk Out", {}, 48000.0, 256, 0, 2), juce::String());
        rig.build ({});
        const auto& log = rig.manager.fakeType (0).log;
        // Counts are taken before the click, so the differences below are those caused by the
        // click alone.
        const auto opensBefore = log.opens, closesBefore = log.closes;

        click (*buttonReading (*rig.panel(), c.button));

        // Each reopen counts as one close and one open.
        EXPECT_EQ (log.opens - opensBefore, c.expectedReopens);
        EXPECT_EQ (log.closes - closesBefore, c.expectedReopens);
        EXPECT_EQ (log.controlPanelsShown, c.expectedControlPanels);
        if (c.expectedControlPanels > 0)
        {
            EXPECT_EQ (log.modalComponentsWhileControlPanelShown, 1);  // the rest of the interface is blocked
        // Once the control panel is gone, no modal component remains.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        }
        // Whichever button was clicked, Desk Out must still be the current device afterwards.
        ASSERT_NE (rig.manager.getCurrentAudioDevice(), nullptr);
        EXPECT_EQ (rig.manager.getCurrentAudioDevice()->getName(), "Desk Out");
    }
}

TEST (AudioDeviceSettingsPanel, ADeviceThatCannotBeOpenedIsReportedWithTheManagersError)
{
    auto type = makeStandardType();
    // devices[1] is Studio Out in the standard type; opening it fails with this message.
    type->devices[1].openError = "Studio Out is in use";
    SelectorRig rig (typesOf (std::move (type)));
    ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
    rig.build ({});
    auto& outputBox = *comboLabelled (*rig.panel(), "Output");

    // The catcher becomes the default look and feel, so an alert is not shown but reported by
    // throwing an AlertRequest, which is caught below.
    AlertCatchingLookAndFeel alertCatcher;
    juce::LookAndFeel::setDefaultLookAndFeel (&alertCatcher);

    std::optional<AlertRequest> request;
    try
    {
        // Choosing Studio Out fails to open it, and the alert is raised within this call.
        outputBox.setSelectedId (2, juce::sendNotificationSync);
    }
    catch (const AlertRequest& r)
    {
        request = r;
    }
    // The default look and feel is reset before any assertion. An early ASSERT return therefore
    // cannot leave the local catcher installed after it is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    ASSERT_TRUE (request.has_value());
    // Checks the title, the message taken from the open error, and the warning icon of the alert
    // that was requested.
    EXPECT_EQ (request->title, "Error when trying to open audio device!");
    EXPECT_EQ (request->message, "Studio Out is in use");
    EXPECT_EQ (request->icon, juce::MessageBoxIconType::WarningIcon);
}
