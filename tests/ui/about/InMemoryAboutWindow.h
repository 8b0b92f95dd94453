#pragma once

#include "ui/UiTestSupport.h"
#include "ui/about/AboutDialogWindow.h"

namespace UiTest
{
// The About dialog's window on an in-memory desktop window (no native window without a display);
// it is modal and closes as the real one does. The framework's dialog window would add itself to
// the desktop while its base classes are built, before an override of createNewPeer takes
// effect, so this one asks its base not to and adds itself once it is complete.
class InMemoryAboutWindow : public Tavlen::Brenvik::About::DialogWindow
{
public:
    InMemoryAboutWindow (const juce::String& title, juce::Colour background, bool escapeCloses,
                         bool shouldAddToDesktop, float scaleOnDesktop)
        : DialogWindow (title, background, escapeCloses, false, scaleOnDesktop)
    {
        if (shouldAddToDesktop)
            addToDesktop();
    }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new MemoryPeer (*this, styleFlags); }
};
} // namespace UiTest
