#pragma once

// The Standalone's main window: the framework's standalone window (plug-in holder, device
// manager, settings file, muted-input banner, Options menu) with two changes: "Audio/MIDI
// Settings..." - from the Options menu and from the banner's "Settings..." button - opens the
// maker's device selector instead of the framework's, and the device manager's JACK type is our
// own. Message thread only.

#include "standalone/StandaloneFramework.h"

#include <memory>

namespace Tavlen
{
class WobbletonStandaloneWindow : public juce::StandaloneFilterWindow,
                                  private juce::ComponentListener
{
public:
    // settings (not owned) keeps the audio setup, the muted-input switch and the plug-in state.
    WobbletonStandaloneWindow (const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settings);
    ~WobbletonStandaloneWindow() override;

    // Opens "Audio/MIDI Settings" on the Standalone's device manager.
    void showAudioSettings();

private:
    // The framework's holder opens the saved devices before a window can add device types: once
    // our JACK type is there, they are opened again, so that a saved JACK setup is found.
    void addOwnJackDeviceType();

    // The Options button's menu.
    void buttonClicked (juce::Button*) override;

    // The banner's own button would open the framework's selector: it is hidden and ours takes
    // its place. Done again whenever the window's content is made anew.
    void takeOverBannerButton();
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;

    // The open settings dialog refers to the device manager, which goes with this window.
    juce::Component::SafePointer<juce::DialogWindow> settingsDialog;

    juce::Component::SafePointer<juce::Button> frameworkBannerButton;
    std::unique_ptr<juce::TextButton> bannerButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WobbletonStandaloneWindow)
};
} // namespace Tavlen
