/*
 * Extends the framework's standalone window in two ways. On construction it adds the program's own
 * JACK device type to the holder's device manager and reloads the saved device state. It then
 * hides the framework's banner "Settings..." button behind a button of its own. That button and
 * the Options menu's first item both call showAudioSettings, which sizes a
 * StandaloneAudioSettingsComponent to the plug-in's default main-bus layouts and launches it as an
 * async dialog. The window listens to the hidden framework button so that its own button follows
 * the framework button's bounds, and it redoes the takeover after a reset rebuilds the content.
 */
#include "standalone/WobbletonStandaloneWindow.h"

#include "standalone/StandaloneAudioSettingsComponent.h"
#include "standalone/jack/JackAudioIODeviceType.h"

namespace Tavlen
{
namespace
{
// The framework's banner button, found by its text: the banner is private to the framework.
juce::Button* findBannerButton (juce::Component& root)
{
    // Searches depth first through every level of children and returns the first match, or null
    // when the tree has none.
    for (auto* child : root.getChildren())
    {
        // Only a TextButton can match, and its text must equal "Settings..." exactly.
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Settings...")
            return button;

        if (auto* found = findBannerButton (*child))
            return found;
    }

    return nullptr;
}

// Ids start at 1 because PopupMenu reports 0 when the menu is dismissed without a choice; the
// switch's default case takes that 0.
enum MenuItem
{
    audioSettings = 1,
    saveState,
    loadState,
    resetState
};
} // namespace

WobbletonStandaloneWindow::WobbletonStandaloneWindow (const juce::String& title, juce::Colour backgroundColour,
                                                      juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title, backgroundColour, settings, false)
{
    addOwnJackDeviceType();
    takeOverBannerButton();
}

WobbletonStandaloneWindow::~WobbletonStandaloneWindow()
{
    // The SafePointer is null when the framework has already deleted its button, so the listener
    // is removed only from a button that still exists.
    if (frameworkBannerButton != nullptr)
        frameworkBannerButton->removeComponentListener (this);

    // Deleting null does nothing, so this also holds when no dialog is open or the user has closed
    // it.
    delete settingsDialog.getComponent();
}

void WobbletonStandaloneWindow::addOwnJackDeviceType()
{
    auto* holder = getPluginHolder();
    auto& manager = holder->deviceManager;
    // The type takes the plug-in's name as its client name on the JACK server.
    auto jack = std::make_unique<JackAudioIODeviceType> (JucePlugin_Name);
    // Scans on the message thread. If the server does not answer, this holds the window for up to
    // the type's call limit, which is 4 seconds by default.
    jack->scanForDevices();
    manager.addAudioDeviceType (std::move (jack));
    // Asks for audio input only when the plug-in has inputs, and passes no preferred device name
    // and no preferred setup.
    holder->reloadAudioDeviceState (holder->getNumInputChannels() > 0, {}, nullptr);
}

void WobbletonStandaloneWindow::showAudioSettings()
{
    auto* holder = getPluginHolder();
    auto* processor = holder != nullptr ? holder->processor.get() : nullptr;

    // With no holder or no processor, no dialog opens.
    if (processor == nullptr)
        return;

    // As many channels as the plug-in's main buses have by default.
    int maxInputs = 0, maxOutputs = 0;

    // Takes the default layout's channel count, so a stereo main bus gives 2; a missing bus leaves
    // 0.
    if (auto* bus = processor->getBus (true, 0))
        maxInputs = juce::jmax (0, bus->getDefaultLayout().size());

    if (auto* bus = processor->getBus (false, 0))
        maxOutputs = juce::jmax (0, bus->getDefaultLayout().size());

    auto content = std::make_unique<StandaloneAudioSettingsComponent> (holder->deviceManager, holder->getMuteInputValue(),
                                                                       holder->getProcessorHasPotentialFeedbackLoop(),
                                                                       maxInputs, maxOutputs, processor->producesMidi());
    content->setSize (500, 550);
    content->setToRecommendedSize();

    juce::DialogWindow::LaunchOptions options;
    // The options now own the content, and release() keeps the unique_ptr from deleting it too.
    options.content.setOwned (content.release());
    options.dialogTitle = juce::translate ("Audio/MIDI Settings");
    options.dialogBackgroundColour = options.content->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;

    // Deleting the previous dialog before launching keeps at most one open.
    delete settingsDialog.getComponent();  // one at a time
    settingsDialog = options.launchAsync();
}

void WobbletonStandaloneWindow::buttonClicked (juce::Button*)
{
    juce::PopupMenu menu;
    menu.addItem (audioSettings, juce::translate ("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem (saveState, juce::translate ("Save current state..."));
    menu.addItem (loadState, juce::translate ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (resetState, juce::translate ("Reset to default state"));

    // The menu is asynchronous and the window may be deleted before the user chooses, so the
    // callback checks this SafePointer first.
    juce::Component::SafePointer<WobbletonStandaloneWindow> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options(), [safeThis] (int result)
    {
        if (safeThis == nullptr)
            return;

        switch (result)
        {
            case audioSettings:
                safeThis->showAudioSettings();
                break;
            case resetState:
                safeThis->resetToDefaultState();  // makes the content, and its banner, anew
                // Without this call, the new content's framework button would be the one shown.
                safeThis->takeOverBannerButton();
                break;
            case saveState:
            case loadState:
                // Saving and loading are left to the framework's own menu handling.
                safeThis->handleMenuResult (result);
                break;
            default:
                break;
        }
    });
}

void WobbletonStandaloneWindow::takeOverBannerButton()
{
    // Stops listening to the previous framework button before forgetting it.
    if (frameworkBannerButton != nullptr)
        frameworkBannerButton->removeComponentListener (this);

    // Destroying the old button also removes it from its parent.
    bannerButton.reset();
    frameworkBannerButton = getContentComponent() != nullptr ? findBannerButton (*getContentComponent()) : nullptr;

    if (frameworkBannerButton == nullptr)
        return;

    bannerButton = std::make_unique<juce::TextButton> (frameworkBannerButton->getButtonText());
    // Capturing this is sound because the window owns the button through bannerButton.
    bannerButton->onClick = [this] { showAudioSettings(); };
    frameworkBannerButton->getParentComponent()->addAndMakeVisible (*bannerButton);
    // The listener keeps our button on the framework button's bounds and hides the framework
    // button again if it is shown.
    frameworkBannerButton->addComponentListener (this);
    frameworkBannerButton->setVisible (false);
    bannerButton->setBounds (frameworkBannerButton->getBounds());
}

void WobbletonStandaloneWindow::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // Only the framework's button is listened to; the check ignores any other component.
    if (bannerButton != nullptr && &component == frameworkBannerButton.getComponent())
        bannerButton->setBounds (component.getBounds());
}

void WobbletonStandaloneWindow::componentVisibilityChanged (juce::Component& component)
{
    // Only ours is ever shown.
    if (&component == frameworkBannerButton.getComponent() && component.isVisible())
        component.setVisible (false);
}
} // namespace Tavlen
