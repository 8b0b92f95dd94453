/*
 * Closes the dialog by ending the current modal state on focus loss, and deletes itself on close.
 */
#include "ui/about/AboutDialogWindow.h"

namespace Tavlen::Brenvik::About
{
void DialogWindow::focusLost (FocusChangeType)
{
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (0);
}

void DialogWindow::closeButtonPressed()
{
    delete this;
}
} // namespace Tavlen::Brenvik::About
