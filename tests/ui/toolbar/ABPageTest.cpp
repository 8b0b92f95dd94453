// The A/B page with the real processor: switching sets (through the top bar's switchChannel, here
// a stand-in that owns the page and a recording preset selector, wired as the top bar wires them),
// the order of the bulk rewrite, the radio sequence of real mouse clicks, and the copy arrow.
#include "ui/toolbar/TavlenPage.h"

#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Processor = BrenvikWobbletonAudioProcessor;
using Page = Tavlen::Page<Processor>;

constexpr int numParameters = Processor::numParameters;

// Stands in for the preset selector: records every preset path it is asked to show.
struct RecordingPresetList
{
    void selectPresetByName (const juce::String& presetPath) { shown.add (presetPath); }

    juce::StringArray shown;
};

// Stands in for the top bar: owns the page and the selector at their places in the 530 x 30 bar,
// sets the buttons' click actions as the top bar does, and records every switch it runs.
class TopBarStandIn : public juce::Component
{
public:
    explicit TopBarStandIn (Processor& processor) : processor_ (processor)
    {
        page_ = std::make_unique<Page> (processor_);
        addAndMakeVisible (*page_);
        page_->channelButtons_[0]->onClick = [this] { switchChannel (0, true); };
        page_->channelButtons_[1]->onClick = [this] { switchChannel (1, true); };

        setSize (530, 30);
        page_->setBounds (403, 0, 127, 30);
    }

    void switchChannel (int channel, bool fromUser)
    {
        switches.push_back (channel);
        Tavlen::switchChannel (processor_, *page_, presetList_, channel, fromUser);
    }

    // Centres of the page's parts in the bar's coordinates.
    static juce::Point<float> buttonCentre (int channel) { return { channel == 0 ? 418.0f : 460.0f, 15.0f }; }
    static juce::Point<float> copyArrowCentre() { return { 439.0f, 15.0f }; }

    Processor& processor_;
    RecordingPresetList presetList_;
    std::unique_ptr<Page> page_;
    std::vector<int> switches;
};

// What the host hears, with the processor's state at the moment it hears it.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    struct ParameterChange
    {
        int index;
        float value;
        bool suspended;
        bool synced;
        int activeChannel;
        std::vector<float> parameterValues;   // all of them, as the host hears this one
    };

    struct DisplayUpdate
    {
        ChangeDetails details;
        bool suspended;
        bool synced;
        bool parametersChanged;
        bool presetStateChanged;
        int presetPathsShown;
    };

    HostRecorder (Processor& processor, const RecordingPresetList& presetList)
        : processor_ (processor), presetList_ (presetList)
    {
        processor_.addListener (this);
    }

    ~HostRecorder() override { processor_.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        std::vector<float> values;
        for (auto* parameter : processor_.getParameters())
            values.push_back (parameter->getValue());
        parameterChanges.push_back ({ index, value, processor_.isSuspended(), processor_.parametersSynced_,
                                      processor_.programs_[processor_.currentProgram_].activeChannel, std::move (values) });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        displayUpdates.push_back ({ details, processor_.isSuspended(), processor_.parametersSynced_,
                                    processor_.parametersChanged_, processor_.presetStateChanged_,
                                    presetList_.shown.size() });
    }

    std::vector<ParameterChange> parameterChanges;
    std::vector<DisplayUpdate> displayUpdates;

private:
    Processor& processor_;
    const RecordingPresetList& presetList_;
};

// Distinct values for every parameter of one set: switches on or off, continuous values spread
// over 0..1 apart from the other set's, the note division a whole index.
void fillSet (Processor& processor, int program, int channel)
{
    auto& values = processor.programs_[program].values[channel];

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& record = *processor.parameterRecords_[i];

        if (record.maxValue == 0)
            values[i] = static_cast<float> ((i + channel) % 2);
        else if (record.isDiscrete)
            values[i] = static_cast<float> (channel == 0 ? 5 : 12) / (18.0f + 0.000001f);
        else
            values[i] = channel == 0 ? 0.05f + 0.06f * static_cast<float> (i) : 0.93f - 0.05f * static_cast<float> (i);
    }
}

std::vector<float> setValues (const Processor& processor, int program, int channel)
{
    const auto& values = processor.programs_[program].values[channel];
    return { std::begin (values), std::end (values) };
}

