#pragma once

// Fixtures for the preset selector and the preset menu: a stand-in editor holding both, a record
// of everything they would show or open outside the window, a spy on what the host hears, and a
// preset tree on disk in the product preset folder (under the test run's own home folder).

#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "common/TavlenProduct.h"
#include "ui/EditorSettings.h"
#include "ui/presets/PresetList.h"
#include "ui/presets/PresetMenu.h"
#include "helpers/PresetFolderLock.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace PresetTest
{
class Editor;
using Processor = BrenvikWobbletonAudioProcessor;
using PresetList = Tavlen::List::Preset<Processor, Editor>;
using PresetMenu = Tavlen::Brenvik::Menu::Preset<Processor, Editor>;

//==============================================================================
// Everything the components would have shown or opened outside the window, with the callbacks
// through which a test answers in the user's place.
struct Outside
{
    struct Box
    {
        juce::MessageBoxOptions options;
        Tavlen::MessageBoxCallback callback;
    };

    struct SaveDialog
    {
        Tavlen::Presets::SaveDialogRequest request;
        Tavlen::Presets::SaveDialogCallback callback;
    };

    std::vector<Box> boxes;
    std::vector<juce::File> opened;
    std::vector<juce::URL> browsed;
    std::vector<SaveDialog> saveDialogs;

    Tavlen::Presets::SystemActions actions()
    {
        Tavlen::Presets::SystemActions actions;
        actions.showMessageBox = [this] (const juce::MessageBoxOptions& options, Tavlen::MessageBoxCallback callback)
        { boxes.push_back ({ options, std::move (callback) }); };
        actions.openWithDefaultApplication = [this] (const juce::File& file) { opened.push_back (file); };
        actions.openInBrowser = [this] (const juce::URL& url) { browsed.push_back (url); };
        actions.launchSaveDialog = [this] (const Tavlen::Presets::SaveDialogRequest& request,
                                           Tavlen::Presets::SaveDialogCallback callback)
        { saveDialogs.push_back ({ request, std::move (callback) }); };
        return actions;
    }

    bool nothingHappened() const { return boxes.empty() && opened.empty() && browsed.empty() && saveDialogs.empty(); }
};

//==============================================================================
// Stands in for the plug-in editor: the members the preset components reach (window size,
// default size, settings file, the top bar's preset selector), and the editor timer's two
// branches that drive the selector.
class Editor : public juce::Component
{
public:
    struct TopBar
    {
        std::unique_ptr<PresetList> presetList_;
    };

    Editor (Processor& processor, Outside& outside, juce::File documentsFolder)
        : processor_ (processor), documents_ (std::move (documentsFolder))
    {
        topBar_ = std::make_unique<TopBar>();
        topBar_->presetList_ = std::make_unique<PresetList> (processor, this);
        topBar_->presetList_->setSystemActions (outside.actions());
        presetMenu_ = std::make_unique<PresetMenu> (processor, this, 530, 650);
        presetMenu_->setSystemActions (outside.actions());

        addAndMakeVisible (*presetMenu_);
        addAndMakeVisible (*topBar_->presetList_);
        setSize (530, 650);
    }

    void resized() override
    {
        presetMenu_->setBounds (104, 4, 22, 22);
        topBar_->presetList_->setBounds (130, 0, 277, 30);
    }

    void saveEditorSettings()
    {
        ++settingsSaves;
        settings().save (defaultWidth_, defaultHeight_, v100Copied_);
    }

    Tavlen::Brenvik::EditorSettings settings() const { return Tavlen::Brenvik::EditorSettings ({ documents_, {} }); }

    // What the editor's timer does with the selector when the processor flags a change.
    void timerTick()
    {
        if (processor_.programChanged_.exchange (false))
        {
            const auto& program = processor_.programs_[processor_.currentProgram_];
            topBar_->presetList_->selectPresetByName (program.presetPath[program.activeChannel]);
        }

        if (processor_.presetStateChanged_.exchange (false))
            topBar_->presetList_->refreshModifiedMarker();
    }

    PresetList& list() { return *topBar_->presetList_; }
    PresetMenu& menu() { return *presetMenu_; }

    int defaultWidth_ = 530;
    int defaultHeight_ = 650;
    bool v100Copied_ = false;
    std::unique_ptr<TopBar> topBar_;
    std::unique_ptr<PresetMenu> presetMenu_;
    int settingsSaves = 0;

private:
    Processor& processor_;
    juce::File documents_;
};

//==============================================================================
// What the host hears from the processor.
struct HostSpy : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        parameterChanges.push_back ({ index, value });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        displayUpdates.push_back (details);
    }

    std::vector<std::pair<int, float>> parameterChanges;
    std::vector<ChangeDetails> displayUpdates;
};

//==============================================================================
// Delivers every message posted so far and the messages those post in turn (a click posts the
// combo's change): each round ends when a marker posted at its start arrives after the messages
// before it. Bounded, so a broken loop fails instead of hanging.
inline void deliverPendingMessages (int rounds = 3)
{
    for (int round = 0; round < rounds; ++round)
    {
        auto markerArrived = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([markerArrived] { *markerArrived = true; });

        for (int attempt = 0; attempt < 500 && ! *markerArrived; ++attempt)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
}

// The level parameter's normalised value.
inline float levelOf (const Processor& processor)
{
    return static_cast<const juce::AudioProcessorParameter&> (*processor.level_).getValue();
}

// A preset document of this product whose level (a continuous parameter) has the given value.
inline juce::XmlElement presetWithLevel (float level)
{
    Processor scratch;
    scratch.level_->setValueNotifyingHost (level);
    return scratch.buildStateXml (true);
}

inline void writeDocument (const juce::File& file, const juce::XmlElement& document)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (document.writeTo (file)) << file.getFullPathName();
}

inline void writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text)) << file.getFullPathName();
}

inline juce::StringArray itemTexts (const juce::ComboBox& combo)
{
    juce::StringArray texts;
    for (int i = 0; i < combo.getNumItems(); ++i)
        texts.add (combo.getItemText (i));
    return texts;
}

//==============================================================================
// The product preset folder, emptied before and after each test. The folder hangs off the home
// folder of the test run; a run on the real home folder is refused. Test processes running side
// by side (ctest -j) take turns with the folder.
class PresetFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* account = getpwuid (getuid());
        const juce::File realHome (account != nullptr ? juce::String (account->pw_dir) : juce::String ("/root"));
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

        if (home == realHome || ! folder.isAChildOf (home))
            GTEST_SKIP() << "run with HOME set to a folder of the test build, not " << home.getFullPathName();

        ASSERT_TRUE (folderLock.enter()) << "the preset folder stayed in use by another test process";
        folder.deleteRecursively();
        processor.addListener (&host);
    }

    void TearDown() override
    {
        processor.removeListener (&host);
        if (! IsSkipped())
        {
            folder.deleteRecursively();
            folderLock.exit();
        }
    }

    juce::File preset (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

    juce::String& activePresetPath()
    {
        auto& program = processor.programs_[processor.currentProgram_];
        return program.presetPath[program.activeChannel];
    }

    const juce::File folder = Tavlen::Product::productPresetFolder (false);
    PresetFolderLock folderLock;
    Processor processor;
    HostSpy host;
};
} // namespace PresetTest
