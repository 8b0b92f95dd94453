#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tavlen::Button
{
// The top bar's logo button: the maker's mark as a grey outline; under the mouse the mark filled
// in red-orange and a little larger; pressed, filled in greys. The owner sets its click action.
class Logo : public juce::DrawableButton
{
public:
    Logo();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Logo)
};
} // namespace Tavlen::Button
