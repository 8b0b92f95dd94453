#pragma once

// Fixtures for tests of the plug-in window on a real processor: the window opened and closed as a
// host opens and closes it (through createEditorIfNeeded, inside a desktop window that lives in
// memory so that mouse events reach the controls), clicks and drags at points of any control, and
// the settings file and the preset folder of the test run's own home folder, both emptied before
// and after each test. Test processes running side by side take turns with both, under the lock
// the preset tests take.

#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "ui/BrenvikWobbletonAudioProcessorEditor.h"
#include "ui/EditorSettings.h"
#include "ui/UiTestSupport.h"
#include "ui/about/InMemoryAboutWindow.h"
#include "ui/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace EditorTest
{
using Processor = BrenvikWobbletonAudioProcessor;
using Editor = BrenvikWobbletonAudioProcessorEditor;

// Parameter indexes of the processor.
enum Parameter
{
    onBypass = 0, linkOn, rateSensitivity, rateRise, rateInvertOn, rateFreq, rateFreqSync, depthSensitivity,
    depthRise, depthInvertOn, depthAmount, level, stereo, syncOn
};

inline float valueOf (Processor& processor, int index) { return processor.getParameters()[index]->getValue(); }

//==============================================================================
// A window opened by the host: the processor makes the editor, which sits at the top-left corner
// of a 1060 x 1300 desktop window. Closing deletes it as a host does.
class OpenWindow
{
public:
    explicit OpenWindow (Processor& processor) : processor_ (processor)
    {
        editor_ = dynamic_cast<Editor*> (processor.createEditorIfNeeded());
        if (editor_ != nullptr)
            desktop_.addAndMakeVisible (*editor_);
    }

    ~OpenWindow() { close(); }

    void close()
    {
        if (editor_ == nullptr)
            return;

        desktop_.moveMouseAway();
        desktop_.removeChildComponent (editor_);
        processor_.editorBeingDeleted (editor_);
        delete editor_;
        editor_ = nullptr;
    }

    bool isOpen() const { return editor_ != nullptr; }
    Editor& editor() { return *editor_; }
    Editor* operator->() { return editor_; }

    // A point of a component, in the desktop window's coordinates (through every scaling).
    juce::Point<float> pointOf (juce::Component& component, juce::Point<float> local)
    {
        return desktop_.getLocalPoint (&component, local);
    }

    juce::Point<float> centreOf (juce::Component& component)
    {
        return pointOf (component, component.getLocalBounds().toFloat().getCentre());
    }

    void click (juce::Point<float> at)
    {
        desktop_.moveMouseTo (at, true);
        desktop_.moveMouseTo (at, false);
    }

    void click (juce::Component& component) { click (centreOf (component)); }

    void doubleClick (juce::Component& component)
    {
        click (component);
        click (component);
    }

    // Presses at one point, moves to the other with the button held, and releases there.
    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        desktop_.moveMouseTo (from, true);
        desktop_.moveMouseTo ((from + to) * 0.5f, true);
        desktop_.moveMouseTo (to, true);
        desktop_.moveMouseTo (to, false);
    }

    UiTest::DesktopHost& desktop() { return desktop_; }

private:
    Processor& processor_;
    UiTest::DesktopHost desktop_ { { 0, 0, 1060, 1300 } };
    Editor* editor_ = nullptr;
};

//==============================================================================
// The processor, the host's view of it, the preset folder and the settings file of the test run.
class EditorFixture : public PresetTest::PresetFolderTest
{
protected:
    void SetUp() override
    {
        PresetTest::PresetFolderTest::SetUp();
        if (! IsSkipped())
            settingsFile().deleteFile();
    }

    void TearDown() override
    {
        if (! IsSkipped())
            settingsFile().deleteFile();
        PresetTest::PresetFolderTest::TearDown();
    }

    static Tavlen::Brenvik::EditorSettings settings()
    {
        return Tavlen::Brenvik::EditorSettings (Tavlen::Brenvik::EditorSettings::Folders::system());
    }

    static juce::File settingsFile() { return settings().getSettingsFile(); }

    static void storeDefaultSize (int width, int height, bool copied = false)
    {
        settings().save (width, height, copied);
    }

    // Indexes of the parameters the host was told about, in order.
    std::vector<int> parametersTheHostHeard() const
    {
        std::vector<int> indexes;
        for (const auto& change : host.parameterChanges)
            indexes.push_back (change.first);
        return indexes;
    }
};
} // namespace EditorTest
