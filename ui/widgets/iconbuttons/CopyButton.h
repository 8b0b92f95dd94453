#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen::Button
{
// The A/B page's copy arrow: points right (A to B) while its toggle state is off and left (B to A)
// while it is on; grey, white under the mouse, grey at 40 % opacity while pressed. Toggled on, it
// shows no filled background under Tavlen::LookAndFeel.
class Copy : public juce::DrawableButton
{
public:
    Copy();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Copy)
};
} // namespace Tavlen::Button
