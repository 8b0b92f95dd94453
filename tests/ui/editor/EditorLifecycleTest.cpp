// The window's life: what it reads from and writes to its settings file, what survives a closed
// window on the processor, the look-and-feels it installs, and what closing it ends.
#include "ui/editor/EditorTestSupport.h"

namespace EditorTest
{
namespace
{
struct StoredSettings
{
    int width = -1, height = -1;
    bool copied = true;
};

class EditorLifecycle : public EditorFixture
{
protected:
    static StoredSettings readSettingsFile()
    {
        StoredSettings s;
        settings().load (s.width, s.height, s.copied);
        return s;
    }

    static bool factoryPresetsInstalled()
    {
        return settings().getVersionedFactoryPresetFolder().isDirectory()
               || settings().getFallbackFactoryPresetFolder().isDirectory();
    }
};
} // namespace

// Without a settings file and without factory presets installed, the window opens at the
// standard size, copies nothing, creates nothing, and writes the file when it closes.
TEST_F (EditorLifecycle, FirstWindowWritesTheSettingsFileWhenItCloses)
{
    if (factoryPresetsInstalled())
        GTEST_SKIP() << "factory presets are installed on this machine";

    {
        OpenWindow window (processor);
        EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (0, 0, 530, 650));
        EXPECT_FALSE (settingsFile().exists());
        EXPECT_FALSE (folder.exists());
    }

    ASSERT_TRUE (settingsFile().existsAsFile());
    const auto stored = readSettingsFile();
    EXPECT_EQ (stored.width, 530);
    EXPECT_EQ (stored.height, 650);
    EXPECT_FALSE (stored.copied);

    const auto document = juce::parseXML (settingsFile());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "tavlenPluginProperty");
    EXPECT_FALSE (settings().getVersionedFactoryPresetFolder().getParentDirectory().exists());
}

// What the file holds comes back unchanged when the window closes, whatever the root's name.
TEST_F (EditorLifecycle, SettingsReadAtOpeningAreWrittenBackAtClosing)
{
    const struct
    {
        const char* text;
        int width, height;
        bool copied;
    } cases[] = {
        { "<tavlenPluginProperty><PluginProperties defaultWidth=\"750\" defaultHeight=\"919\"/>"
          "<PresetProperties v100Copied=\"true\"/></tavlenPluginProperty>", 750, 919, true },
        { "<other><PresetProperties v100Copied=\"Yes\"/><PluginProperties defaultWidth=\"600\"/></other>", 600, 650, true },
        { "not xml", 530, 650, false },
    };

    for (const auto& c : cases)
    {
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithText (c.text));

        {
            OpenWindow window (processor);
            EXPECT_EQ (window->defaultWidth_, c.width) << c.text;
        }

        const auto stored = readSettingsFile();
        EXPECT_EQ (stored.width, c.width) << c.text;
        EXPECT_EQ (stored.height, c.height) << c.text;
        EXPECT_EQ (stored.copied, c.copied || factoryPresetsInstalled()) << c.text;
    }
}

// "Set current as default" stores the window size; the next window of the same instance and the
// first window of a new one both open at that size (never at the default times the scale).
TEST_F (EditorLifecycle, CurrentSizeSetAsDefaultIsTheSizeOfTheNextWindow)
{
    using Menu = Editor::TopBar::PresetMenu;
    {
        OpenWindow window (processor);
        window->topBar_->presetMenu_->handleMenuResult (Menu::resizeToLargeId);
        // The editor's own size counts, not that of a larger window around it.
        window.desktop().setSize (window->getWidth() + 40, window->getHeight() + 60);
        window->topBar_->presetMenu_->handleMenuResult (Menu::setCurrentAsDefaultId);
    }

    const auto stored = readSettingsFile();
    EXPECT_EQ (stored.width, 750);
    EXPECT_EQ (stored.height, 919);

    // 750 wide again (held to the proportion: 919.8 rounds to 920), not 750 x 919 times 750 / 530.
    OpenWindow window (processor);
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (0, 0, 750, 920));
    window.close();

    Processor newInstance;
    OpenWindow fresh (newInstance);
    EXPECT_EQ (fresh->getBounds(), juce::Rectangle<int> (0, 0, 750, 920));
}

TEST_F (EditorLifecycle, ReopenedWindowShowsTheStripAsTheGearLeftIt)
{
    for (const auto clicks : { 0, 1, 2, 3 })
    {
        processor.settingsVisible_ = false;
        {
            OpenWindow window (processor);
            for (int i = 0; i < clicks; ++i)
                window.click (*window->topBar_->gearButton_);
        }

        OpenWindow reopened (processor);
        EXPECT_EQ (reopened->settingsStrip_->isVisible(), clicks % 2 == 1) << clicks << " clicks";
        EXPECT_EQ (processor.settingsVisible_, clicks % 2 == 1);
    }
}

TEST_F (EditorLifecycle, WindowLookAndFeelsLiveAsLongAsTheWindow)
{
    {
        OpenWindow window (processor);
        auto& editor = window.editor();

        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &editor.lnfTopPopup_);
        EXPECT_EQ (&editor.getLookAndFeel(), &editor.lnfTopPopup_);
        EXPECT_EQ (&editor.levelKnob_->getLookAndFeel(), &editor.popupDisplayFont2xLaf_);
        EXPECT_EQ (&editor.rateFreqSyncKnob_->getLookAndFeel(), &editor.popupDisplayFont2xLaf_);

        // Value bubbles above the sliders only, in a font twice the base size inside the
        // half-size pedal.
        auto& slider = *editor.levelKnob_;
        EXPECT_EQ (editor.lnfTopPopup_.getSliderPopupPlacement (slider), juce::BubbleComponent::above);
        EXPECT_EQ (editor.popupDisplayFont2xLaf_.getSliderPopupPlacement (slider), juce::BubbleComponent::above);
        EXPECT_FLOAT_EQ (editor.popupDisplayFont2xLaf_.getSliderPopupFont (slider).getHeight(), 28.0f);
        EXPECT_FLOAT_EQ (editor.lnfTopPopup_.getSliderPopupFont (slider).getHeight(), 14.0f);
    }

    // The framework falls back to its own default once the window's is gone.
    EXPECT_EQ (dynamic_cast<Editor::LNFTopPopup*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F (EditorLifecycle, ClosingTheWindowEndsAnOpenAboutDialog)
{
    UiTest::ScopedVirtualDisplay display;
    OpenWindow window (processor);
    Tavlen::Brenvik::About::launchAboutDialog<UiTest::InMemoryAboutWindow> (&window.editor(), false);
    juce::Component::SafePointer<juce::Component> dialog (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);

    window.close();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    PresetTest::deliverPendingMessages();
    EXPECT_EQ (dialog, nullptr);
}

// The flags set while the window was built are consumed by its first refresh; then it polls.
TEST_F (EditorLifecycle, OpenWindowHasConsumedTheChangeFlagsAndPollsAt24Hz)
{
    OpenWindow window (processor);
    EXPECT_TRUE (window->isTimerRunning());
    EXPECT_EQ (window->getTimerInterval(), 41);
    EXPECT_FALSE (processor.parametersChanged_);
    EXPECT_FALSE (processor.programChanged_);
    EXPECT_FALSE (processor.presetStateChanged_);
}
} // namespace EditorTest