std::vector<float> parameterValues (Processor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

void clearChangeFlags (Processor& processor)
{
    processor.parametersChanged_ = false;
    processor.presetStateChanged_ = false;
    processor.programChanged_ = false;
}

// A processor whose current program has distinct sets A and B, with set `activeChannel` active and
// loaded into the parameters, the effect and the host, and each set its own preset path.
void prepareProgram (Processor& processor, int program, int activeChannel, bool prepared)
{
    if (prepared)
        processor.prepareToPlay (48000.0, 512);

    fillSet (processor, program, 0);
    fillSet (processor, program, 1);
    processor.programs_[program].presetPath[0] = "Set A Preset.twbnp";
    processor.programs_[program].presetPath[1] = "Sub/Set B Preset.twbnp";
    processor.programs_[program].activeChannel = activeChannel;
    processor.setCurrentProgram (program);
    clearChangeFlags (processor);
}

void click (UiTest::DesktopHost& host, juce::Point<float> where)
{
    host.moveMouseTo (where, true);
    host.moveMouseTo (where, false);
}
} // namespace

//==============================================================================
TEST (ABPage, OpensWithTheButtonOfTheActiveSetOnAndChangesNothing)
{
    struct Case
    {
        int program;
        int activeChannel;
    };

    for (const auto c : { Case { 0, 0 }, Case { 0, 1 }, Case { 9, 1 }, Case { 11, 0 } })
    {
        SCOPED_TRACE ("program " + juce::String (c.program) + ", set " + juce::String (c.activeChannel));

        Processor processor;
        prepareProgram (processor, c.program, c.activeChannel, true);
        const RecordingPresetList noSelector;
        HostRecorder host (processor, noSelector);

        Page page (processor);
        page.setBounds (0, 0, 127, 30);

        EXPECT_EQ (page.channelButtons_[0]->getToggleState(), c.activeChannel == 0);
        EXPECT_EQ (page.channelButtons_[1]->getToggleState(), c.activeChannel == 1);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& button = *page.channelButtons_[static_cast<size_t> (channel)];
            EXPECT_EQ (button.getName(), channel == 0 ? "A" : "B");
            EXPECT_EQ (button.getButtonText(), button.getName());
            EXPECT_EQ (button.getRadioGroupId(), page.channelButtons_[0]->getRadioGroupId());
            EXPECT_TRUE (button.getClickingTogglesState());
        }

        // Opening the page writes nothing: the arrow is pointed by the editor's first timer tick.
        EXPECT_TRUE (host.parameterChanges.empty());
        EXPECT_TRUE (host.displayUpdates.empty());
        EXPECT_EQ (processor.programs_[c.program].activeChannel, c.activeChannel);
        EXPECT_FALSE (processor.parametersChanged_ || processor.presetStateChanged_);
        EXPECT_FALSE (page.copyButton_->getToggleState());

        EXPECT_EQ (page.channelButtons_[0]->getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
        EXPECT_EQ (page.copyButton_->getBounds(), juce::Rectangle<int> (30, 0, 12, 30));
        EXPECT_EQ (page.channelButtons_[1]->getBounds(), juce::Rectangle<int> (42, 0, 30, 30));
    }
}

TEST (ABPage, SwitchLoadsTheNewSetIntoParametersHostAndEffectAndShowsItsPreset)
{
    for (const int target : { 1, 0 })
    {
        SCOPED_TRACE ("to set " + juce::String (target));

        Processor processor;
        prepareProgram (processor, 4, 1 - target, true);
        TopBarStandIn bar (processor);
        HostRecorder host (processor, bar.presetList_);
        const auto expected = setValues (processor, 4, target);
        const auto other = setValues (processor, 4, 1 - target);

        bar.switchChannel (target, true);

        EXPECT_EQ (processor.programs_[4].activeChannel, target);

        // Every parameter, in index order, takes the set's stored value and the host hears it as stored.
        ASSERT_EQ (host.parameterChanges.size(), static_cast<size_t> (numParameters));
        for (int i = 0; i < numParameters; ++i)
        {
            EXPECT_EQ (host.parameterChanges[static_cast<size_t> (i)].index, i);
            EXPECT_EQ (host.parameterChanges[static_cast<size_t> (i)].value, expected[static_cast<size_t> (i)]) << i;
            EXPECT_NEAR (processor.getParameters()[i]->getValue(), expected[static_cast<size_t> (i)], 1.0e-5f) << i;
            // The effect holds what the parameter holds.
            EXPECT_FLOAT_EQ (processor.autoVibrato_.getParameter (i), processor.getParameters()[i]->getValue()) << i;
        }
        EXPECT_EQ (processor.rateFreqSync_->getIndex(), target == 0 ? 5 : 12);

        // The stored sets are unchanged: the rewrite stored each value back into its own set.
        EXPECT_EQ (setValues (processor, 4, target), expected);
        EXPECT_EQ (setValues (processor, 4, 1 - target), other);

        EXPECT_TRUE (processor.parametersSynced_);
        EXPECT_FALSE (processor.isSuspended());
        EXPECT_TRUE (processor.parametersChanged_);
        EXPECT_TRUE (processor.presetStateChanged_);
        EXPECT_FALSE (processor.programChanged_);

        ASSERT_EQ (host.displayUpdates.size(), 1u);
        const auto& details = host.displayUpdates[0].details;
        EXPECT_TRUE (details.latencyChanged && details.parameterInfoChanged && details.programChanged);

        EXPECT_EQ (bar.presetList_.shown, juce::StringArray (processor.programs_[4].presetPath[target]));
        EXPECT_EQ (bar.page_->copyButton_->getToggleState(), target == 1);
    }
}

