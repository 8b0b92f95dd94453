// The preset menu on a real processor: its items, the window sizes and the default size, what it
// opens, and saving presets (with the rule that only preset files are ever written).
#include "tests/ui/presets/PresetTestSupport.h"

#include <optional>

using namespace PresetTest;

namespace
{
// The menu as text: items as "name#id", sub-menus as "[name]{...}", separators as "-", disabled
// or ticked entries marked.
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        const juce::String marks = juce::String (item.isEnabled ? "" : "!") + (item.isTicked ? "(ticked)" : "");

        if (item.isSeparator)
            entries.add ("-");
        else if (item.subMenu != nullptr)
            entries.add (marks + "[" + item.text + "]{" + describe (*item.subMenu) + "}");
        else
            entries.add (marks + item.text + "#" + juce::String (item.itemID));
    }
    return entries.joinIntoString (" | ");
}

// A host state whose every preset path is the given one, as a host would hand it back.
void loadHostStateNaming (Processor& processor, const juce::String& presetPath)
{
    auto state = processor.buildStateXml (false);
    for (auto* properties : state.getChildWithTagNameIterator ("Properties"))
        for (auto* program : properties->getChildIterator())
            for (auto* channel : program->getChildIterator())
                channel->setAttribute ("presetPath", presetPath);

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (state, chunk);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wobbleton-menu-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File folder;
};
} // namespace

class PresetMenuTest : public PresetFolderTest
{
protected:
    void SetUp() override
    {
        PresetFolderTest::SetUp();
        if (IsSkipped())
            return;

        editor = std::make_unique<Editor> (processor, outside, documents.folder);
        processor.level_->setValueNotifyingHost (0.3f);
    }

    void TearDown() override
    {
        editor.reset();
        PresetFolderTest::TearDown();
    }

    PresetMenu& menu() { return editor->menu(); }
    PresetList& list() { return editor->list(); }

    juce::String currentPresetDocument() const { return processor.buildStateXml (true).toString(); }

    TemporaryFolder documents;
    Outside outside;
    std::unique_ptr<Editor> editor;
};

//==============================================================================
TEST_F (PresetMenuTest, MenuListsItsItemsInOrder)
{
    EXPECT_EQ (describe (menu().buildMenu()),
               "Save Preset#1 | Save Preset As...#2 | - | Go to Preset Folder...#3 | - | User Manual#9 | - | "
               "Visit Tavlen#10 | - | [User Interface Size]{Resize to Small#4 | Resize to Medium#5 | "
               "Resize to Large#6 | Resize to X-Large#7 | - | Set current as default#8}");
}

TEST_F (PresetMenuTest, ResizeItemsGiveTheFourWindowSizes)
{
    const struct
    {
        int itemId, width, height;
    } sizes[] = { { 6, 750, 919 }, { 4, 375, 460 }, { 7, 1060, 1300 }, { 5, 530, 650 } };

    for (const auto& size : sizes)
    {
        menu().handleMenuResult (size.itemId);
        EXPECT_EQ (editor->getWidth(), size.width) << "item " << size.itemId;
        EXPECT_EQ (editor->getHeight(), size.height) << "item " << size.itemId;
    }

    EXPECT_TRUE (outside.nothingHappened());
    EXPECT_EQ (editor->settingsSaves, 0);
}

TEST_F (PresetMenuTest, SetCurrentAsDefaultStoresTheWindowSizeInTheSettingsFile)
{
    editor->setSize (600, 736); // resized by the user at the corner
    menu().handleMenuResult (8);

    EXPECT_EQ (editor->defaultWidth_, 600);
    EXPECT_EQ (editor->defaultHeight_, 736);
    EXPECT_EQ (editor->settingsSaves, 1);

    int width = 0, height = 0;
    bool copied = true;
    editor->settings().load (width, height, copied);
    EXPECT_EQ (width, 600);
    EXPECT_EQ (height, 736);
}

