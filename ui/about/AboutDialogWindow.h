#pragma once

// The About dialog's window: a borderless, always-on-top modal dialog window (see
// launchAboutDialog) that closes when it loses the keyboard focus, for example to another window
// or to the browser that a click on the logo opened. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen::Brenvik::About
{
class DialogWindow : public juce::DialogWindow
{
public:
    using juce::DialogWindow::DialogWindow;

    // Ends the currently modal component's modal state with result 0: while the dialog is open
    // that is the dialog, which is then deleted.
    void focusLost (FocusChangeType cause) override;

    // Deletes the window.
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogWindow)
};
} // namespace Tavlen::Brenvik::About