// The host hears of the new values once the switch is over (a host may take a lock of its own
// when it hears, which its saving thread holds while it waits for the processor's): every
// parameter already holds the new set, the effect has been resynchronised when prepared and
// processing has resumed.
TEST (ABPage, SwitchTellsTheHostOnceEveryParameterHoldsTheSetAndTheEffectIsResynchronised)
{
    for (const bool prepared : { true, false })
    {
        SCOPED_TRACE (prepared ? "prepared" : "never prepared");

        Processor processor;
        prepareProgram (processor, 0, 0, prepared);
        TopBarStandIn bar (processor);
        HostRecorder host (processor, bar.presetList_);

        bar.switchChannel (1, true);

        ASSERT_EQ (host.parameterChanges.size(), static_cast<size_t> (numParameters));
        for (const auto& change : host.parameterChanges)
        {
            EXPECT_FALSE (change.suspended) << change.index;
            EXPECT_EQ (change.synced, prepared) << change.index;
            EXPECT_EQ (change.activeChannel, 1) << change.index;
            EXPECT_EQ (change.parameterValues, parameterValues (processor)) << change.index;
        }

        // The host display is updated after the effect was resynchronised (when prepared), processing
        // resumed and the flags were set, and before the selector is told.
        ASSERT_EQ (host.displayUpdates.size(), 1u);
        const auto& update = host.displayUpdates[0];
        EXPECT_FALSE (update.suspended);
        EXPECT_EQ (update.synced, prepared);
        EXPECT_TRUE (update.parametersChanged && update.presetStateChanged);
        EXPECT_EQ (update.presetPathsShown, 0);

        EXPECT_EQ (bar.presetList_.shown.size(), 1);
        EXPECT_FALSE (processor.isSuspended());
        EXPECT_EQ (processor.parametersSynced_, prepared);
    }
}

