// The preset menu on a real processor: its items, the window sizes and the default size, what it
// opens, and saving presets (with the rule that only preset files are ever written).
#include "tests/ui/presets/PresetTestSupport.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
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

// Every file under the folder, hidden ones included, with its contents: what a failed save
// must leave exactly as it was.
std::map<juce::String, juce::String> filesUnder (const juce::File& folder)
{
    std::map<juce::String, juce::String> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        files[file.getRelativePathFrom (folder)] = file.loadFileAsString();
    return files;
}

// A small tmpfs over a folder, seen by this thread alone (it moves into a mount namespace of its
// own), so that a test can fill a disk or make a folder read-only. Needs the right to mount
// (root); otherwise refusal says why and nothing is mounted.
class ScratchMount
{
public:
    explicit ScratchMount (const juce::File& folder) : path_ (folder.getFullPathName().toStdString())
    {
        if (::unshare (CLONE_NEWNS) != 0)
            refusal = "unshare: " + juce::String (std::strerror (errno));
        else if (::mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            refusal = "making mounts private: " + juce::String (std::strerror (errno));
        else if (::mount ("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") != 0)
            refusal = "mount: " + juce::String (std::strerror (errno));
        else
            mounted_ = true;
    }

    ~ScratchMount()
    {
        if (mounted_)
            ::umount2 (path_.c_str(), MNT_DETACH);
    }

    bool isMounted() const { return mounted_; }

    bool makeReadOnly() { return ::mount ("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0; }

    // Writes a hidden file until the disk is full.
    void fill()
    {
        const auto filler = path_ + "/.filler";
        const auto descriptor = ::open (filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block (4096, 'x');
        while (descriptor >= 0 && ::write (descriptor, block.data(), block.size()) > 0)
        {
        }
        if (descriptor >= 0)
            ::close (descriptor);
    }

    juce::String refusal;

private:
    std::string path_;
    bool mounted_ = false;
};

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

    // Bass, the first preset listed, is loaded and then edited, so the selector shows "Bass*".
    void useEditedBass()
    {
        writeDocument (preset ("Bass.twbnp"), presetWithLevel (0.5f));
        list().refresh();
        list().loadPresetAt (0);
        processor.level_->setValueNotifyingHost (0.9f);
        editor->timerTick();
        ASSERT_EQ (list().comboBox_->getText(), "Bass*");
    }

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
    writeText (target, "the user's own");

    menu().handleMenuResult (1);

    // The file exists, so the user is asked; nothing is written before the answer.
    ASSERT_EQ (outside.boxes.size(), 1u);
    const auto& box = outside.boxes.front();
    EXPECT_EQ (box.options.getTitle(), "Old Timer is already exist.");
    EXPECT_EQ (box.options.getButtonText (0), "YES");
    EXPECT_EQ (box.options.getAssociatedComponent(), &menu());
    EXPECT_EQ (target.loadFileAsString(), "the user's own");

    processor.presetStateChanged_ = false;
    box.callback (0);

    EXPECT_EQ (target.loadFileAsString(), currentPresetDocument());
    EXPECT_EQ (activePresetPath(), "Old Timer.twbnp");
    EXPECT_TRUE (processor.presetStateChanged_);
    EXPECT_EQ (list().comboBox_->getText(), "Old Timer"); // listed afresh and selected
    editor->timerTick();
    EXPECT_EQ (list().comboBox_->getText(), "Old Timer"); // the file now equals the set
}

// "Save Preset" for a preset that has no file yet (also on a fresh install, with no preset folder)
// writes it at once, making the folders it needs; the selector then shows it.
TEST_F (PresetMenuTest, SavePresetWritesAMissingFileWithoutAskingAndMakesItsFolder)
{
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        juce::String presetPath;
        juce::File written;
        juce::String shown;
    };

    const Case cases[] = {
        { "a fresh install: no preset folder yet", [] {}, "Old Timer.twbnp", preset ("Old Timer.twbnp"), "Old Timer" },
        { "the preset folder holds other presets", [this] { writeDocument (preset ("Bass.twbnp"), presetWithLevel (0.5f)); },
          "Old Timer.twbnp", preset ("Old Timer.twbnp"), "Old Timer" },
        { "a full path into sub-folders that do not exist", [] {}, preset ("new/deeper/Lead.twbnp").getFullPathName(),
          preset ("new/deeper/Lead.twbnp"), "Lead" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        c.prepare();
        activePresetPath() = c.presetPath;
        list().refresh();
        outside.boxes.clear();
        processor.presetStateChanged_ = false;

        menu().handleMenuResult (1);

        EXPECT_TRUE (outside.boxes.empty()) << "asked about a file that does not exist";
        EXPECT_EQ (c.written.loadFileAsString(), currentPresetDocument());
        EXPECT_EQ (activePresetPath(), c.presetPath);
        EXPECT_TRUE (processor.presetStateChanged_);
        editor->timerTick();
        EXPECT_EQ (list().comboBox_->getText(), c.shown);
        for (const auto& [path, contents] : filesUnder (c.written.getParentDirectory()))
            EXPECT_FALSE (path.startsWith (".")) << "left behind: " << path;
    }
}

// A save that fails says which file and why, and changes nothing: the preset in use, the
// selector and its marker, and every file stay as they were, and nothing is left behind, so the
// user can save again elsewhere.
TEST_F (PresetMenuTest, AFailedSaveNamesTheFileAndTheReasonAndChangesNothing)
{
    writeText (preset ("notes.txt"), "a file, not a folder");
    ASSERT_NO_FATAL_FAILURE (useEditedBass());
    const auto bassPath = preset ("Bass.twbnp").getFullPathName();
    ASSERT_EQ (activePresetPath(), bassPath);

    const auto tooLong = juce::String::repeatedString ("x", 300);

    struct Case
    {
        const char* what;
        juce::File chosen;
        juce::String fileName;
        juce::String reason;
    };

    const Case cases[] = {
        { "a name longer than the file system allows", preset (tooLong), tooLong + ".twbnp", "file name too long" },
        { "a folder that is a file", preset ("notes.txt/Lead"), "Lead.twbnp", "not a directory" },
        { "a folder that cannot be made", preset ("notes.txt/Mine/Lead"), "Lead.twbnp", "cannot be made: not a directory" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = filesUnder (folder);
        outside.boxes.clear();
        outside.saveDialogs.clear();
        processor.presetStateChanged_ = false;

        menu().handleMenuResult (2);
        ASSERT_EQ (outside.saveDialogs.size(), 1u);
        outside.saveDialogs.front().callback (c.chosen);

        ASSERT_EQ (outside.boxes.size(), 1u) << "the failure was not reported";
        const auto& box = outside.boxes.front();
        EXPECT_EQ (box.options.getTitle(), c.fileName);
        EXPECT_TRUE (box.options.getMessage().contains (c.reason)) << box.options.getMessage();
        EXPECT_EQ (box.options.getAssociatedComponent(), &menu());

        EXPECT_EQ (activePresetPath(), bassPath);
        EXPECT_FALSE (processor.presetStateChanged_);
        EXPECT_EQ (list().comboBox_->getText(), "Bass*");
        editor->timerTick();
        EXPECT_EQ (list().comboBox_->getText(), "Bass*");
        EXPECT_EQ (filesUnder (folder), before);
        EXPECT_FALSE (preset ("notes.txt/Mine").exists());
    }
}

// Saving over the preset in use on a full disk or in a read-only folder: the old file stays
// whole, the failure names it and why, and no temporary file is left.
TEST_F (PresetMenuTest, AFailedSaveOverThePresetInUseKeepsItsFileWhole)
{
    struct Case
    {
        const char* what;
        bool fill, readOnly;
        juce::String reason;
    };

    const Case cases[] = {
        { "a full disk", true, false, "no space left on device" },
        { "a read-only folder", false, true, "read-only file system" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        ScratchMount disk (folder);
        if (! disk.isMounted())
            GTEST_SKIP() << "a small file system cannot be mounted here (" << disk.refusal
                         << "); run as root for the full-disk and read-only cases";

        ASSERT_NO_FATAL_FAILURE (useEditedBass());
        if (c.fill)
            disk.fill();
        if (c.readOnly)
            ASSERT_TRUE (disk.makeReadOnly()) << std::strerror (errno);
        const auto before = filesUnder (folder);
        outside.boxes.clear();
        processor.presetStateChanged_ = false;

        menu().handleMenuResult (1);
        ASSERT_EQ (outside.boxes.size(), 1u);
        EXPECT_EQ (outside.boxes.front().options.getTitle(), "Bass is already exist.");
        outside.boxes.front().callback (0);

        ASSERT_EQ (outside.boxes.size(), 2u) << "the failure was not reported";
        EXPECT_EQ (outside.boxes.back().options.getTitle(), "Bass.twbnp");
        EXPECT_TRUE (outside.boxes.back().options.getMessage().contains (c.reason)) << outside.boxes.back().options.getMessage();
        EXPECT_EQ (filesUnder (folder), before);
        EXPECT_EQ (activePresetPath(), preset ("Bass.twbnp").getFullPathName());
        EXPECT_FALSE (processor.presetStateChanged_);
        editor->timerTick();
        EXPECT_EQ (list().comboBox_->getText(), "Bass*");
    }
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
    writeText (preset ("Old Timer.twbnp"), "the user's own");
    menu().handleMenuResult (1);
    ASSERT_EQ (outside.boxes.size(), 1u);

    list().refresh();
    list().loadPresetAt (0); // Lead is loaded while the question is open
    processor.level_->setValueNotifyingHost (0.9f);
    outside.boxes.front().callback (0);

    EXPECT_EQ (preset ("Old Timer.twbnp").loadFileAsString(), "the user's own");
    EXPECT_EQ (preset ("Lead.twbnp").loadFileAsString(), currentPresetDocument());
}

TEST_F (PresetMenuTest, AnAnswerAfterTheWindowHasClosedWritesNothing)
{
    writeText (preset ("Old Timer.twbnp"), "the user's own");
    menu().handleMenuResult (1);
    ASSERT_EQ (outside.boxes.size(), 1u);

    editor.reset();
    outside.boxes.front().callback (0);

    EXPECT_EQ (preset ("Old Timer.twbnp").loadFileAsString(), "the user's own");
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
    writeText (preset ("Old Timer.twbnp"), "the user's own");
    loadHostStateNaming (processor, "Old Timer.twbnp");
    menu().handleMenuResult (1);
    ASSERT_EQ (outside.boxes.size(), 1u);
    loadHostStateNaming (processor, victim.getFullPathName());
    outside.boxes.front().callback (0);

    EXPECT_EQ (victim.loadFileAsString(), "keep me");
    EXPECT_FALSE (preset ("notes").exists());
    EXPECT_EQ (preset ("Old Timer.twbnp").loadFileAsString(), "the user's own");
    EXPECT_EQ (activePresetPath(), victim.getFullPathName());
}

// A preset path that leads outside the preset folder (a loaded state may carry any) is never
// written to, nor are folders made for it: "Save Preset" asks for a name, as "Save Preset As..."
// does, and writes where the user then chooses.
TEST_F (PresetMenuTest, APresetPathOutsideThePresetFolderIsNeverWrittenAndANameIsAskedFor)
{
    TemporaryFolder elsewhere;
    const auto existing = elsewhere.folder.getChildFile ("Shared Lead.twbnp");
    writeText (existing, "shared by another program");

    struct Case
    {
        const char* what;
        juce::String presetPath;
        juce::File target;
    };
    const Case cases[] = {
        { "an existing file elsewhere", existing.getFullPathName(), existing },
        { "a full path into folders that do not exist", elsewhere.folder.getChildFile ("new/deeper/Lead.twbnp").getFullPathName(),
          elsewhere.folder.getChildFile ("new/deeper/Lead.twbnp") },
        { "a relative path climbing out of the folder", "../../x/Climbed.twbnp", folder.getChildFile ("../../x/Climbed.twbnp") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        loadHostStateNaming (processor, c.presetPath);
        processor.level_->setValueNotifyingHost (0.3f);
        outside.boxes.clear();
        outside.saveDialogs.clear();
        const auto before = c.target.existsAsFile() ? c.target.loadFileAsString() : juce::String();
        const auto folderExisted = c.target.getParentDirectory().isDirectory();

        menu().handleMenuResult (1);

        EXPECT_TRUE (outside.boxes.empty()) << "no overwrite question";
        ASSERT_EQ (outside.saveDialogs.size(), 1u);
        EXPECT_EQ (c.target.existsAsFile() ? c.target.loadFileAsString() : juce::String(), before);
        EXPECT_EQ (c.target.getParentDirectory().isDirectory(), folderExisted);
        EXPECT_EQ (activePresetPath(), c.presetPath);

        // The name the user gives is written, even outside the folder.
        const auto chosen = elsewhere.folder.getChildFile ("Chosen.twbnp");
        outside.saveDialogs.front().callback (chosen);
        EXPECT_EQ (chosen.loadFileAsString(), currentPresetDocument());
        EXPECT_EQ (activePresetPath(), chosen.getFullPathName());
        chosen.deleteFile();
    }
}
