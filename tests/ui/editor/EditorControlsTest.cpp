// The window's controls on a real processor: what the user does with the mouse reaches the
// parameters (and the host), what the host changes reaches the controls on the next timer tick
// and never earlier, and a refresh writes nothing back.
#include "ui/editor/EditorTestSupport.h"

#include <stdexcept>

namespace EditorTest
{
namespace
{
// The control bound to a parameter.
juce::Component& controlFor (Editor& e, int parameter)
{
    switch (parameter)
    {
        case onBypass: return *e.onSwitch_;
        case linkOn: return *e.settingsStrip_->linkToggle_->button_;
        case rateSensitivity: return *e.rateSensitivityKnob_;
        case rateRise: return *e.rateRiseKnob_;
        case rateInvertOn: return *e.rateInvertOnSwitch_;
        case rateFreq: return *e.rateFreqKnob_;
        case rateFreqSync: return *e.rateFreqSyncKnob_;
        case depthSensitivity: return *e.depthSensitivityKnob_;
        case depthRise: return *e.depthRiseKnob_;
        case depthInvertOn: return *e.depthInvertOnSwitch_;
        case depthAmount: return *e.depthAmountKnob_;
        case level: return *e.levelKnob_;
        case stereo: return *e.settingsStrip_->stereoToggle_->button_;
        case syncOn: return *e.settingsStrip_->syncToggle_->button_;
        default: break;
    }

    throw std::invalid_argument ("no such parameter");
}

// What a control shows, as a value 0..1: 0 or 1 for a switch, the position of a slider.
double shownBy (Editor& e, int parameter)
{
    auto& control = controlFor (e, parameter);
    if (auto* button = dynamic_cast<juce::Button*> (&control))
        return button->getToggleState() ? 1.0 : 0.0;
    return dynamic_cast<juce::Slider&> (control).getValue();
}

bool isSwitch (int parameter)
{
    return parameter == onBypass || parameter == linkOn || parameter == rateInvertOn || parameter == depthInvertOn
           || parameter == stereo || parameter == syncOn;
}

const int allParameters[] = { onBypass, linkOn, rateSensitivity, rateRise, rateInvertOn, rateFreq, rateFreqSync,
                              depthSensitivity, depthRise, depthInvertOn, depthAmount, level, stereo, syncOn };

juce::String nameOf (Processor& processor, int parameter) { return processor.getParameters()[parameter]->getName (64); }

class EditorControls : public EditorFixture
{
protected:
    // The strip open and the sync slider shown when a test works on them.
    void showEverythingFor (int parameter)
    {
        processor.settingsVisible_ = parameter == linkOn || parameter == stereo || parameter == syncOn;
        if (parameter == rateFreqSync)
            processor.getParameters()[syncOn]->setValueNotifyingHost (1.0f);
        host.parameterChanges.clear();
    }
};
} // namespace

//==============================================================================
TEST_F (EditorControls, ControlsOpenShowingTheParameters)
{
    const struct
    {
        int parameter;
        float value;
        double shown;
    } cases[] = {
        { onBypass, 0.0f, 0.0 },          { linkOn, 1.0f, 1.0 },           { rateSensitivity, 0.25f, 0.25 },
        { rateRise, 0.5f, 0.5 },          { rateInvertOn, 1.0f, 1.0 },     { rateFreq, 0.125f, 0.125 },
        { rateFreqSync, 7.0f / 18.0f, 7 * TavlenModDelaySyncVerticalSlider::stepInterval },
        { depthSensitivity, 0.75f, 0.75 }, { depthRise, 0.0625f, 0.0625 }, { depthInvertOn, 1.0f, 1.0 },
        { depthAmount, 1.0f, 1.0 },       { level, 0.0f, 0.0 },            { stereo, 1.0f, 1.0 },
        { syncOn, 1.0f, 1.0 },
    };

    for (const auto& c : cases)
        processor.getParameters()[c.parameter]->setValueNotifyingHost (c.value);

    OpenWindow window (processor);
    for (const auto& c : cases)
        EXPECT_NEAR (shownBy (window.editor(), c.parameter), c.shown, 1.0e-5) << nameOf (processor, c.parameter);

    EXPECT_TRUE (window->rateFreqSyncKnob_->isVisible());
    EXPECT_FALSE (window->rateFreqKnob_->isVisible());
}

// Each parameter changed by the host: the control stays as it was until the timer's next tick,
// then shows the new value; the refresh tells the host nothing.
TEST_F (EditorControls, HostChangesReachTheControlsOnTheNextTick)
{
    for (const auto parameter : allParameters)
    {
        SCOPED_TRACE (nameOf (processor, parameter).toStdString());
        OpenWindow window (processor);
        auto& editor = window.editor();

        const auto before = shownBy (editor, parameter);
        const auto newValue = isSwitch (parameter) ? (before < 0.5 ? 1.0f : 0.0f)
                            : parameter == rateFreqSync ? 11.0f / 18.0f
                                                        : 0.3125f;

        host.parameterChanges.clear();
        processor.getParameters()[parameter]->setValueNotifyingHost (newValue);
        EXPECT_EQ (shownBy (editor, parameter), before);

        editor.timerCallback();
        const auto expected = parameter == rateFreqSync ? 11 * TavlenModDelaySyncVerticalSlider::stepInterval : newValue;
        EXPECT_NEAR (shownBy (editor, parameter), expected, 1.0e-5);
        EXPECT_FALSE (processor.parametersChanged_);
        EXPECT_EQ (parametersTheHostHeard(), std::vector<int> { parameter });

        processor.getParameters()[parameter]->setValueNotifyingHost (processor.getParameters()[parameter]->getDefaultValue());
    }
}

// A change that arrives while the timer refreshes the controls (host automation on another
// thread) is shown on the next tick, not lost until some later change. Here the change lands at a
// fixed point of the refresh: when turning SYNC on hides the free-rate slider, after the rate
// sensitivity slider has already been refreshed.
TEST_F (EditorControls, AChangeArrivingDuringARefreshIsShownOnTheNextTick)
{
    struct ChangeDuringRefresh : juce::ComponentListener
    {
        explicit ChangeDuringRefresh (Processor& p) : processor (p) {}
        void componentVisibilityChanged (juce::Component&) override
        {
            processor.getParameters()[rateSensitivity]->setValueNotifyingHost (0.625f);
        }
        Processor& processor;
    };

    OpenWindow window (processor);
    auto& editor = window.editor();
    ChangeDuringRefresh change (processor);
    editor.rateFreqKnob_->addComponentListener (&change);

    processor.getParameters()[syncOn]->setValueNotifyingHost (1.0f);
    editor.timerCallback();
    editor.rateFreqKnob_->removeComponentListener (&change);
    ASSERT_FALSE (editor.rateFreqKnob_->isVisible()) << "the refresh ran past the hook";
    EXPECT_EQ (shownBy (editor, rateSensitivity), 0.0) << "refreshed before the change arrived";
    EXPECT_TRUE (processor.parametersChanged_) << "the change is still flagged";

    editor.timerCallback();
    EXPECT_NEAR (shownBy (editor, rateSensitivity), 0.625, 1.0e-5);
    EXPECT_FALSE (processor.parametersChanged_);
}

// A host may send a switch any value: each switch shows on exactly when the effect hears it on
// (above 0.5), whether the window opens on the value or a tick brings it.
TEST_F (EditorControls, SwitchesShowWhatTheEffectHears)
{
    const float sentValues[] { 0.3f, 0.5f, 0.50001f, 0.7f };
    for (const auto parameter : { onBypass, linkOn, rateInvertOn, depthInvertOn, stereo, syncOn })
    {
        for (const auto sent : sentValues)
        {
            SCOPED_TRACE (nameOf (processor, parameter) + " " + juce::String (sent, 5));
            const auto heard = sent > 0.5f ? 1.0 : 0.0;

            processor.getParameters()[parameter]->setValueNotifyingHost (sent);
            OpenWindow window (processor);
            EXPECT_EQ (shownBy (window.editor(), parameter), heard);

            processor.getParameters()[parameter]->setValueNotifyingHost (1.0f - (float) heard);
            window.editor().timerCallback();
            processor.getParameters()[parameter]->setValueNotifyingHost (sent);
            window.editor().timerCallback();
            EXPECT_EQ (shownBy (window.editor(), parameter), heard);
        }
        processor.getParameters()[parameter]->setValueNotifyingHost (processor.getParameters()[parameter]->getDefaultValue());
    }
}

// Clicking a switch flips its parameter; dragging a slider sets its parameter to the slider's
// new value (the sync slider to the nearest note division). The host hears that one parameter.
TEST_F (EditorControls, MouseOnAControlWritesItsParameterOnly)
{
    for (const auto parameter : allParameters)
    {
        SCOPED_TRACE (nameOf (processor, parameter).toStdString());
        showEverythingFor (parameter);
        OpenWindow window (processor);
        auto& editor = window.editor();
        auto& control = controlFor (editor, parameter);
        ASSERT_TRUE (control.isShowing());

        const auto valueBefore = valueOf (processor, parameter);
        host.parameterChanges.clear();

        if (isSwitch (parameter))
        {
            window.click (control);
            EXPECT_EQ (valueOf (processor, parameter), valueBefore < 0.5f ? 1.0f : 0.0f);
            EXPECT_EQ (shownBy (editor, parameter), valueBefore < 0.5f ? 1.0 : 0.0);
        }
        else
        {
            // From the middle of the slider to a quarter of its height from the top.
            const auto bounds = control.getLocalBounds().toFloat();
            window.drag (window.centreOf (control), window.pointOf (control, { bounds.getCentreX(), bounds.getHeight() * 0.25f }));

            const auto shown = shownBy (editor, parameter);
            EXPECT_GT (shown, 0.5);
            if (parameter == rateFreqSync)
            {
                EXPECT_EQ (processor.rateFreqSync_->getIndex(), juce::roundToInt (shown * 18.0));
            }
            else
            {
                EXPECT_NEAR (valueOf (processor, parameter), shown, 1.0e-6); // the parameter's 0.00001 steps
            }
        }

        ASSERT_FALSE (host.parameterChanges.empty());
        for (const auto index : parametersTheHostHeard())
            EXPECT_EQ (index, parameter);

        window.close();
        processor.getParameters()[parameter]->setValueNotifyingHost (processor.getParameters()[parameter]->getDefaultValue());
        processor.getParameters()[syncOn]->setValueNotifyingHost (0.0f);
    }
}

TEST_F (EditorControls, DoubleClickReturnsASliderToItsMiddleAndTheSyncSliderToOneBar)
{
    const struct
    {
        int parameter;
        float startValue;
        float expectedValue;
    } cases[] = {
        { rateSensitivity, 0.9f, 0.5f }, { rateRise, 0.1f, 0.5f },      { rateFreq, 0.9f, 0.5f },
        { rateFreqSync, 12.0f / 18.0f, 3.0f / 18.0f },                  { depthSensitivity, 0.9f, 0.5f },
        { depthRise, 0.9f, 0.5f },       { depthAmount, 0.2f, 0.5f },   { level, 1.0f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (nameOf (processor, c.parameter).toStdString());
        showEverythingFor (c.parameter);
        processor.getParameters()[c.parameter]->setValueNotifyingHost (c.startValue);

        OpenWindow window (processor);
        window.doubleClick (controlFor (window.editor(), c.parameter));

        EXPECT_NEAR (valueOf (processor, c.parameter), c.expectedValue, 1.0e-5f);
        if (c.parameter == rateFreqSync)
        {
            EXPECT_EQ (processor.rateFreqSync_->getCurrentChoiceName(), "1/1");
        }

        window.close();
        processor.getParameters()[syncOn]->setValueNotifyingHost (0.0f);
    }
}

TEST_F (EditorControls, SyncSwapsTheRateSliderOnTheNextTickBothKeepingTheirValues)
{
    processor.settingsVisible_ = true;
    processor.rateFreq_->setValueNotifyingHost (0.2f);
    processor.rateFreqSync_->setValueNotifyingHost (processor.rateFreqSync_->convertTo0to1 (8.0f));
    OpenWindow window (processor);
    auto& editor = window.editor();
    const auto freeValue = editor.rateFreqKnob_->getValue();
    const auto syncValue = editor.rateFreqSyncKnob_->getValue();
    host.parameterChanges.clear();

    window.click (*editor.settingsStrip_->syncToggle_->button_);

    EXPECT_EQ (parametersTheHostHeard(), std::vector<int> { syncOn });
    EXPECT_TRUE (editor.rateFreqKnob_->isVisible());
    EXPECT_FALSE (editor.rateFreqSyncKnob_->isVisible());

    editor.timerCallback();
    EXPECT_FALSE (editor.rateFreqKnob_->isVisible());
    EXPECT_TRUE (editor.rateFreqSyncKnob_->isVisible());
    EXPECT_EQ (editor.rateFreqSyncKnob_->getBounds(), editor.rateFreqKnob_->getBounds());
    EXPECT_EQ (editor.rateFreqKnob_->getValue(), freeValue);
    EXPECT_EQ (editor.rateFreqSyncKnob_->getValue(), syncValue);
    EXPECT_EQ (editor.rateFreqSyncKnob_->getTextFromValue (syncValue), "1/4");

    window.click (*editor.settingsStrip_->syncToggle_->button_);
    editor.timerCallback();
    EXPECT_TRUE (editor.rateFreqKnob_->isVisible());
    EXPECT_FALSE (editor.rateFreqSyncKnob_->isVisible());
}

TEST_F (EditorControls, GearShowsAndHidesTheStripAndWritesNoParameter)
{
    OpenWindow window (processor);
    auto& editor = window.editor();
    auto& gear = *editor.topBar_->gearButton_;
    host.parameterChanges.clear();
    ASSERT_FALSE (editor.settingsStrip_->isVisible());

    window.click (gear);
    EXPECT_TRUE (processor.settingsVisible_);
    EXPECT_TRUE (editor.settingsStrip_->isVisible());

    window.click (gear);
    EXPECT_FALSE (processor.settingsVisible_);
    EXPECT_FALSE (editor.settingsStrip_->isVisible());

    EXPECT_TRUE (host.parameterChanges.empty());
    EXPECT_TRUE (host.displayUpdates.empty());
}

// A full state load while the window is open changes the scale and the strip flag on the
// processor but not the open window; the next resize writes the scale back, and the next gear
// click sets the strip to the inverse of the loaded flag.
TEST_F (EditorControls, StateLoadedWhileOpenLeavesTheWindowAlone)
{
    Processor other;
    other.settingsVisible_ = true;
    other.guiScale_ = 2.0f;
    juce::MemoryBlock state;
    other.getStateInformation (state);

    OpenWindow window (processor);
    auto& editor = window.editor();
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    editor.timerCallback();

    EXPECT_EQ (editor.getWidth(), 530);
    EXPECT_FLOAT_EQ (processor.guiScale_, 2.0f);
    EXPECT_FALSE (editor.settingsStrip_->isVisible());

    window.click (*editor.topBar_->gearButton_);
    EXPECT_FALSE (processor.settingsVisible_);
    EXPECT_FALSE (editor.settingsStrip_->isVisible());

    editor.setBoundsConstrained ({ 0, 0, 750, 920 });
    EXPECT_FLOAT_EQ (processor.guiScale_, 750.0f / 530.0f);
}

TEST_F (EditorControls, ValueBubblesShowTheParameterTexts)
{
    OpenWindow window (processor);
    auto& e = window.editor();

    const struct
    {
        juce::Slider* slider;
        double value;
        const char* text;
    } cases[] = {
        { e.rateSensitivityKnob_.get(), 0.5, "5.00" },
        { e.rateRiseKnob_.get(), 0.5, "400.0 ms" },     // (9 - 1) x 0.0125 x 4000
        { e.rateFreqKnob_.get(), 0.5, "2.00 Hz" },      // (9 - 1) x 0.0125 x 20
        { e.rateFreqKnob_.get(), 1.0, "20.00 Hz" },
        { e.rateFreqSyncKnob_.get(), 3.0 / 18.0, "1/1" },
        { e.depthSensitivityKnob_.get(), 0.123, "1.23" },
        { e.depthRiseKnob_.get(), 0.0, "0.0 ms" },
        { e.depthAmountKnob_.get(), 1.0, "10.00" },
        { e.levelKnob_.get(), 0.75291, "7.53" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.slider->getTextFromValue (c.value), c.text) << c.slider->getName();
}
} // namespace EditorTest
