#pragma once

// The top bar of the plug-in window, 530 x 30 in a coordinate space of its own that the editor
// scales with the window: from the left the logo button (opens the About dialog), the preset
// menu, the preset selector, the A/B page and, over the page's empty right end, the gear that
// shows and hides the settings strip.
//
// Tavlen::Brenvik::Panel::Top is a template over the processor type and the editor type
// (BrenvikWobbletonAudioProcessor, BrenvikWobbletonAudioProcessorEditor). It hands both to its
// children and the editor to the About dialog; of the processor it uses what Tavlen::switchChannel
// uses. The editor sets the gear's click action and reaches page_ and presetList_ from its timer;
// the preset menu reaches presetList_ after a save. Message thread only.

#include "common/TavlenCommon.h"
#include "ui/about/LaunchAboutDialog.h"
#include "ui/presets/PresetList.h"
#include "ui/presets/PresetMenu.h"
#include "ui/toolbar/TavlenPage.h"
#include "ui/widgets/iconbuttons/GearButton.h"
#include "ui/widgets/iconbuttons/LogoButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tavlen::Brenvik::Panel
{
template <typename Processor, typename Editor>
class Top : public juce::Component
{
public:
    struct Options
    {
        bool showGear = true;       // the gear is added visible; otherwise hidden
        bool showFftCredit = false; // the About dialog draws the FFT library's credit line
        int baseWidth = 530;        // the editor's base size, for the preset menu's size items
        int baseHeight = 650;
    };

    using PresetMenu = Tavlen::Brenvik::Menu::Preset<Processor, Editor>;
    using PresetList = Tavlen::List::Preset<Processor, Editor>;
    using Page = Tavlen::Page<Processor>;

    // Children are added in this order, each above the ones before it.
    Top (Processor& processor, Editor* editor, Options options)
        : processor_ (processor), editor_ (editor), options_ (options)
    {
        setComponentID (Tavlen::Sections::TOP);

        logoButton_ = std::make_unique<Tavlen::Button::Logo>();
        logoButton_->onClick = [this]
        {
            Tavlen::Brenvik::About::launchAboutDialog (editor_, options_.showFftCredit);
        };
        addAndMakeVisible (*logoButton_);

        presetMenu_ = std::make_unique<PresetMenu> (processor_, editor_, options_.baseWidth, options_.baseHeight);
        addAndMakeVisible (*presetMenu_);

        presetList_ = std::make_unique<PresetList> (processor_, editor_);
        addAndMakeVisible (*presetList_);

        page_ = std::make_unique<Page> (processor_);
        addAndMakeVisible (*page_);
        page_->channelButtons_[0]->onClick = [this] { switchChannel (0, true); };
        page_->channelButtons_[1]->onClick = [this] { switchChannel (1, true); };

        gearButton_ = std::make_unique<Tavlen::Button::Gear>();
        if (options_.showGear)
            addAndMakeVisible (*gearButton_);
        else
            addChildComponent (*gearButton_);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Tavlen::Colours::panelBackground);
    }

    // At 530 x 30: logo (0, 0, 30, 30), menu (104, 4, 22, 22), selector (130, 0, 277, 30),
    // page (403, 0, 127, 30), gear (500, 0, 30, 30). x 30 to 100 stays empty.
    void resized() override
    {
        const auto bounds = getLocalBounds();
        const auto w = bounds.getWidth(), h = bounds.getHeight();

        logoButton_->setBounds (0, 0, 30, h);
        presetMenu_->setBounds (juce::Rectangle<int> (100, 0, 30, h).reduced (4));
        gearButton_->setBounds (w - 30, 0, 30, h);
        page_->setBounds (w - 127, 0, 127, h);

        const auto selectorX = 130;
        presetList_->setBounds (selectorX, 0, page_->getX() - presetMenu_->getRight(), h);
    }

    // Makes `channel` (0 = A, 1 = B) the current program's active set; see Tavlen::switchChannel.
    void switchChannel (int channel, bool fromUser)
    {
        Tavlen::switchChannel (processor_, *page_, *presetList_, channel, fromUser);
    }

    Processor& processor_;
    Editor* editor_;
    Options options_;
    std::unique_ptr<Tavlen::Button::Logo> logoButton_;
    std::unique_ptr<PresetMenu> presetMenu_;
    std::unique_ptr<PresetList> presetList_;
    std::unique_ptr<Page> page_;
    std::unique_ptr<Tavlen::Button::Gear> gearButton_;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Top)
};
} // namespace Tavlen::Brenvik::Panel
