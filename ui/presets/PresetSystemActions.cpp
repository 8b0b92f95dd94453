/*
 * Each action calls the injected function when it is set, and otherwise does the framework's own
 * default. This lets a test intercept message boxes, file opening and browsing without changing
 * the callers.
 */
#include "ui/presets/PresetSystemActions.h"

namespace Tavlen::Presets
{
void SystemActions::showBox (const juce::MessageBoxOptions& options, MessageBoxCallback callback) const
{
    if (showMessageBox != nullptr)
        showMessageBox (options, std::move (callback));
    else
        Tavlen::showMessageBox (options, std::move (callback));
}

void SystemActions::open (const juce::File& fileOrFolder) const
{
    if (openWithDefaultApplication != nullptr)
        openWithDefaultApplication (fileOrFolder);
    else
        fileOrFolder.startAsProcess();
}

void SystemActions::browse (const juce::URL& address) const
{
    if (openInBrowser != nullptr)
        openInBrowser (address);
    else
        address.launchInDefaultBrowser();
}
} // namespace Tavlen::Presets
