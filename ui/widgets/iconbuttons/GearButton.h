#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen::Button
{
// The top bar's gear, which shows and hides the settings strip: eight teeth and a round hole,
// grey; under the mouse white and turned by half a tooth; pressed at 40 % opacity.
class Gear : public juce::DrawableButton
{
public:
    Gear();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Gear)
};
} // namespace Tavlen::Button
