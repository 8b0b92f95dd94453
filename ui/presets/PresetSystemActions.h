#pragma once

// The ways the preset selector and the preset menu reach outside the plug-in window: the
// operating system's message boxes, its file browser and default applications, the web browser
// and the save dialog.
//
// Every function left empty does the real thing; a test puts its own in to see what would have
// been shown or opened, and to answer in the user's place. Message thread only.

#include "ui/widgets/MessageBoxes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tavlen::Presets
{
// What a save dialog is opened with.
struct SaveDialogRequest
{
    juce::String title;
    juce::File initialLocation;
    juce::String filePatterns;
    // juce::FileBrowserComponent flags. A save dialog that may select files lists the folder's
    // files that match the patterns; without canSelectFiles the framework's own dialog lists none.
    int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
};

// The file the user chose in a save dialog; a file with an empty name when it was cancelled.
using SaveDialogCallback = std::function<void (const juce::File& chosen)>;

struct SystemActions
{
    // Shows a message box asynchronously (by default through Tavlen::showMessageBox).
    std::function<void (const juce::MessageBoxOptions&, MessageBoxCallback)> showMessageBox;
    // Opens a file or folder with the shell's default action (by default juce::File::startAsProcess).
    std::function<void (const juce::File&)> openWithDefaultApplication;
    // Opens an address in the default web browser (by default juce::URL::launchInDefaultBrowser).
    std::function<void (const juce::URL&)> openInBrowser;
    // Runs a save dialog asynchronously. Empty: the caller runs the operating system's own dialog.
    std::function<void (const SaveDialogRequest&, SaveDialogCallback)> launchSaveDialog;

    void showBox (const juce::MessageBoxOptions& options, MessageBoxCallback callback) const;
    void open (const juce::File& fileOrFolder) const;
    void browse (const juce::URL& address) const;
};
} // namespace Tavlen::Presets
