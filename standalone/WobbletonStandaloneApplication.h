#pragma once

// The Standalone application: its settings file (~/.config/Brenvik Wobbleton.settings on Linux)
// and its one window. As the framework's own standalone application, but with our window.

#include "standalone/WobbletonStandaloneWindow.h"

#include <memory>

namespace Tavlen
{
class WobbletonStandaloneApplication : public juce::JUCEApplication
{
public:
    WobbletonStandaloneApplication();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    juce::ApplicationProperties appProperties;
    std::unique_ptr<WobbletonStandaloneWindow> mainWindow;
};
} // namespace Tavlen