TEST_F (PresetMenuTest, ItemsThatOpenSomethingOutsideTheWindow)
{
    menu().handleMenuResult (3);
    ASSERT_EQ (outside.opened.size(), 1u);
    EXPECT_EQ (outside.opened.back(), folder);
    EXPECT_FALSE (folder.exists()); // opened as it is, not created

    menu().handleMenuResult (10);
    ASSERT_EQ (outside.browsed.size(), 1u);
    EXPECT_EQ (outside.browsed.back().toString (false), Tavlen::Product::website);

    // The user manual lies under the common application data folder.
    EXPECT_EQ (menu().userManualFile_,
               Tavlen::Product::userManualsFolder.getChildFile ("BrenvikWobbleton Manual.pdf"));

    menu().userManualFile_ = documents.folder.getChildFile ("Missing Manual.pdf");
    menu().handleMenuResult (9);
    ASSERT_EQ (outside.boxes.size(), 1u);
    const auto expected = Tavlen::makeUserManualNotFoundOptions (nullptr);
    EXPECT_EQ (outside.boxes.back().options.getTitle(), expected.getTitle());
    EXPECT_EQ (outside.boxes.back().options.getMessage(), expected.getMessage());
    EXPECT_EQ (outside.boxes.back().options.getAssociatedComponent(), &menu()); // opens over the window
    EXPECT_EQ (outside.opened.size(), 1u);

    menu().userManualFile_ = documents.folder.getChildFile ("BrenvikWobbleton Manual.pdf");
    ASSERT_TRUE (menu().userManualFile_.replaceWithText ("%PDF"));
    menu().handleMenuResult (9);
    ASSERT_EQ (outside.opened.size(), 2u);
    EXPECT_EQ (outside.opened.back(), menu().userManualFile_);
    EXPECT_EQ (outside.boxes.size(), 1u);
}

TEST_F (PresetMenuTest, DismissedMenuAndUnknownIdsDoNothing)
{
    for (int id : { 0, 11, 12, 13, -1 })
        menu().handleMenuResult (id);

    EXPECT_TRUE (outside.nothingHappened());
    EXPECT_EQ (editor->getWidth(), 530);
    EXPECT_EQ (editor->settingsSaves, 0);
}

//==============================================================================
TEST_F (PresetMenuTest, SavePresetAsksWithThePresetNameAndWritesOnYes)
{
    writeDocument (preset ("Bass.twbnp"), presetWithLevel (0.5f));
    ASSERT_EQ (activePresetPath(), "Old Timer.twbnp");
    const auto target = preset ("Old Timer.twbnp");

    menu().handleMenuResult (1);

    // Asked whether or not the file exists; nothing is written before the answer.
    ASSERT_EQ (outside.boxes.size(), 1u);
    const auto& box = outside.boxes.front();
    EXPECT_EQ (box.options.getTitle(), "Old Timer is already exist.");
    EXPECT_EQ (box.options.getButtonText (0), "YES");
    EXPECT_EQ (box.options.getAssociatedComponent(), &menu());
    EXPECT_FALSE (target.exists());

    processor.presetStateChanged_ = false;
    box.callback (0);

    EXPECT_EQ (target.loadFileAsString(), currentPresetDocument());
    EXPECT_EQ (activePresetPath(), "Old Timer.twbnp");
    EXPECT_TRUE (processor.presetStateChanged_);
    EXPECT_EQ (list().comboBox_->getText(), "Old Timer"); // listed afresh and selected
    editor->timerTick();
    EXPECT_EQ (list().comboBox_->getText(), "Old Timer"); // the file now equals the set
}

TEST_F (PresetMenuTest, SavePresetAnsweredNoLeavesTheFileAlone)
{
    const auto target = preset ("Old Timer.twbnp");
    writeText (target, "the user's own");

    menu().handleMenuResult (1);
    ASSERT_EQ (outside.boxes.size(), 1u);
    outside.boxes.front().callback (1);

    EXPECT_EQ (target.loadFileAsString(), "the user's own");
}

TEST_F (PresetMenuTest, SavePresetWritesThePresetInUseAtTheTimeOfTheAnswer)
{
    writeDocument (preset ("Lead.twbnp"), presetWithLevel (0.5f));
    menu().handleMenuResult (1);
    ASSERT_EQ (outside.boxes.size(), 1u);

    list().refresh();
    list().loadPresetAt (0); // Lead is loaded while the question is open
    processor.level_->setValueNotifyingHost (0.9f);
    outside.boxes.front().callback (0);

    EXPECT_FALSE (preset ("Old Timer.twbnp").exists());
    EXPECT_EQ (preset ("Lead.twbnp").loadFileAsString(), currentPresetDocument());
}

TEST_F (PresetMenuTest, AnAnswerAfterTheWindowHasClosedWritesNothing)
{
    menu().handleMenuResult (1);
    ASSERT_EQ (outside.boxes.size(), 1u);

    editor.reset();
    outside.boxes.front().callback (0);

    EXPECT_FALSE (preset ("Old Timer.twbnp").exists());
}

TEST_F (PresetMenuTest, SaveAsOpensTheDialogInThePresetFolderAndCreatesItFirst)
{
    ASSERT_FALSE (folder.exists());
    menu().handleMenuResult (2);

    EXPECT_TRUE (folder.isDirectory());
    ASSERT_EQ (outside.saveDialogs.size(), 1u);
    const auto& request = outside.saveDialogs.front().request;
    EXPECT_EQ (request.title, "Save");
    EXPECT_EQ (request.initialLocation, folder);
    EXPECT_EQ (request.filePatterns, "*.twbnp");
    EXPECT_TRUE (outside.boxes.empty());
}

