#pragma once

// The settings strip under the top bar: a 530 x 31 band, half-transparent black over the pedal
// artwork, with three text toggles: SYNC and LINK at the left, STEREO at the right. The gear of
// the top bar shows and hides it. The editor binds the toggles' buttons to the parameters syncOn,
// linkOn and stereo and keeps them in step with them; the strip itself only lays them out.
//
// Tavlen::Brenvik::Panel::Settings::WobbletonSetting is a template over the processor type and
// the editor type (BrenvikWobbletonAudioProcessor, BrenvikWobbletonAudioProcessorEditor); it uses
// nothing of either beyond handing the processor to the toggles. It also keeps a LookAndFeelLR,
// which it installs on nothing. Message thread only.

#include "common/TavlenCommon.h"
#include "ui/panels/LookAndFeelLR.h"
#include "ui/panels/TavlenToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tavlen::Brenvik::Panel::Settings
{
template <typename Processor, typename Editor>
class WobbletonSetting : public juce::Component
{
public:
    using Toggle = Tavlen::Control::Toggle<Processor>;

    WobbletonSetting (Processor& processor, Editor* editor) : processor_ (processor), editor_ (editor)
    {
        setComponentID ("FXSETTINGS");

        linkToggle_ = makeToggle ("LINK");
        syncToggle_ = makeToggle ("SYNC");
        stereoToggle_ = makeToggle ("STEREO");
    }

    // Black at half opacity: the artwork beneath shows at half strength.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (Tavlen::Colours::panelBackground.withMultipliedAlpha (0.5f));
    }

    // In the strip's 530 x 31: SYNC first, then LINK, STEREO at the far right.
    void resized() override
    {
        syncToggle_->setBounds (10, 2, 60, 30);
        linkToggle_->setBounds (70, 2, 60, 30);
        stereoToggle_->setBounds (460, 2, 60, 30);
    }

    LookAndFeelLR rotaryLookAndFeel_;
    Processor& processor_;
    Editor* editor_;
    std::unique_ptr<Toggle> linkToggle_;
    std::unique_ptr<Toggle> syncToggle_;
    std::unique_ptr<Toggle> stereoToggle_;

private:
    std::unique_ptr<Toggle> makeToggle (const juce::String& caption)
    {
        auto toggle = std::make_unique<Toggle> (processor_);
        toggle->button_->setButtonText (caption);
        addAndMakeVisible (*toggle);
        return toggle;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WobbletonSetting)
};
} // namespace Tavlen::Brenvik::Panel::Settings
