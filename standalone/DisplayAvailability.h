#pragma once

// Whether the application can show a window at all. Without a display (DISPLAY unset, as over ssh
// or in a headless session, or naming a display nobody serves) the framework has no X connection
// and building a window would crash; the application says so and ends instead, as X programs do.

#include <juce_core/juce_core.h>

namespace Tavlen
{
struct DisplayAvailability
{
    // Empty when a display is open; otherwise why none is ("cannot open display ':5'").
    static juce::String whyNoDisplay();
};
} // namespace Tavlen
