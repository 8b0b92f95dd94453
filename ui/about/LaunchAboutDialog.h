#pragma once

// Opens the About dialog over an editor: a borderless, always-on-top window with a black
// background, centred over the editor and modal until it is dismissed. It is deleted when its
// modal state ends: by a click on its content, by the loss of the keyboard focus, by the escape
// key, or by a resize of the editor (the editor ends any modal state when it is resized).
//
// What it uses of the editor: the editor as a juce::Component (to centre on it and take its
// desktop scale factor) and what Content uses (`audioProcessor.guiScale_`).

#include "ui/about/AboutContent.h"
#include "ui/about/AboutDialogWindow.h"

#include <memory>

namespace Tavlen::Brenvik::About
{
// The options record describes the dialog as it is opened; the window owns the content, so the
// record comes back without it and the caller can simply discard it. (The framework's options
// record can be neither copied nor moved, so it comes back owned by a pointer.)
// Window is the dialog-window class to open; it is constructed like juce::DialogWindow (title,
// background, escape closes, add to the desktop, desktop scale).
template <typename Window = DialogWindow, typename Editor>
std::unique_ptr<juce::DialogWindow::LaunchOptions> launchAboutDialog (Editor* editor, bool showFftCredit)
{
    juce::Component* const editorComponent = editor;

    auto record = std::make_unique<juce::DialogWindow::LaunchOptions>();
    auto& options = *record;
    options.dialogTitle = {};
    options.dialogBackgroundColour = juce::Colours::black;
    options.escapeKeyTriggersCloseButton = true;
    options.content.setOwned (new Content<Editor> (editor, showFftCredit));
    options.componentToCentreAround = editorComponent;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    auto* window = new Window (options.dialogTitle, options.dialogBackgroundColour,
                               options.escapeKeyTriggersCloseButton, true,
                               juce::Component::getApproximateScaleFactorForComponent (editorComponent));

    window->setUsingNativeTitleBar (options.useNativeTitleBar);
    window->setAlwaysOnTop (true);
    // No title bar, set before the content is placed: the window then fits the content exactly
    // and the content keeps the size it was given for the editor's scale.
    window->setTitleBarHeight (0);
    window->setContentOwned (options.content.release(), true);
    window->centreAroundComponent (options.componentToCentreAround, window->getWidth(), window->getHeight());
    window->setResizable (options.resizable, options.useBottomRightCornerResizer);

    window->enterModalState (true, nullptr, true);
    return record;
}
} // namespace Tavlen::Brenvik::About
