#pragma once

// A text toggle of the settings strip: a text button that flips its toggle state on every click,
// drawn by ToggleLookAndFeel (caption with an orange bar under it while on). The caption is the
// button's text and the on/off state the button's toggle state; whoever owns the toggle reaches
// button_ directly to set both and to bind the click to a parameter.
//
// Tavlen::Control::Toggle is a template over the processor type; it keeps the processor but does
// not use it. An indicator component at the left edge is provided for but never set.
// Message thread only.

#include "ui/panels/ToggleLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tavlen::Control
{
template <typename Processor>
class Toggle : public juce::Component
{
public:
    using LookAndFeel = ToggleLookAndFeel;

    explicit Toggle (Processor& processor) : processor_ (processor)
    {
        button_ = std::make_unique<juce::TextButton>();
        button_->setLookAndFeel (&lookAndFeel_);
        button_->setClickingTogglesState (true);
        addAndMakeVisible (*button_);
    }

    ~Toggle() override
    {
        button_->setLookAndFeel (nullptr);
    }

    // The button fills the toggle; an indicator, when there is one, takes the leftmost 9 px less
    // 1 px on every side.
    void resized() override
    {
        const auto bounds = getLocalBounds();
        button_->setBounds (bounds);

        if (hasIndicator_ && indicator_ != nullptr)
            indicator_->setBounds (bounds.getX() + 1, bounds.getY() + 1, 7, bounds.getHeight() - 2);
    }

    Processor& processor_;
    bool hasIndicator_ = false;
    std::unique_ptr<juce::TextButton> button_;
    std::unique_ptr<juce::Component> indicator_;
    // Declared after the button, so the destructor takes it off the button before it goes.
    LookAndFeel lookAndFeel_;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};
} // namespace Tavlen::Control
