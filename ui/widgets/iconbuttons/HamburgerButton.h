#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen::Button
{
// The preset menu's button: three rounded horizontal bars, grey, white under the mouse, grey at
// 40 % opacity while pressed.
class Hamburger : public juce::DrawableButton
{
public:
    Hamburger();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Hamburger)
};
} // namespace Tavlen::Button