TEST (ABPage, MouseClicksReapplyTheSetBeingLeftBeforeLoadingTheNewOne)
{
    struct Case
    {
        const char* what;
        int activeChannel;
        int clicked;
        std::vector<int> expectedSwitches; // the sets applied, in order
    };

    const Case cases[] {
        { "A on, click B", 0, 1, { 0, 1 } },
        { "B on, click A", 1, 0, { 1, 0 } },
        { "A on, click A", 0, 0, { 0 } },
        { "B on, click B", 1, 1, { 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        Processor processor;
        prepareProgram (processor, 2, c.activeChannel, true);
        UiTest::DesktopHost desktop ({ 0, 0, 530, 30 });
        TopBarStandIn bar (processor);
        desktop.addAndMakeVisible (bar);
        HostRecorder host (processor, bar.presetList_);

        // Values the host already has, so that a re-applied set shows as the same values again.
        std::vector<float> setsApplied[2] { setValues (processor, 2, 0), setValues (processor, 2, 1) };

        click (desktop, TopBarStandIn::buttonCentre (c.clicked));

        EXPECT_EQ (bar.switches, c.expectedSwitches);

        // The host hears all parameters once per switch, each time with the values of that set.
        ASSERT_EQ (host.parameterChanges.size(), c.expectedSwitches.size() * numParameters);
        for (size_t k = 0; k < c.expectedSwitches.size(); ++k)
            for (int i = 0; i < numParameters; ++i)
            {
                const auto& change = host.parameterChanges[k * numParameters + static_cast<size_t> (i)];
                EXPECT_EQ (change.index, i);
                EXPECT_EQ (change.value, setsApplied[c.expectedSwitches[k]][static_cast<size_t> (i)]) << "switch " << k << ", parameter " << i;
            }

        EXPECT_EQ (host.displayUpdates.size(), c.expectedSwitches.size());
        EXPECT_EQ (processor.programs_[2].activeChannel, c.clicked);
        EXPECT_EQ (bar.page_->channelButtons_[static_cast<size_t> (c.clicked)]->getToggleState(), true);
        EXPECT_EQ (bar.page_->channelButtons_[static_cast<size_t> (1 - c.clicked)]->getToggleState(), false);
        EXPECT_EQ (bar.page_->copyButton_->getToggleState(), c.clicked == 1);
        EXPECT_EQ (bar.presetList_.shown.strings.getLast(), processor.programs_[2].presetPath[c.clicked]);
        EXPECT_NEAR (processor.getParameters()[11]->getValue(), setsApplied[c.clicked][11], 1.0e-5f);
        EXPECT_TRUE (processor.parametersSynced_);

        // Re-applying a set leaves both stored sets as they were.
        EXPECT_EQ (setValues (processor, 2, 0), setsApplied[0]);
        EXPECT_EQ (setValues (processor, 2, 1), setsApplied[1]);
    }
}

TEST (ABPage, CopyArrowCopiesTheActiveSetsValuesIntoTheOtherSetAndNothingElse)
{
    for (const int active : { 0, 1 })
    {
        SCOPED_TRACE ("set " + juce::String (active) + " active");

        Processor processor;
        prepareProgram (processor, 3, active, true);
        UiTest::DesktopHost desktop ({ 0, 0, 530, 30 });
        TopBarStandIn bar (processor);
        desktop.addAndMakeVisible (bar);
        bar.switchChannel (active, true); // points the arrow as the editor's first tick would
        clearChangeFlags (processor);
        bar.presetList_.shown.clear();
        HostRecorder host (processor, bar.presetList_);

        const auto activeValues = setValues (processor, 3, active);
        const auto parametersBefore = parameterValues (processor);
        const auto effectBefore = processor.autoVibrato_.getParameter (5);
        const juce::String paths[2] { processor.programs_[3].presetPath[0], processor.programs_[3].presetPath[1] };
        const auto otherProgram = setValues (processor, 7, 1 - active);

        click (desktop, TopBarStandIn::copyArrowCentre());

        EXPECT_EQ (setValues (processor, 3, 1 - active), activeValues);
        EXPECT_EQ (setValues (processor, 3, active), activeValues);
        EXPECT_EQ (setValues (processor, 7, 1 - active), otherProgram) << "only the current program";

        // Nothing to be heard or seen at once.
        EXPECT_EQ (processor.programs_[3].activeChannel, active);
        EXPECT_EQ (processor.programs_[3].presetPath[0], paths[0]);
        EXPECT_EQ (processor.programs_[3].presetPath[1], paths[1]);
        EXPECT_EQ (parameterValues (processor), parametersBefore);
        EXPECT_EQ (processor.autoVibrato_.getParameter (5), effectBefore);
        EXPECT_TRUE (host.parameterChanges.empty());
        EXPECT_TRUE (host.displayUpdates.empty());
        EXPECT_FALSE (processor.parametersChanged_ || processor.presetStateChanged_ || processor.programChanged_);
        EXPECT_TRUE (bar.presetList_.shown.isEmpty());
        EXPECT_TRUE (bar.switches.size() == 1u) << "the arrow switches nothing";
        EXPECT_EQ (bar.page_->copyButton_->getToggleState(), active == 1);
        EXPECT_EQ (bar.page_->channelButtons_[static_cast<size_t> (active)]->getToggleState(), true);
    }
}

TEST (ABPage, CopyThenSwitchLoadsTheCopiedValuesUnderTheOtherSetsOwnPresetPath)
{
    Processor processor;
    prepareProgram (processor, 0, 0, true);
    UiTest::DesktopHost desktop ({ 0, 0, 530, 30 });
    TopBarStandIn bar (processor);
    desktop.addAndMakeVisible (bar);
    const auto valuesOfA = setValues (processor, 0, 0);

    click (desktop, TopBarStandIn::copyArrowCentre());
    click (desktop, TopBarStandIn::buttonCentre (1));

    EXPECT_EQ (processor.programs_[0].activeChannel, 1);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (processor.getParameters()[i]->getValue(), valuesOfA[static_cast<size_t> (i)], 1.0e-5f) << i;

    // B keeps its own preset path, and the preset-modified marker is due for re-evaluation.
    EXPECT_EQ (processor.programs_[0].presetPath[1], "Sub/Set B Preset.twbnp");
    EXPECT_EQ (bar.presetList_.shown.strings.getLast(), "Sub/Set B Preset.twbnp");
    EXPECT_TRUE (processor.presetStateChanged_);
    EXPECT_TRUE (bar.page_->copyButton_->getToggleState());
}

TEST (ABPage, CopyFollowsTheActiveSetAfterAProgramChangeTheButtonsDidNotSee)
{
    // The window is open on program 0, set A; the host then loads a state whose current program 5
    // has set B active. The buttons still show A, the editor's timer points the arrow B to A, and a
    // copy goes the way the arrow points: the active set's values, which the parameters hold, into
    // set A, never set A's values over the set being heard.
    Processor processor;
    prepareProgram (processor, 0, 0, true);
    fillSet (processor, 5, 0);
    fillSet (processor, 5, 1);
    processor.programs_[5].activeChannel = 1;

    UiTest::DesktopHost desktop ({ 0, 0, 530, 30 });
    TopBarStandIn bar (processor);
    desktop.addAndMakeVisible (bar);

    processor.setCurrentProgram (5);
    bar.page_->copyButton_->setToggleState (true, juce::dontSendNotification); // the editor's timer

    ASSERT_TRUE (bar.page_->channelButtons_[0]->getToggleState());
    const auto valuesOfB = setValues (processor, 5, 1);

    click (desktop, TopBarStandIn::copyArrowCentre());

    EXPECT_EQ (setValues (processor, 5, 0), valuesOfB);
    EXPECT_EQ (setValues (processor, 5, 1), valuesOfB);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (processor.getParameters()[i]->getValue(), valuesOfB[static_cast<size_t> (i)], 1.0e-5f) << i;
}

TEST (ABPage, CaptionsAreWhiteWhenOnDarkGreyWhenOffAndGreyUnderTheMouse)
{
    struct Case
    {
        const char* what;
        int activeChannel;
        bool mouseOverA;
        juce::uint32 expectedA;
        juce::uint32 expectedB;
    };

    constexpr juce::uint32 white = 0xffffffff, grey = 0xffa5a4a4, darkGrey = 0xff6e6d6d;

    const Case cases[] {
        { "A on", 0, false, white, darkGrey },
        { "B on", 1, false, darkGrey, white },
        { "A on, mouse over A", 0, true, grey, darkGrey },
        { "B on, mouse over A", 1, true, grey, white },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        Processor processor;
        processor.programs_[0].activeChannel = c.activeChannel;
        Tavlen::LookAndFeel editorLookAndFeel; // the editor's, inherited by the copy arrow
        UiTest::DesktopHost desktop ({ 0, 0, 127, 30 });
        Page page (processor);
        page.setLookAndFeel (&editorLookAndFeel);
        page.setBounds (0, 0, 127, 30);
        desktop.addAndMakeVisible (page);

        if (c.mouseOverA)
            desktop.moveMouseTo ({ 15.0f, 15.0f });

        for (int channel = 0; channel < 2; ++channel)
        {
            auto& button = *page.channelButtons_[static_cast<size_t> (channel)];
            const auto picture = UiTest::snapshot (button);
            const auto ink = UiTest::measureInk (picture);

            ASSERT_GT (ink.count, 20) << "channel " << channel;
            EXPECT_EQ (ink.strongest.getARGB(), channel == 0 ? c.expectedA : c.expectedB)
                << "channel " << channel << ": " << ink.strongest.toDisplayString (true);
            // One centred caption and no background: the ink is a letter in the middle of the button.
            EXPECT_NEAR (ink.centroidX, 15.0f, 2.0f);
            EXPECT_NEAR (ink.centroidY, 15.0f, 2.5f);
            EXPECT_LT (ink.bounds.getWidth(), 15);
        }

        // The page as the top bar shows it, the arrow pointed as the editor's timer points it.
        page.copyButton_->setToggleState (c.activeChannel == 1, juce::dontSendNotification);
        UiTest::writeSnapshot (UiTest::snapshot (page).rescaled (127 * 4, 30 * 4, juce::Graphics::lowResamplingQuality),
                               "ABPage_" + juce::String (c.what).replaceCharacters (" ,", "__"), juce::Colours::black);
    }
}
