// The framework's X declarations are needed to ask for its display connection; they stay in this
// file, away from the window code (Xlib's macros clash with ordinary names).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "standalone/DisplayAvailability.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace Tavlen
{
juce::String DisplayAvailability::whyNoDisplay()
{
    // Not the framework's fallback to ":0.0": without DISPLAY, X programs open nothing.
    const juce::String name (std::getenv ("DISPLAY"));
    if (name.isEmpty())
        return "cannot open a display (DISPLAY is not set)";

    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return "cannot open display '" + name + "'";
    return {};
}
} // namespace Tavlen
