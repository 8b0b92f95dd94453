#include "standalone/WobbletonStandaloneApplication.h"

#include "standalone/DisplayAvailability.h"
#include "standalone/jack/JackCallRunner.h"

#include <cstdlib>
#include <iostream>

namespace Tavlen
{
WobbletonStandaloneApplication::WobbletonStandaloneApplication()
{
    juce::PropertiesFile::Options options;
    options.applicationName = getApplicationName();
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "~/.config";
    appProperties.setStorageParameters (options);
}

const juce::String WobbletonStandaloneApplication::getApplicationName()
{
    return juce::CharPointer_UTF8 (JucePlugin_Name);
}

const juce::String WobbletonStandaloneApplication::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

void WobbletonStandaloneApplication::initialise (const juce::String&)
{
    if (const auto problem = DisplayAvailability::whyNoDisplay(); problem.isNotEmpty())
    {
        std::cerr << getApplicationName() << ": " << problem << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    mainWindow = std::make_unique<WobbletonStandaloneWindow> (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        appProperties.getUserSettings());
    mainWindow->setVisible (true);
}

void WobbletonStandaloneApplication::shutdown()
{
    mainWindow = nullptr;
    appProperties.saveIfNeeded();

    // The JACK client is closed on a thread of its own. If the library does not answer, the
    // program ends at once, its settings saved, rather than take the library's globals away
    // under that call.
    if (! JackCallRunner::closeTheProgramsClient (std::chrono::seconds (5)))
    {
        std::cerr << getApplicationName() << ": the JACK library did not answer; ending without it" << std::endl;
        std::_Exit (getApplicationReturnValue());
    }
}

void WobbletonStandaloneApplication::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    // An open dialog or menu goes first; then ask again.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
    }
    else
    {
        quit();
    }
}
} // namespace Tavlen

// The framework's standalone entry point asks for the application here.
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new Tavlen::WobbletonStandaloneApplication();
}
