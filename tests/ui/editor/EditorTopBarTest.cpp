// The top bar and the settings strip inside the window: their layout, the A/B page and its copy
// arrow driven with the mouse, presets chosen in the preset selector, the timer's updates of the
// selector and the arrow after a program change, and the About dialog closing on a resize.
#include "ui/editor/EditorTestSupport.h"

#include <functional>

namespace EditorTest
{
namespace
{
class EditorTopBar : public EditorFixture
{
protected:
    static juce::ComboBox& selector (Editor& editor) { return *editor.topBar_->presetList_->comboBox_; }

    // Each preset's level, all other values as the processor starts.
    void writePreset (const juce::String& relativePath, float presetLevel)
    {
        PresetTest::writeDocument (preset (relativePath), PresetTest::presetWithLevel (presetLevel));
    }

    static void deliverPendingMessages() { PresetTest::deliverPendingMessages(); }
};
} // namespace

TEST_F (EditorTopBar, BarAndStripLayOutTheirPartsIn530Wide)
{
    processor.settingsVisible_ = true;
    OpenWindow window (processor);
    auto& bar = *window->topBar_;
    auto& strip = *window->settingsStrip_;

    const struct
    {
        juce::Component* part;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { bar.logoButton_.get(), { 0, 0, 30, 30 } },
        { bar.presetMenu_.get(), { 104, 4, 22, 22 } },
        { bar.presetList_.get(), { 130, 0, 277, 30 } },
        { bar.page_.get(), { 403, 0, 127, 30 } },
        { bar.gearButton_.get(), { 500, 0, 30, 30 } },
        { strip.syncToggle_.get(), { 10, 2, 60, 30 } },
        { strip.linkToggle_.get(), { 70, 2, 60, 30 } },
        { strip.stereoToggle_.get(), { 460, 2, 60, 30 } },
    };

    for (const auto width : { 375, 1060 })
    {
        window->setBoundsConstrained ({ 0, 0, width, width * 650 / 530 });
        for (const auto& c : cases)
        {
            EXPECT_EQ (c.part->getBounds(), c.bounds) << "at width " << width;
            EXPECT_TRUE (c.part->isShowing());
        }
    }

    EXPECT_EQ (bar.getComponentID(), "TOP");
    EXPECT_EQ (strip.getComponentID(), "FXSETTINGS");
    EXPECT_EQ (strip.linkToggle_->button_->getButtonText(), "LINK");
    EXPECT_EQ (strip.syncToggle_->button_->getButtonText(), "SYNC");
    EXPECT_EQ (strip.stereoToggle_->button_->getButtonText(), "STEREO");

    // The bar lies above the strip (they share a row) and above the pedal.
    EXPECT_GT (window->getIndexOfChildComponent (&bar), window->getIndexOfChildComponent (&strip));
    EXPECT_GT (window->getIndexOfChildComponent (&bar), window->getIndexOfChildComponent (window->effectContainer_.get()));
}

TEST_F (EditorTopBar, BarWithoutGearKeepsItHidden)
{
    OpenWindow window (processor);
    Editor::TopBar::Options options;
    options.showGear = false;

    Editor::TopBar bar (processor, &window.editor(), options);
    bar.setBounds (0, 0, 530, 30);

    EXPECT_EQ (bar.gearButton_->getParentComponent(), &bar);
    EXPECT_FALSE (bar.gearButton_->isVisible());
    EXPECT_TRUE (bar.page_->isVisible());
}

// A and B are clicked as the user clicks them: the set's values go into the parameters, the
// controls follow on the next tick and the arrow points away from the active set. The arrow
// copies the active set into the other one.
TEST_F (EditorTopBar, PageSwitchesAndCopiesTheSetsOfTheCurrentProgram)
{
    OpenWindow window (processor);
    auto& editor = window.editor();
    auto& page = *editor.topBar_->page_;
    auto& program = processor.programs_[processor.currentProgram_];

    processor.level_->setValueNotifyingHost (0.25f);
    const auto levelOfB = program.values[1][level];

    window.click (*page.channelButtons_[1]);
    EXPECT_EQ (program.activeChannel, 1);
    EXPECT_FLOAT_EQ (valueOf (processor, level), levelOfB);
    EXPECT_TRUE (page.copyButton_->getToggleState());
    editor.timerCallback();
    EXPECT_NEAR (editor.levelKnob_->getValue(), levelOfB, 1.0e-5);

    window.click (*page.channelButtons_[0]);
    EXPECT_EQ (program.activeChannel, 0);
    EXPECT_FLOAT_EQ (valueOf (processor, level), 0.25f);
    EXPECT_FALSE (page.copyButton_->getToggleState());
    editor.timerCallback();
    EXPECT_NEAR (editor.levelKnob_->getValue(), 0.25, 1.0e-5);

    window.click (*page.copyButton_);
    EXPECT_FLOAT_EQ (program.values[1][level], 0.25f);
    EXPECT_EQ (program.activeChannel, 0);

    window.click (*page.channelButtons_[1]);
    EXPECT_FLOAT_EQ (valueOf (processor, level), 0.25f);
}

// A program change from the host: on the next tick the selector shows the preset of the new
// program's active set and the arrow points away from that set.
TEST_F (EditorTopBar, ProgramChangeUpdatesSelectorAndArrowOnTheNextTick)
{
    writePreset ("Init.twbnp", 0.5f);
    writePreset ("Glass.twbnp", 0.1f);
    writePreset ("Deep.twbnp", 0.9f);
    processor.programs_[4].activeChannel = 1;
    processor.programs_[4].presetPath[1] = "Glass.twbnp";
    processor.programs_[6].activeChannel = 0;
    processor.programs_[6].presetPath[0] = "Deep.twbnp";

    OpenWindow window (processor);
    auto& editor = window.editor();
    auto& arrow = *editor.topBar_->page_->copyButton_;

    const struct
    {
        int program;
        const char* shown;
        bool arrowFromB;
    } cases[] = { { 4, "Glass", true }, { 6, "Deep", false }, { 4, "Glass", true } };

    for (const auto& c : cases)
    {
        processor.setCurrentProgram (c.program);
        editor.timerCallback();
        EXPECT_EQ (selector (editor).getText().trimCharactersAtEnd ("*"), c.shown) << "program " << c.program;
        EXPECT_EQ (arrow.getToggleState(), c.arrowFromB) << "program " << c.program;
    }
}

// Whatever changes the active set - the A and B buttons, a program change or a state load from
// the host - the page lights the button of the set being heard, the copy arrow points away from
// it and the preset arrows step from that set's preset (Alpha is the first preset, Zed the last).
TEST_F (EditorTopBar, PageAndPresetArrowsShowTheSetBeingHeard)
{
    writePreset ("Alpha.twbnp", 0.1f);
    writePreset ("Init.twbnp", 0.5f);
    writePreset ("Zed.twbnp", 0.9f);
    for (auto& program : processor.programs_)
    {
        program.presetPath[0] = "Alpha.twbnp";
        program.presetPath[1] = "Zed.twbnp";
    }
    processor.programs_[2].activeChannel = 1;
    processor.programs_[5].activeChannel = 0;

    // A state whose current program (0) plays set B.
    juce::MemoryBlock stateWithB;
    {
        Processor other;
        for (auto& program : other.programs_)
        {
            program.presetPath[0] = "Alpha.twbnp";
            program.presetPath[1] = "Zed.twbnp";
        }
        other.programs_[0].activeChannel = 1;
        other.getStateInformation (stateWithB);
    }

    OpenWindow window (processor);
    auto& editor = window.editor();
    auto& page = *editor.topBar_->page_;
    auto& list = *editor.topBar_->presetList_;

    const struct
    {
        const char* what;
        std::function<void()> action;
    } steps[] = {
        { "click on B", [&] { window.click (*page.channelButtons_[1]); } },
        { "click on A", [&] { window.click (*page.channelButtons_[0]); } },
        { "program change to a program playing B", [&] { processor.setCurrentProgram (2); } },
        { "program change to a program playing A", [&] { processor.setCurrentProgram (5); } },
        { "click on B again", [&] { window.click (*page.channelButtons_[1]); } },
        { "state load playing B", [&] { processor.setStateInformation (stateWithB.getData(), (int) stateWithB.getSize()); } },
        { "click on A after the load", [&] { window.click (*page.channelButtons_[0]); } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.action();
        editor.timerCallback();

        const auto heard = processor.programs_[processor.currentProgram_].activeChannel;
        EXPECT_EQ (page.channelButtons_[0]->getToggleState(), heard == 0);
        EXPECT_EQ (page.channelButtons_[1]->getToggleState(), heard == 1);
        EXPECT_EQ (page.copyButton_->getToggleState(), heard == 1);
        EXPECT_EQ (selector (editor).getText().trimCharactersAtEnd ("*"), heard == 0 ? "Alpha" : "Zed");
        EXPECT_EQ (list.arrowButtons_[0]->isEnabled(), heard == 1) << "previous arrow";
        EXPECT_EQ (list.arrowButtons_[1]->isEnabled(), heard == 0) << "next arrow";
    }
}

// Presets in a tree under the preset folder: choosing one in the selector (an item of a
// sub-menu, or a step with the arrows) loads it; the controls follow on the next tick, and the
// "*" marks the preset once the set differs from it.
TEST_F (EditorTopBar, PresetsChosenInTheSelectorReachTheControls)
{
    const auto initLevel = PresetTest::levelOf (processor); // the set starts as Init
    writePreset ("Init.twbnp", initLevel);
    writePreset ("Lead 2.twbnp", 0.2f);
    writePreset ("Lead 10.twbnp", 0.3f);
    writePreset ("Pads/Warm.twbnp", 0.9f);
    activePresetPath() = "Init.twbnp";

    OpenWindow window (processor);
    auto& editor = window.editor();
    auto& list = *editor.topBar_->presetList_;
    ASSERT_EQ (PresetTest::itemTexts (selector (editor)).joinIntoString ("|"), "Warm|Init|Lead 2|Lead 10");
    EXPECT_EQ (selector (editor).getText(), "Init");

    // The item of the sub-menu, as the popup chooses it.
    selector (editor).setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (valueOf (processor, level), 0.9f);
    EXPECT_EQ (activePresetPath(), preset ("Pads/Warm.twbnp").getFullPathName());
    editor.timerCallback();
    EXPECT_NEAR (editor.levelKnob_->getValue(), 0.9, 1.0e-5);
    EXPECT_EQ (selector (editor).getText(), "Warm");

    const struct
    {
        int arrow; // 0: previous, 1: next
        const char* name;
        float level;
    } steps[] = { { 1, "Init", initLevel }, { 1, "Lead 2", 0.2f }, { 1, "Lead 10", 0.3f }, { 0, "Lead 2", 0.2f } };

    for (const auto& step : steps)
    {
        window.click (*list.arrowButtons_[step.arrow]);
        deliverPendingMessages();
        editor.timerCallback();
        EXPECT_FLOAT_EQ (valueOf (processor, level), step.level) << step.name;
        EXPECT_NEAR (editor.levelKnob_->getValue(), step.level, 1.0e-5) << step.name;
        EXPECT_EQ (selector (editor).getText(), step.name);
    }

    // The user moves the level slider away from the preset, then back.
    editor.levelKnob_->setValue (0.7, juce::sendNotificationSync);
    editor.timerCallback();
    EXPECT_EQ (selector (editor).getText(), "Lead 2*");

    editor.levelKnob_->setValue (0.2, juce::sendNotificationSync);
    editor.timerCallback();
    EXPECT_EQ (selector (editor).getText(), "Lead 2");
}

TEST_F (EditorTopBar, ResizeClosesAnOpenAboutDialog)
{
    UiTest::ScopedVirtualDisplay display;
    OpenWindow window (processor);
    auto& editor = window.editor();

    const struct
    {
        const char* how;
        std::function<void()> resize;
    } resizes[] = {
        { "host", [&] { editor.setBoundsConstrained ({ 0, 0, 750, 920 }); } },
        { "preset menu", [&] { editor.topBar_->presetMenu_->handleMenuResult (Editor::TopBar::PresetMenu::resizeToSmallId); } },
        { "same size again", [&] { editor.resized(); } },
    };

    for (const auto& r : resizes)
    {
        Tavlen::Brenvik::About::launchAboutDialog<UiTest::InMemoryAboutWindow> (&editor, false);
        juce::Component::SafePointer<juce::Component> dialog (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr) << r.how;

        r.resize();
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << r.how;
        deliverPendingMessages();
        EXPECT_EQ (dialog, nullptr) << r.how << ": the dismissed dialog is deleted";
    }
}
} // namespace EditorTest
