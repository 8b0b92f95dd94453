#pragma once

// The A/B page at the right end of the top bar: two text buttons "A" and "B" that choose the
// active set of the current program, and between them the copy arrow, which copies the active
// set's values into the other set and points the way they go (A to B while set A is active,
// B to A while set B is active).
//
// Tavlen::Page is a template over the processor type (BrenvikWobbletonAudioProcessor). It keeps no
// reference to the processor; the copy arrow's click action holds it. The page never switches a
// set itself: the top bar owns the page and the preset selector, sets the two buttons' click
// actions to its own switchChannel (0, true) and (1, true), and implements switchChannel with
// Tavlen::switchChannel below:
//
//     void switchChannel (int channel, bool fromUser)
//     {
//         Tavlen::switchChannel (processor_, *page_, *presetList_, channel, fromUser);
//     }
//
// What this file uses of other components:
// - processor: currentProgram_, programs_ (ProgramSlot::activeChannel), copyActiveSetToOtherSet,
//   selectActiveSet, getPresetPath, parametersChanged_, presetStateChanged_, and of
//   juce::AudioProcessor updateHostDisplay;
// - preset selector (Tavlen::List::Preset): selectPresetByName (const juce::String& presetPath).
// The editor's timer calls showActiveChannel after a program change or a state load.
//
// The two buttons follow the framework's radio behaviour: a click on the button that is off first
// turns the other one off with a click notification, then turns itself on with one. So a change
// from B to A runs switchChannel (1, true) and then switchChannel (0, true): the set being left is
// re-applied, then the new one is loaded. A click on the button that is already on re-applies its
// set once. Message thread only.

#include "ui/toolbar/TavlenPageLookAndFeel.h"
#include "ui/widgets/iconbuttons/CopyButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace Tavlen
{
template <typename Processor>
class Page : public juce::Component
{
public:
    using LookAndFeel = PageLookAndFeel;

    static constexpr int radioGroupId = 99999;

    // Builds the copy arrow and the two buttons and switches on the button of the current
    // program's active set (with notification, but before any click action is set, so only the
    // radio state changes).
    explicit Page (Processor& processor)
    {
        copyButton_ = std::make_unique<Tavlen::Button::Copy>();
        copyButton_->setBufferedToImage (true);
        addAndMakeVisible (*copyButton_);

        for (int channel = 0; channel < 2; ++channel)
        {
            auto& button = channelButtons_[static_cast<size_t> (channel)];
            button = std::make_unique<juce::TextButton> (channelNames_[channel]);
            button->setRadioGroupId (radioGroupId, juce::sendNotification);
            button->setClickingTogglesState (true);
            button->setLookAndFeel (&lookAndFeel_);
            addAndMakeVisible (*button);
        }

        copyButton_->onClick = [&processor] { copyActiveSet (processor); };

        const auto& program = processor.programs_[processor.currentProgram_];
        channelButtons_[static_cast<size_t> (program.activeChannel)]->setToggleState (true, juce::sendNotification);
    }

    ~Page() override
    {
        for (auto& button : channelButtons_)
            button->setLookAndFeel (nullptr);
    }

    // "A" (0, 0, 30, h), the copy arrow (30, 0, 12, h), "B" (42, 0, 30, h); the rest stays empty
    // (in the top bar the gear lies there).
    void resized() override
    {
        const auto h = getHeight();
        channelButtons_[0]->setBounds (0, 0, 30, h);
        copyButton_->setBounds (30, 0, 12, h);
        channelButtons_[1]->setBounds (42, 0, 30, h);
    }

    // Shows `channel` as the active set: its button on, the other off, the arrow pointing away
    // from it. Nothing is notified, so no set is switched. Each button is set explicitly, as this
    // may run while the framework is between turning one radio button off and the other on.
    void showActiveChannel (int channel)
    {
        for (int c = 0; c < 2; ++c)
            channelButtons_[static_cast<size_t> (c)]->setToggleState (c == channel, juce::dontSendNotification);

        copyButton_->setToggleState (channel != 0, juce::dontSendNotification);
    }

    // The copy arrow's action: the current program's active set's values go into its other set.
    // Only the stored values change; the preset paths, the parameters, the effect and the change
    // flags stay as they are, so the copy is heard once the user switches to the other set.
    // The direction follows the processor's active set, which the arrow shows, also when a program
    // change or a state load has happened since the buttons were last clicked, or happens on another
    // thread while the copy is made: the processor reads the active set and copies in one step.
    static void copyActiveSet (Processor& processor) { processor.copyActiveSetToOtherSet(); }

    // Index 0 the "A" button, index 1 the "B" button: the index is the set number.
    std::array<std::unique_ptr<juce::TextButton>, 2> channelButtons_;
    // Toggled on exactly while set B is active.
    std::unique_ptr<Tavlen::Button::Copy> copyButton_;
    // The buttons' names and captions.
    juce::StringArray channelNames_ { "A", "B" };
    LookAndFeel lookAndFeel_;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};

//==============================================================================
// The top bar's switchChannel: makes `channel` (0 = A, 1 = B) the current program's active set.
// With fromUser (every caller passes true), the set's stored values are rewritten into all
// parameters with host notification while processing is suspended and the effect is
// unsynchronised, the effect is resynchronised when prepared, the controls and the preset-modified
// marker are flagged for the editor's timer and the host is told that everything may have changed.
// Always: the selector shows the preset path of that set, and the page shows that set as the
// active one.
template <typename Processor, typename PresetList>
void switchChannel (Processor& processor, Page<Processor>& page, PresetList& presetList, int channel, bool fromUser)
{
    jassert (channel == 0 || channel == 1);

    if (fromUser)
    {
        // Suspends processing, marks the effect unsynchronised, rewrites, resynchronises when
        // prepared, resumes.
        processor.selectActiveSet (channel);

        processor.parametersChanged_ = true;
        processor.presetStateChanged_ = true;
        processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails {}
                                         .withLatencyChanged (true)
                                         .withParameterInfoChanged (true)
                                         .withProgramChanged (true));
    }

    presetList.selectPresetByName (processor.getPresetPath (channel));
    page.showActiveChannel (channel);
}
} // namespace Tavlen
