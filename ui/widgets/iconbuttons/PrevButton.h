#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen::Button
{
// The preset selector's previous arrow: a left-pointing triangle, grey, white under the mouse,
// grey at 40 % opacity while pressed. The owner sets its click action.
class Prev : public juce::DrawableButton
{
public:
    Prev();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Prev)
};
} // namespace Tavlen::Button