TEST_F (PresetMenuTest, SaveAsWritesTheChosenFileAndMakesItThePresetInUse)
{
    TemporaryFolder elsewhere;
    writeDocument (preset ("Init.twbnp"), presetWithLevel (0.5f));

    struct Case
    {
        const char* what;
        juce::File chosen;
        juce::File written;
        juce::String shown;
    };

    const Case cases[] = {
        { "a new file in the preset folder", preset ("Mine/New Lead.twbnp"), preset ("Mine/New Lead.twbnp"), "New Lead" },
        { "a file outside the preset folder is written but not listed", elsewhere.folder.getChildFile ("Away.twbnp"),
          elsewhere.folder.getChildFile ("Away.twbnp"), "Init*" },
        { "a name typed without the extension gets it", preset ("Typed"), preset ("Typed.twbnp"), "Typed" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.chosen.getParentDirectory().createDirectory();
        outside.saveDialogs.clear();
        menu().handleMenuResult (2);
        ASSERT_EQ (outside.saveDialogs.size(), 1u);

        outside.saveDialogs.front().callback (c.chosen);

        EXPECT_EQ (c.written.loadFileAsString(), currentPresetDocument());
        EXPECT_EQ (activePresetPath(), c.written.getFullPathName());
        editor->timerTick();
        EXPECT_EQ (list().comboBox_->getText(), c.shown);
    }

    EXPECT_FALSE (preset ("Typed").exists());
}

// The dialog lists the folder's presets: the framework's own dialog (Linux without zenity or
// kdialog) shows what a browser made with the request's flags and patterns shows.
TEST_F (PresetMenuTest, SaveAsDialogListsThePresetsOfTheFolder)
{
    for (const auto* name : { "Bass.twbnp", "Lead.twbnp", "Zither.twbnp" })
        writeDocument (preset (name), presetWithLevel (0.5f));
    writeText (preset ("notes.txt"), "not a preset");

    menu().handleMenuResult (2);
    ASSERT_EQ (outside.saveDialogs.size(), 1u);
    const auto request = outside.saveDialogs.front().request;
    EXPECT_NE (request.flags & juce::FileBrowserComponent::saveMode, 0);
    EXPECT_EQ (request.flags & juce::FileBrowserComponent::warnAboutOverwriting, 0); // the menu asks itself

    // As juce::FileChooser builds its dialog from these.
    const auto selectsFiles = (request.flags & juce::FileBrowserComponent::canSelectFiles) != 0;
    const auto selectsFolders = (request.flags & juce::FileBrowserComponent::canSelectDirectories) != 0;
    juce::WildcardFileFilter filter (selectsFiles ? request.filePatterns : juce::String(),
                                     selectsFolders ? "*" : juce::String(), {});
    juce::FileBrowserComponent browser (request.flags, request.initialLocation, &filter, nullptr);
    browser.setSize (600, 400);

    juce::ListBox* list = nullptr;
    for (auto* child : browser.getChildren())
        if ((list = dynamic_cast<juce::ListBox*> (child)) != nullptr)
            break;
    ASSERT_NE (list, nullptr);

    // The folder is read on the browser's own thread; bounded wait.
    for (int attempt = 0; attempt < 200 && list->getModel()->getNumRows() < 3; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (list->getModel()->getNumRows(), 3) << "the three presets, not the text file";
    EXPECT_TRUE (browser.isFileSuitable (preset ("Lead.twbnp")));
    EXPECT_FALSE (browser.isFileSuitable (preset ("notes.txt")));
}

// A name that exists once the extension is added is only overwritten after "YES"; the question
// names the preset and belongs to the menu.
TEST_F (PresetMenuTest, SaveAsAsksBeforeOverwritingAnExistingPreset)
{
    struct Case
    {
        const char* what;
        const char* chosenName;
        std::optional<int> answer; // none: no question is expected
        bool overwritten;
    };

    const Case cases[] = {
        { "typed without extension, answered NO", "Lead", 1, false },
        { "typed without extension, answered YES", "Lead", 0, true },
        { "chosen with extension, answered NO", "Lead.twbnp", 1, false },
        { "chosen with extension, answered YES", "Lead.twbnp", 0, true },
        { "a new name is written without a question", "Fresh", std::nullopt, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto target = preset (juce::String (c.chosenName).upToFirstOccurrenceOf (".", false, false) + ".twbnp");
        target.deleteFile();
        activePresetPath() = "Old Timer.twbnp";
        if (c.answer.has_value())
            writeText (target, "the user's own");

        outside.saveDialogs.clear();
        outside.boxes.clear();
        menu().handleMenuResult (2);
        ASSERT_EQ (outside.saveDialogs.size(), 1u);
        outside.saveDialogs.front().callback (preset (c.chosenName));

        if (c.answer.has_value())
        {
            ASSERT_EQ (outside.boxes.size(), 1u);
            const auto& box = outside.boxes.front();
            EXPECT_EQ (box.options.getTitle(), "Lead is already exist.");
            EXPECT_EQ (box.options.getButtonText (0), "YES");
            EXPECT_EQ (box.options.getButtonText (1), "NO");
            EXPECT_EQ (box.options.getAssociatedComponent(), &menu());
            EXPECT_EQ (target.loadFileAsString(), "the user's own") << "nothing is written before the answer";
            box.callback (*c.answer);
        }
        else
        {
            EXPECT_TRUE (outside.boxes.empty());
        }

        EXPECT_EQ (target.loadFileAsString(), c.overwritten ? currentPresetDocument() : "the user's own");
        EXPECT_EQ (activePresetPath() == target.getFullPathName(), c.overwritten);
    }

    // An answer that comes after the window has closed writes nothing.
    const auto target = preset ("Lead.twbnp");
    writeText (target, "the user's own");
    outside.saveDialogs.clear();
    outside.boxes.clear();
    menu().handleMenuResult (2);
    outside.saveDialogs.front().callback (preset ("Lead"));
    ASSERT_EQ (outside.boxes.size(), 1u);
    editor.reset();
    outside.boxes.front().callback (0);
    EXPECT_EQ (target.loadFileAsString(), "the user's own");
}

TEST_F (PresetMenuTest, CancelledSaveDialogChangesNothing)
{
    menu().handleMenuResult (2);
    ASSERT_EQ (outside.saveDialogs.size(), 1u);
    processor.presetStateChanged_ = false;

    outside.saveDialogs.front().callback (juce::File());

    EXPECT_EQ (activePresetPath(), "Old Timer.twbnp");
    EXPECT_FALSE (processor.presetStateChanged_);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);
}

//==============================================================================
// A preset path in a host state comes from outside: Save Preset never overwrites a file that is
// not a preset file, however the path reached the processor; it asks for a file instead.
TEST_F (PresetMenuTest, SavePresetNeverOverwritesAFileThatIsNotAPreset)
{
    TemporaryFolder elsewhere;
    const auto victim = elsewhere.folder.getChildFile ("notes.txt");
    writeText (victim, "keep me");

    for (const auto& path : { victim.getFullPathName(), juce::String ("notes"), juce::String() })
    {
        SCOPED_TRACE ("preset path \"" + path + "\"");
        loadHostStateNaming (processor, path);
        outside.saveDialogs.clear();
        outside.boxes.clear();

        menu().handleMenuResult (1);

        EXPECT_TRUE (outside.boxes.empty()); // no overwrite question
        EXPECT_EQ (outside.saveDialogs.size(), 1u);
        EXPECT_EQ (activePresetPath(), path);
    }

    // Neither does a direct save to such a path, nor an answer that meets such a path.
    menu().savePresetTo (victim.getFullPathName());
    loadHostStateNaming (processor, "Old Timer.twbnp");
    menu().handleMenuResult (1);
    ASSERT_EQ (outside.boxes.size(), 1u);
    loadHostStateNaming (processor, victim.getFullPathName());
    outside.boxes.front().callback (0);

    EXPECT_EQ (victim.loadFileAsString(), "keep me");
    EXPECT_FALSE (preset ("notes").exists());
    EXPECT_FALSE (preset ("Old Timer.twbnp").exists());
    EXPECT_EQ (activePresetPath(), victim.getFullPathName());
}

TEST_F (PresetMenuTest, AForeignPathToAPresetFileIsSavedAfterTheQuestion)
{
    TemporaryFolder elsewhere;
    const auto foreign = elsewhere.folder.getChildFile ("Shared Lead.twbnp");
    loadHostStateNaming (processor, foreign.getFullPathName());
    processor.level_->setValueNotifyingHost (0.3f);

    menu().handleMenuResult (1);
    ASSERT_EQ (outside.boxes.size(), 1u);
    EXPECT_EQ (outside.boxes.front().options.getTitle(), "Shared Lead is already exist.");
    outside.boxes.front().callback (0);

    EXPECT_EQ (foreign.loadFileAsString(), currentPresetDocument());
}
