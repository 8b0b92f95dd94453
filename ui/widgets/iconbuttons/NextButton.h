#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen::Button
{
// The preset selector's next arrow: a right-pointing triangle, grey, white under the mouse,
// grey at 40 % opacity and nudged left while pressed. The owner sets its click action.
class Next : public juce::DrawableButton
{
public:
    Next();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Next)
};
} // namespace Tavlen::Button
