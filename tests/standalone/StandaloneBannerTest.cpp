// The Standalone's real window on a real (virtual) display: the muted-input banner's "Settings..."
// button opens the maker's device selector, not the framework's, also after "Reset to default
// state" has made the window's content anew. Everything is reached as a user reaches it: the
// banner button that is showing, the Options button and its menu item.

#include "XErrorReporting.h"

#include "standalone/WobbletonStandaloneWindow.h"
#include "standalone/jack/JackAudioIODeviceType.h"

#include "ui/devicesettings/AudioDeviceSelectorComponent.h"
#include "ui/devicesettings/DeviceSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace
{
using DeviceTest::findAll;
using DeviceTest::pumpUntil;

std::vector<juce::TextButton*> showingButtons (juce::Component& root, const juce::String& text)
{
    std::vector<juce::TextButton*> result;

    for (auto* button : findAll<juce::TextButton> (root))
        if (button->isShowing() && button->getButtonText() == text)
            result.push_back (button);

    return result;
}

std::vector<juce::DialogWindow*> openDialogs()
{
    std::vector<juce::DialogWindow*> dialogs;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* dialog = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
            dialogs.push_back (dialog);

    return dialogs;
}

// What the one open settings dialog shows: how many of our selectors and of the framework's.
struct SettingsDialogContents
{
    juce::String title;
    size_t makersSelectors = 0;
    size_t frameworksSelectors = 0;
};

SettingsDialogContents contentsOf (juce::DialogWindow& dialog)
{
    return { dialog.getName(),
             findAll<Tavlen::AudioDeviceSelectorComponent> (dialog).size(),
             findAll<juce::AudioDeviceSelectorComponent> (dialog).size() };
}

// A top-level menu item by its text, through the accessibility interface a screen reader uses.
juce::AccessibilityHandler* findMenuItem (const juce::String& text)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        for (auto* item : desktop.getComponent (i)->getChildren())
            if (auto* handler = item->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
                return handler;

    return nullptr;
}

class StandaloneBanner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StandaloneTest::reportXErrorsAndGoOn();
        window = std::make_unique<Tavlen::WobbletonStandaloneWindow> ("Brenvik Wobbleton", juce::Colours::darkgrey, &settings);
        window->setVisible (true);
        pumpUntil ([this] { return window->isShowing(); });
    }

    void TearDown() override
    {
        // Whichever dialog opened refers to the window's device manager: it goes first.
        for (auto* dialog : openDialogs())
            delete dialog;

        juce::PopupMenu::dismissAllActiveMenus();
        window.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);  // what the closing windows posted
    }

    // Clicks the one banner button that shows and returns what the dialog it opened shows;
    // nothing (and a failure) when not exactly one button shows or no dialog opens.
    std::optional<SettingsDialogContents> clickBannerButton()
    {
        auto buttons = showingButtons (*window, "Settings...");
        EXPECT_EQ (buttons.size(), 1u) << "one banner button shows";

        if (buttons.size() != 1)
            return std::nullopt;

        auto* button = buttons.front();
        const auto centre = window->getLocalPoint (button, button->getLocalBounds().getCentre());
        EXPECT_EQ (window->getComponentAt (centre), button) << "a click at its centre reaches it";

        button->triggerClick();

        if (! pumpUntil ([] { return openDialogs().size() == 1; }))
        {
            ADD_FAILURE() << "no settings dialog opened (" << openDialogs().size() << " dialogs)";
            return std::nullopt;
        }

        return contentsOf (*openDialogs().front());
    }

    void chooseOption (const juce::String& itemText)
    {
        auto options = showingButtons (*window, "Options");
        ASSERT_EQ (options.size(), 1u);
        options.front()->triggerClick();

        juce::AccessibilityHandler* item = nullptr;
        ASSERT_TRUE (pumpUntil ([&] { return (item = findMenuItem (itemText)) != nullptr; })) << "no menu item " << itemText;
        ASSERT_TRUE (item->getActions().invoke (juce::AccessibilityActionType::press));
    }

    juce::PropertySet settings;  // in memory: no settings file is read or written
    std::unique_ptr<Tavlen::WobbletonStandaloneWindow> window;
};

void expectOurSettingsPanel (const std::optional<SettingsDialogContents>& shown)
{
    ASSERT_TRUE (shown.has_value());
    EXPECT_EQ (shown->title.toStdString(), "Audio/MIDI Settings");
    EXPECT_EQ (shown->makersSelectors, 1u);
    EXPECT_EQ (shown->frameworksSelectors, 0u);
}
} // namespace

TEST_F (StandaloneBanner, SettingsButtonOpensTheMakersDeviceSelector)
{
    expectOurSettingsPanel (clickBannerButton());
}

TEST_F (StandaloneBanner, SettingsButtonStillOpensTheMakersDeviceSelectorAfterResetToDefaultState)
{
    juce::Component::SafePointer<juce::Component> contentBefore (window->getContentComponent());
    chooseOption ("Reset to default state");

    // The reset makes the content, and with it the banner, anew.
    ASSERT_TRUE (pumpUntil ([&] { return contentBefore == nullptr && window->getContentComponent() != nullptr; }))
        << "the window's content was not made anew";
    pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });

    expectOurSettingsPanel (clickBannerButton());
}

// The window's device manager offers ALSA and, beside it, the program's own JACK type, not the
// framework's.
TEST_F (StandaloneBanner, TheDeviceTypesAreAlsaAndTheProgramsOwnJack)
{
    juce::StringArray names;
    int ownJackTypes = 0;

    for (auto* type : window->getDeviceManager().getAvailableDeviceTypes())
    {
        names.add (type->getTypeName());
        ownJackTypes += dynamic_cast<Tavlen::JackAudioIODeviceType*> (type) != nullptr ? 1 : 0;
    }

    EXPECT_EQ (names, (juce::StringArray { "ALSA", "JACK" }));
    EXPECT_EQ (ownJackTypes, 1);
}
