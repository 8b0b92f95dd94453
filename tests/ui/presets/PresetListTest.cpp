// The preset selector on a real processor and a preset tree on disk: what it lists and in which
// order, what it selects, loading, the modified marker and the arrows.
#include "tests/ui/presets/PresetTestSupport.h"
#include "ui/UiTestSupport.h"

#include <cstring>

using namespace PresetTest;

namespace
{
// The popup's menu as text: items as "name#id", sub-menus as "[name]{...}", disabled entries
// with a "!" before them, separators as "-".
juce::String describe (const juce::PopupMenu& menu)
{
    // Only this menu's own level is walked; each sub-menu is described by the recursive call, so
    // nesting shows as braces and not as one flat run of items.
    juce::StringArray entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // The "!" goes before both sub-menus and items; separators carry no enabled flag in the
        // text.
        const juce::String enabled = item.isEnabled ? "" : "!";

        // A separator is tested first because it has no text or id worth showing.
        if (item.isSeparator)
            entries.add ("-");
        else if (item.subMenu != nullptr)
            entries.add (enabled + "[" + item.text + "]{" + describe (*item.subMenu) + "}");
        else
            entries.add (enabled + item.text + "#" + juce::String (item.itemID) + (item.isTicked ? "(ticked)" : ""));
    }
    // An empty menu gives an empty string, so a folder with nothing to list appears as "{}".
    return entries.joinIntoString (" ");
}

// Paths relative to the preset folder keep expectations independent of where the test folder
// lives; the order of the files is kept as given.
juce::StringArray relativePaths (const juce::Array<juce::File>& files, const juce::File& folder)
{
    juce::StringArray paths;
    for (const auto& file : files)
        paths.add (file.getRelativePathFrom (folder));
    return paths;
}

// Builds a right-button press at the component's centre, with the combo as both event and original
// component and a click count of 1, so mouseDown can be called directly without a real pointer.
juce::MouseEvent rightButtonPressOn (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> centre (component.getWidth() / 2.0f, component.getHeight() / 2.0f);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre,
                             juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, 1, false);
}

// The user picks the item with that id in the combo's popup.
void chooseInPopup (juce::ComboBox& combo, int itemId)
{
    // ComboBox::setSelectedId notifies asynchronously by default, so the change handler that loads
    // the preset runs only once pending messages are delivered.
    combo.setSelectedId (itemId);
    deliverPendingMessages();
}

// Compares the four change flags one by one; both details must agree on each of them.
bool sameDetails (const juce::AudioProcessorListener::ChangeDetails& a, const juce::AudioProcessorListener::ChangeDetails& b)
{
    return a.latencyChanged == b.latencyChanged && a.parameterInfoChanged == b.parameterInfoChanged
           && a.programChanged == b.programChanged && a.nonParameterStateChanged == b.nonParameterStateChanged;
}
} // namespace

// Fixture adding a helper that writes presets at a chosen level and a short way to read the
// processor's level.
class PresetListTest : public PresetFolderTest
{
protected:
    // Level of the files written by default; the processor's own default level differs.
    static constexpr float fileLevel = 0.25f;

    // Every path gets the same document; passing levelOf (processor) makes the files match the
    // processor, so no modified marker appears.
    void writePresets (std::initializer_list<const char*> relativePaths, float level = fileLevel)
    {
        const auto document = presetWithLevel (level);
        for (auto* path : relativePaths)
            writeDocument (preset (path), document);
    }

    float level() const { return levelOf (processor); }
};

//==============================================================================
TEST_F (PresetListTest, ListsSubFoldersBeforeFilesAtEveryLevelInNaturalOrder)
{
    // Covers nested folders, numeric order ("Inner 9" before "Inner 10"), case-insensitive order
    // ("lead 2" before "Lead 10"), names starting with a dot, and a folder holding only a
    // sub-folder.
    writePresets ({ "Z/Deep.twbnp", "Z/Inner 10/X.twbnp", "Z/Inner 9/Y.twbnp", "A.twbnp", "Bass.twbnp", "Init.twbnp",
                    "lead 2.twbnp", "Lead 10.twbnp", ".hidden.twbnp", ".Hidden Folder/H.twbnp", "Nested/Only/N.twbnp" },
                  levelOf (processor));
    // "Empty" holds only a text file, so it becomes a disabled sub-menu; the top-level text file
    // is not listed at all.
    writeText (preset ("Empty/notes.txt"), "not a preset");
    writeText (preset ("notes.txt"), "not a preset");

    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();

    // A folder without presets is a disabled sub-menu; a folder of only sub-folders has no items
    // of its own; ids run depth-first over the whole tree.
    EXPECT_EQ (describe (*list.comboBox_->getRootMenu()),
               "![Empty]{} [Nested]{[Only]{N#1}} [Z]{[Inner 9]{Y#2} [Inner 10]{X#3} Deep#4} "
               "A#5 Bass#6 Init#7 lead 2#8 Lead 10#9");

    // presetFiles_ follows the same depth-first order as the ids, with hidden entries and text
    // files left out, so id k + 1 belongs to file k.
    EXPECT_EQ (relativePaths (list.presetFiles_, folder),
               juce::StringArray ({ "Nested/Only/N.twbnp", "Z/Inner 9/Y.twbnp", "Z/Inner 10/X.twbnp", "Z/Deep.twbnp",
                                    "A.twbnp", "Bass.twbnp", "Init.twbnp", "lead 2.twbnp", "Lead 10.twbnp" }));

    // The framework's item index k is the entry k of the file list.
    ASSERT_EQ (list.comboBox_->getNumItems(), list.presetFiles_.size());
    for (int k = 0; k < list.presetFiles_.size(); ++k)
    {
        // Ids start at 1 because a ComboBox id of 0 means nothing selected.
        EXPECT_EQ (list.comboBox_->getItemId (k), k + 1);
        // The shown text is the file name without its extension, so the same name in two folders
        // reads the same.
        EXPECT_EQ (list.comboBox_->getItemText (k), list.presetFiles_[k].getFileNameWithoutExtension());
    }
}

TEST_F (PresetListTest, FollowsLinksButEndsOnALinkCycle)
{
    // A sits at the top, Deep inside Z; both are written at fileLevel.
    writePresets ({ "A.twbnp", "Z/Deep.twbnp" });
    // A folder beside the preset folder, reached only through a link.
    const auto outsideFolder = folder.getSiblingFile ("Shared Presets");
    writeDocument (outsideFolder.getChildFile ("Shared.twbnp"), presetWithLevel (fileLevel));
    writeDocument (folder.getSiblingFile ("Loose.twbnp"), presetWithLevel (fileLevel));

    // Inner is created empty so that its only content is a link back to Z.
    ASSERT_TRUE (preset ("Z/Inner").createDirectory());
    // "Back to top" points at the preset folder itself and "Back to Z" at its own grandparent:
    // both close a cycle, so neither shows up in the expected menu.
    ASSERT_TRUE (folder.createSymbolicLink (preset ("Z/Back to top"), true));
    ASSERT_TRUE (preset ("Z").createSymbolicLink (preset ("Z/Inner/Back to Z"), true));
    // Links to a folder and to a file outside the preset folder are followed and listed like local
    // entries.
    ASSERT_TRUE (outsideFolder.createSymbolicLink (preset ("Linked"), true));
    ASSERT_TRUE (folder.getSiblingFile ("Loose.twbnp").createSymbolicLink (preset ("Loose link.twbnp"), true));

    Outside outside;
    Editor editor (processor, outside, {});

    // Inner holds only a cyclic link, so it ends up as a disabled empty sub-menu.
    EXPECT_EQ (describe (*editor.list().comboBox_->getRootMenu()),
               "[Linked]{Shared#1} [Z]{![Inner]{} Deep#2} A#3 Loose link#4");

    // The two siblings were written outside the preset folder, so they are removed here.
    outsideFolder.deleteRecursively();
    folder.getSiblingFile ("Loose.twbnp").deleteFile();
}

TEST_F (PresetListTest, MissingFolderGivesAnEmptyListWithOnlyThePreviousArrowEnabled)
{
    // Nothing is written, so the preset folder does not exist when the editor is built.
    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();

    EXPECT_EQ (list.comboBox_->getNumItems(), 0);
    EXPECT_EQ (list.comboBox_->getSelectedItemIndex(), -1);
    // With no entries and index -1 the previous arrow stays enabled and the next one does not, as
    // in the first case of the arrow table below.
    EXPECT_TRUE (list.arrowButtons_[0]->isEnabled());
    EXPECT_FALSE (list.arrowButtons_[1]->isEnabled());
}

TEST_F (PresetListTest, FactoryPresetPathSelectsTheTopLevelEntry)
{
    // The processor starts on the relative path "Old Timer.twbnp"; sub-folders list first, so
    // Classic/Old Timer is index 0, the top-level Old Timer index 1 and Zither index 2.
    writePresets ({ "Classic/Old Timer.twbnp", "Old Timer.twbnp", "Zither.twbnp" }, levelOf (processor));
    ASSERT_EQ (activePresetPath(), "Old Timer.twbnp");

    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();

    // A relative path matches only the top-level file, not the one of the same name inside
    // Classic.
    EXPECT_EQ (list.findPresetIndex ("Old Timer.twbnp"), 1);
    EXPECT_EQ (list.comboBox_->getSelectedItemIndex(), 1);
    EXPECT_EQ (list.comboBox_->getText(), "Old Timer");
    // Index 1 of 3 has an entry on each side, so both arrows are enabled.
    EXPECT_TRUE (list.arrowButtons_[0]->isEnabled());
    EXPECT_TRUE (list.arrowButtons_[1]->isEnabled());
}

TEST_F (PresetListTest, ChoosingAnEntryLoadsItIntoTheActiveSetAndTellsTheHost)
{
    // Sub/Lead is listed before Bass, so it has id 1.
    writePresets ({ "Bass.twbnp", "Sub/Lead.twbnp" });
    // Set 1 is made active so the load goes there and set 0 keeps its path.
    processor.programs_[0].activeChannel = 1;

    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();
    ASSERT_NE (level(), fileLevel);
    // Both flags are cleared so that only the choice below can set them.
    processor.parametersChanged_ = processor.presetStateChanged_ = false;

    chooseInPopup (*list.comboBox_, 1); // Sub/Lead

    EXPECT_FLOAT_EQ (level(), fileLevel);
    // Parameter 11 is the level, so the file's value lands in set 1's stored values as well as in
    // the live parameter.
    EXPECT_FLOAT_EQ (processor.programs_[0].values[1][11], fileLevel);
    EXPECT_EQ (processor.programs_[0].presetPath[1], preset ("Sub/Lead.twbnp").getFullPathName());
    // Set 0 still points at the factory path, because only the active set takes the load.
    EXPECT_EQ (processor.programs_[0].presetPath[0], "Old Timer.twbnp");
    EXPECT_TRUE (processor.parametersChanged_);
    EXPECT_TRUE (processor.presetStateChanged_);

    // The host must have been told of a change to parameter 11, carrying the file's level.
    const auto levelHeard = std::find_if (host.parameterChanges.begin(), host.parameterChanges.end(),
                                          [] (auto change) { return change.first == 11; });
    ASSERT_NE (levelHeard, host.parameterChanges.end());
    EXPECT_FLOAT_EQ (levelHeard->second, fileLevel);
    ASSERT_FALSE (host.displayUpdates.empty());
    // The first display update reports latency, parameter info and program as changed.
    EXPECT_TRUE (sameDetails (host.displayUpdates.front(), juce::AudioProcessorListener::ChangeDetails()
                                                               .withLatencyChanged (true)
                                                               .withParameterInfoChanged (true)
                                                               .withProgramChanged (true)));

    // The arrows follow the entry chosen: the first one disables the previous arrow.
    EXPECT_FALSE (list.arrowButtons_[0]->isEnabled());
    // Sub/Lead is index 0 of 2, so only the next arrow stays enabled.
    EXPECT_TRUE (list.arrowButtons_[1]->isEnabled());
    // A good file opens no message box and calls nothing outside the editor.
    EXPECT_TRUE (outside.nothingHappened());
}

TEST_F (PresetListTest, WhatALoadDoesWithEachKindOfFile)
{
    // One kind of candidate file and what a load of it must do.
    struct Case
    {
        const char* what;
        // Writes the candidate file at the path it is given.
        std::function<void (const juce::File&)> write;
        bool applied;
        // Set when the load must apply the file and still show the newer-version box.
        bool newerVersionWarning;
        const char* refusal; // what the box says of a file that was not loaded
    };

    // Starts from a good preset at fileLevel and lets the case edit its Properties element before
    // it is written.
    auto withProperties = [] (std::function<void (juce::XmlElement&)> edit)
    {
        return [edit] (const juce::File& file)
        {
            auto document = presetWithLevel (fileLevel);
            edit (*document.getChildByName ("Properties"));
            writeDocument (file, document);
        };
    };

    // The preset as another XML tool may have saved it: bytes before and after the text.
    auto rewritten = [] (const char* before, bool utf16, const char* after)
    {
        // Captures by value, because the returned writer runs after this lambda has returned.
        return [=] (const juce::File& file)
        {
            // The XML declaration is rewritten to name the encoding the bytes really use; text
            // after the root is appended.
            auto text = presetWithLevel (fileLevel).toString().replace ("UTF-8", utf16 ? "UTF-16" : "UTF-8") + after;
            juce::MemoryOutputStream bytes;
            // The leading bytes are written raw, ahead of any encoding.
            bytes.write (before, std::strlen (before));
            if (utf16)
                bytes.writeText (text, true, true, "\r\n"); // little-endian with its byte-order mark
            else
                bytes << text;
            // Makes sure the parent directory exists before the file is written.
            file.getParentDirectory().createDirectory();
            // replaceWithData must succeed, or the case would test a missing file.
            ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));
        };
    };

    // The first five cases must load; each of the last four names a phrase the refusal box must
    // contain.
    const Case cases[] = {
        { "a preset of this version", withProperties ([] (juce::XmlElement&) {}), true, false, nullptr },
        { "a preset of a newer version", withProperties ([] (juce::XmlElement& p) { p.setAttribute ("presetVersion", "1.1"); }),
          true, true, nullptr },
        { "a preset with a UTF-8 byte-order mark", rewritten ("\xef\xbb\xbf", false, ""), true, false, nullptr },
        { "a preset in UTF-16", rewritten ("", true, ""), true, false, nullptr },
        { "a preset with a comment and an instruction around its root",
          rewritten ("<!-- <?edited by hand?> -->", false, "<?checked?>\n"), true, false, nullptr },
        { "another product's preset",
          withProperties ([] (juce::XmlElement& p) { p.setAttribute ("deviceProductID", "example.other.Product"); }), false,
          false, "it is a preset of another product" },
        { "a document of another format", [] (const juce::File& f) { writeText (f, "<somethingElse level=\"0.25\"/>"); },
          false, false, "it is not a Brenvik Wobbleton preset" },
        { "text that is not XML", [] (const juce::File& f) { writeText (f, "level = 0.25"); }, false, false,
          "not well-formed XML" },
        { "a preset whose text is not valid UTF-8",
          [] (const juce::File& f)
          {
              // Swaps the first occurrence of the 17-character product name for two raw bytes,
              // which the case expects to fail as invalid UTF-8.
              auto text = presetWithLevel (fileLevel).toString().toStdString();
              text.replace (text.find ("Brenvik Wobbleton"), 17, "\xff\xfe");
              f.replaceWithData (text.data(), text.size());
          },
          false, false, "not valid UTF-8" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new folder per case leaves Candidate as the only entry, index 0.
        folder.deleteRecursively();
        folder.createDirectory();
        const auto file = preset ("Candidate.twbnp");
        c.write (file);

        // A new processor per case keeps an earlier case's load from changing the level compared
        // here.
        Processor fresh;
        const auto levelBefore = levelOf (fresh);
        Outside outside;
        Editor editor (fresh, outside, {});
        // Loads by index directly, without going through the popup.
        editor.list().loadPresetAt (0);

        EXPECT_FLOAT_EQ (levelOf (fresh), c.applied ? fileLevel : levelBefore);

        if (c.applied)
        {
            EXPECT_EQ (fresh.programs_[0].presetPath[0], file.getFullPathName());
            // Reading the file again and finding the processor unmodified against it shows the
            // whole set took the file's values.
            const auto loaded = StateDocumentReader::readFile (file).document;
            ASSERT_NE (loaded, nullptr);
            EXPECT_FALSE (fresh.isPresetModified (loaded.get()));
        }
        else
        {
            // The preset in use stays the one before, and so does what a save would write to.
            EXPECT_EQ (fresh.programs_[0].presetPath[0], "Old Timer.twbnp");
            // A refused file gives exactly one box, titled with the file name, with a warning icon
            // and one button.
            ASSERT_EQ (outside.boxes.size(), 1u);
            const auto& box = outside.boxes.front();
            EXPECT_EQ (box.options.getTitle(), "Candidate.twbnp");
            EXPECT_TRUE (box.options.getMessage().contains (c.refusal)) << box.options.getMessage();
            EXPECT_EQ (box.options.getIconType(), juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (box.options.getNumButtons(), 1);
            // The box is owned by the selector component.
            EXPECT_EQ (box.options.getAssociatedComponent(), &editor.list());
            // No callback, so dismissing the box does nothing more.
            EXPECT_EQ (box.callback, nullptr);
        }

        if (c.newerVersionWarning)
        {
            ASSERT_EQ (outside.boxes.size(), 1u);
            const auto& box = outside.boxes.front();
            // Only title, message and icon are compared with the expected options, so their owning
            // component does not matter here.
            const auto expected = Tavlen::makePresetNewerVersionOptions ("Candidate.twbnp", nullptr);
            EXPECT_EQ (box.options.getTitle(), expected.getTitle());
            EXPECT_EQ (box.options.getMessage(), expected.getMessage());
            EXPECT_EQ (box.options.getIconType(), expected.getIconType());
            // Owned by the selector, so the box is centred on the window and not on the screen.
            EXPECT_EQ (box.options.getAssociatedComponent(), &editor.list());
            EXPECT_EQ (box.callback, nullptr);
        }
        else if (c.applied)
        {
            // A plain successful load opens no box at all.
            EXPECT_TRUE (outside.boxes.empty());
        }
    }
}

// Chosen from the list, a file that cannot be read leaves the previous preset's name and values
// in place, and "Save Preset" then writes to that preset, never over the unreadable file.
TEST_F (PresetListTest, AnUnreadablePresetKeepsThePresetInUseAndASaveCannotOverwriteIt)
{
    // Written at the processor's level; Broken sorts between the two, so the ids are Bass 1,
    // Broken 2 and Old Timer 3.
    writePresets ({ "Bass.twbnp", "Old Timer.twbnp" }, levelOf (processor));
    // Truncated XML that stops inside an attribute.
    const char broken[] = "<tavlenPatch><Properties deviceProductID=\"";
    writeText (preset ("Broken.twbnp"), broken);

    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();
    // The level is moved off the file's value, so the set counts as modified.
    processor.setParameterNotifyingHost (11, 0.25f);
    // Only a tick updates the marker.
    editor.timerTick();
    ASSERT_EQ (list.comboBox_->getText(), "Old Timer*");

    chooseInPopup (*list.comboBox_, 2); // Broken, between Bass and Old Timer

    // The refused file does not become the preset in use, and the edited level stays.
    EXPECT_EQ (activePresetPath(), "Old Timer.twbnp");
    EXPECT_FLOAT_EQ (levelOf (processor), 0.25f);
    ASSERT_EQ (outside.boxes.size(), 1u);
    EXPECT_EQ (outside.boxes.front().options.getTitle(), "Broken.twbnp");
    EXPECT_TRUE (outside.boxes.front().options.getMessage().contains ("not well-formed XML")) << outside.boxes.front().options.getMessage();
    EXPECT_EQ (list.comboBox_->getText(), "Old Timer*");
    // The combo goes back to the preset in use, id 3, with its marker.
    EXPECT_EQ (list.comboBox_->getSelectedId(), 3);
    // A later tick leaves the text as it is.
    editor.timerTick();
    EXPECT_EQ (list.comboBox_->getText(), "Old Timer*");
    // The arrows go on from Broken, the entry last chosen, which lies between two others.
    EXPECT_TRUE (list.arrowButtons_[0]->isEnabled());
    EXPECT_TRUE (list.arrowButtons_[1]->isEnabled());

    // Old Timer already exists on disk, so the save first asks before writing.
    editor.menu().handleMenuResult (1); // Save Preset
    ASSERT_EQ (outside.boxes.size(), 2u);
    EXPECT_EQ (outside.boxes.back().options.getTitle(), "Old Timer is already exist.");
    // Calling the callback with 0 goes on with the save.
    outside.boxes.back().callback (0);

    // The unreadable file keeps its bytes.
    EXPECT_EQ (preset ("Broken.twbnp").loadFileAsString(), broken);
    const auto saved = StateDocumentReader::readFile (preset ("Old Timer.twbnp")).document;
    ASSERT_NE (saved, nullptr);
    // Child element 11 of Properties holds the edited level, so the save wrote the live set.
    EXPECT_FLOAT_EQ (saved->getChildByName ("Properties")->getChildElement (11)->getAllSubText().getFloatValue(), 0.25f);
    // After the save the set matches the file, so no marker remains.
    EXPECT_FALSE (processor.isPresetModified (saved.get()));
}

TEST_F (PresetListTest, ChoosingAnEntryWhoseFileIsGoneLoadsNothingAndTheNextTickShowsThePresetInUse)
{
    // Files at fileLevel differ from the processor's level, so Old Timer shows the marker.
    writePresets ({ "Bass.twbnp", "Old Timer.twbnp" });
    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();
    const auto levelBefore = level();
    editor.timerTick();
    ASSERT_EQ (list.comboBox_->getText(), "Old Timer*"); // the processor's level is not the file's

    // Bass is deleted after the list was built, so its entry is still there to choose.
    ASSERT_TRUE (preset ("Bass.twbnp").deleteFile());
    host.displayUpdates.clear();
    // Id 1 is the now-missing Bass.
    chooseInPopup (*list.comboBox_, 1);

    // Nothing loads and the path stays, yet one display update goes out and presetStateChanged_ is
    // set.
    EXPECT_FLOAT_EQ (level(), levelBefore);
    EXPECT_EQ (activePresetPath(), "Old Timer.twbnp");
    EXPECT_EQ (host.displayUpdates.size(), 1u);
    EXPECT_TRUE (processor.presetStateChanged_);
    // The combo shows the chosen name until the next tick.
    EXPECT_EQ (list.comboBox_->getText(), "Bass");

    // The tick sets the text back to the preset in use and its marker.
    editor.timerTick();
    EXPECT_EQ (list.comboBox_->getText(), "Old Timer*");
}

TEST_F (PresetListTest, ChoosingTheEntryAlreadySelectedStartsNoLoad)
{
    writePresets ({ "Bass.twbnp", "Old Timer.twbnp" });
    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();

    // Runs once with the set unchanged and once with it edited.
    for (const bool modified : { false, true })
    {
        SCOPED_TRACE (modified ? "entry shows the marker" : "entry without marker");
        // Each round reloads Old Timer (index 1), resetting the level to fileLevel.
        list.loadPresetAt (1);
        if (modified)
            processor.level_->setValueNotifyingHost (0.75f);
        editor.timerTick();
        ASSERT_EQ (list.comboBox_->getText(), modified ? "Old Timer*" : "Old Timer");

        host.displayUpdates.clear();
        host.parameterChanges.clear();
        // Id 2 is already selected, so no host traffic follows and an edited level stays at 0.75.
        chooseInPopup (*list.comboBox_, 2);

        EXPECT_TRUE (host.displayUpdates.empty());
        EXPECT_TRUE (host.parameterChanges.empty());
        EXPECT_FLOAT_EQ (level(), modified ? 0.75f : fileLevel);
    }
}

TEST_F (PresetListTest, MarkerAppearsWhenTheSetLeavesTheFileAndGoesWhenItReturns)
{
    // Written at the processor's level, so nothing is marked at first.
    writePresets ({ "Bass.twbnp", "Old Timer.twbnp", "Zither.twbnp" }, levelOf (processor));
    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();
    editor.timerTick();
    ASSERT_EQ (list.comboBox_->getText(), "Old Timer");
    const auto factoryLevel = level();

    processor.level_->setValueNotifyingHost (0.9f);
    // A parameter change alone leaves the text until the next tick.
    EXPECT_EQ (list.comboBox_->getText(), "Old Timer"); // only the timer re-evaluates the marker
    editor.timerTick();
    EXPECT_EQ (list.comboBox_->getText(), "Old Timer*");
    // The marker is on the item text too, and the selection stays on index 1.
    EXPECT_EQ (list.comboBox_->getItemText (1), "Old Timer*");
    EXPECT_EQ (list.comboBox_->getSelectedItemIndex(), 1);
    EXPECT_EQ (itemTexts (*list.comboBox_), juce::StringArray ({ "Bass", "Old Timer*", "Zither" }));

    // Going back to the file's value removes the marker on the next tick.
    processor.level_->setValueNotifyingHost (factoryLevel);
    editor.timerTick();
    EXPECT_EQ (list.comboBox_->getText(), "Old Timer");
    EXPECT_EQ (itemTexts (*list.comboBox_), juce::StringArray ({ "Bass", "Old Timer", "Zither" }));
    EXPECT_EQ (list.comboBox_->getSelectedItemIndex(), 1);

    // A rebuilt list (a press on the combo) keeps the marker of a modified set.
    processor.level_->setValueNotifyingHost (0.9f);
    // refresh rebuilds the items and keeps the marker of a modified set.
    list.refresh();
    EXPECT_EQ (list.comboBox_->getText(), "Old Timer*");
}

TEST_F (PresetListTest, SameNameInTwoFoldersSelectsTheFirstButMarksTheFileInUse)
{
    // Sub/Dup lists first (index 0), the top-level Dup second (index 1).
    writePresets ({ "Sub/Dup.twbnp", "Dup.twbnp" });
    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();

    list.loadPresetAt (1); // the top-level Dup, second in list order
    // Looked up by path, the selection lands on index 0, the first entry of that name.
    list.selectPresetByName (activePresetPath());
    EXPECT_EQ (list.comboBox_->getSelectedItemIndex(), 0);

    processor.level_->setValueNotifyingHost (0.9f);
    // The tick marks the entry of the file in use, so the selection moves to index 1 with the
    // marker.
    editor.timerTick();
    EXPECT_EQ (itemTexts (*list.comboBox_), juce::StringArray ({ "Dup", "Dup*" }));
    EXPECT_EQ (list.comboBox_->getSelectedItemIndex(), 1);
}

TEST_F (PresetListTest, APresetPathThatIsNotListedIsRepresentedByInit)
{
    // Listed as Bass 0, Init 1, Lead 2, Zither 3.
    writePresets ({ "Bass.twbnp", "Init.twbnp", "Lead.twbnp", "Zither.twbnp" });
    // A preset outside the folder, at level 0.5.
    const auto elsewhere = folder.getSiblingFile ("Elsewhere.twbnp");
    writeDocument (elsewhere, presetWithLevel (0.5f));
    activePresetPath() = elsewhere.getFullPathName();

    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();

    // Selection and marker: the Init entry, judged against the Init file.
    EXPECT_EQ (list.comboBox_->getSelectedItemIndex(), 1);
    // The processor's level differs from the Init file's fileLevel, so Init shows the marker.
    EXPECT_EQ (list.comboBox_->getText(), "Init*");

    // The arrows step from Init.
    list.arrowButtons_[1]->triggerClick();
    // Next from Init, index 1, loads Lead, index 2.
    deliverPendingMessages();
    EXPECT_EQ (activePresetPath(), preset ("Lead.twbnp").getFullPathName());
    // The file outside the folder is removed.
    elsewhere.deleteFile();
}

TEST_F (PresetListTest, WithoutInitAPathThatIsNotListedSelectsNothing)
{
    writePresets ({ "Bass.twbnp", "Lead.twbnp" });
    // A path outside the folder, with no Init entry to stand for it.
    activePresetPath() = folder.getSiblingFile ("Elsewhere.twbnp").getFullPathName();

    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();
    // An edit plus a tick must not add a marker to any entry, since none is selected.
    processor.level_->setValueNotifyingHost (0.9f);
    editor.timerTick();

    EXPECT_EQ (list.comboBox_->getSelectedItemIndex(), -1);
    EXPECT_EQ (list.comboBox_->getText(), "");
    EXPECT_EQ (itemTexts (*list.comboBox_), juce::StringArray ({ "Bass", "Lead" }));
    // With index -1 and two entries, both arrows are enabled.
    EXPECT_TRUE (list.arrowButtons_[0]->isEnabled());
    EXPECT_TRUE (list.arrowButtons_[1]->isEnabled());
}

TEST_F (PresetListTest, ArrowsAreEnabledByThePositionOfTheEntryShown)
{
    struct Case
    {
        // How many presets are written, P0 to P(n-1).
        int numPresets;
        // The index shown, -1 for nothing.
        int shownIndex;
        bool previousEnabled, nextEnabled;
    };

    // -1 enables both arrows when entries exist but only previous when none do; a single entry
    // enables neither.
    const Case cases[] = {
        { 0, -1, true, false }, { 1, 0, false, false }, { 3, 0, false, true },
        { 3, 1, true, true },   { 3, 2, true, false },  { 3, -1, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.numPresets) + " presets, entry " + juce::String (c.shownIndex));
        // Each case starts from an empty folder.
        folder.deleteRecursively();
        for (int i = 0; i < c.numPresets; ++i)
            writeDocument (preset ("P" + juce::String (i) + ".twbnp"), presetWithLevel (fileLevel));

        Outside outside;
        Editor editor (processor, outside, {});
        auto& list = editor.list();
        // Selected without notification so nothing loads; the enablement is then worked out from
        // that index.
        list.comboBox_->setSelectedItemIndex (c.shownIndex, juce::dontSendNotification);
        list.updatePrevNextEnablement (list.comboBox_->getSelectedItemIndex());

        EXPECT_EQ (list.arrowButtons_[0]->isEnabled(), c.previousEnabled);
        EXPECT_EQ (list.arrowButtons_[1]->isEnabled(), c.nextEnabled);
    }
}

TEST_F (PresetListTest, ClickingTheArrowsStepsFromThePresetInUse)
{
    writePresets ({ "A.twbnp", "B.twbnp", "C.twbnp", "D.twbnp" });
    Outside outside;
    Editor editor (processor, outside, {});
    // The editor is placed in a real window so that clicks reach the arrows by position.
    UiTest::DesktopHost window ({ 0, 0, 530, 650 });
    window.addAndMakeVisible (editor);
    auto& list = editor.list();

    // In the top bar the selector is 277 x 30 at x 130; its arrows lie over the combo's right end.
    ASSERT_EQ (list.getBounds(), juce::Rectangle<int> (130, 0, 277, 30));
    // The previous arrow sits 253 and the next 265 pixels into the selector, both at mid-height
    // 15.
    const juce::Point<float> previousArrow (130.0f + 253.0f, 15.0f), nextArrow (130.0f + 265.0f, 15.0f);

    // Two moves to the same point, one with the flag set and one without, form the click before
    // the pointer leaves.
    auto click = [&window] (juce::Point<float> where)
    {
        window.moveMouseTo (where, true);
        window.moveMouseTo (where, false);
        window.moveMouseAway();
        deliverPendingMessages();
    };

    // B, index 1, is in use while D, index 3, is shown.
    list.loadPresetAt (1); // B in use
    list.selectPresetByName (preset ("D.twbnp").getFullPathName()); // D shown

    // Next steps from B in use, not from D shown, so C loads.
    click (nextArrow);
    EXPECT_EQ (activePresetPath(), preset ("C.twbnp").getFullPathName());
    EXPECT_EQ (list.comboBox_->getText(), "C");

    click (previousArrow);
    // C to B, then B to A.
    click (previousArrow);
    EXPECT_EQ (activePresetPath(), preset ("A.twbnp").getFullPathName());
    // A is index 0, so the previous arrow turns off.
    EXPECT_FALSE (list.arrowButtons_[0]->isEnabled());

    // The click reaches a disabled arrow and loads nothing.
    click (previousArrow); // disabled on the first entry
    EXPECT_EQ (activePresetPath(), preset ("A.twbnp").getFullPathName());

    // The editor is taken out of the window before either is destroyed.
    window.removeChildComponent (&editor);
}

// The arrows go on from the entry the user last chose: an unreadable preset is reported once and
// stepped over on the next press, in both directions. Stepping back onto the preset in use loads
// nothing, so its edits stay.
TEST_F (PresetListTest, TheArrowsStepOverAnUnreadablePresetInBothDirections)
{
    struct Case
    {
        const char* what;
        const char* broken;
        // The id chosen from the popup to put a preset in use.
        int inUseId; // A 1, B 2, C 3, D 4
        // Whether the level is changed after the choice, to test that edits are kept.
        bool edited;
        // Arrow presses in order.
        std::vector<int> presses; // -1 previous, +1 next
        const char* endsInUse;
        const char* shown;
        bool previousEnabled, nextEnabled;
    };

    // Case one: C in use, previous tries B, which fails with one box and keeps C; the next
    // previous steps from B to A, index 0, so previous turns off.
    const Case cases[] = {
        { "back from the preset after it", "B", 3, false, { -1, -1 }, "A", "A", false, true },
        { "on from the preset before it", "C", 2, false, { +1, +1 }, "D", "D", true, false },
        { "back onto the preset in use keeps its edits", "B", 3, true, { -1, +1 }, "C", "C*", true, true },
        { "and goes on from there", "B", 3, true, { -1, +1, +1 }, "D", "D", true, false },
        { "an unreadable first entry disables the previous arrow", "A", 2, false, { -1 }, "B", "B", false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        writePresets ({ "A.twbnp", "B.twbnp", "C.twbnp", "D.twbnp" });
        // The broken file is cut off inside an element, so it cannot be read.
        writeText (preset (juce::String (c.broken) + ".twbnp"), "<tavlenPatch><Properties");

        Outside outside;
        Editor editor (processor, outside, {});
        auto& list = editor.list();
        // Chosen from the popup, so the arrows step from this entry.
        chooseInPopup (*list.comboBox_, c.inUseId);
        if (c.edited)
            processor.level_->setValueNotifyingHost (0.9f);
        editor.timerTick();

        for (auto press : c.presses)
        {
            // Each press is followed by delivered messages and a tick, as a user would see it.
            list.arrowButtons_[press < 0 ? 0 : 1]->triggerClick();
            deliverPendingMessages();
            editor.timerTick();
        }

        // The broken file is tried once, so one box for all the presses.
        ASSERT_EQ (outside.boxes.size(), 1u) << "the unreadable preset is reported once";
        EXPECT_EQ (outside.boxes.front().options.getTitle(), juce::String (c.broken) + ".twbnp");
        EXPECT_EQ (activePresetPath(), preset (juce::String (c.endsInUse) + ".twbnp").getFullPathName());
        EXPECT_EQ (list.comboBox_->getText(), c.shown);
        // The level is 0.9 only when an edited set is still shown with its marker.
        EXPECT_FLOAT_EQ (level(), c.edited && juce::String (c.shown).endsWith ("*") ? 0.9f : fileLevel);
        EXPECT_EQ (list.arrowButtons_[0]->isEnabled(), c.previousEnabled);
        EXPECT_EQ (list.arrowButtons_[1]->isEnabled(), c.nextEnabled);
    }
}

TEST_F (PresetListTest, APressOnTheComboListsTheFolderAsItIsOnDisk)
{
    // Written at the processor's level, so no marker at first.
    writePresets ({ "Bass.twbnp", "Old Timer.twbnp" }, levelOf (processor));
    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();

    // Changes on disk after the list was built: one file added, one deleted, plus an edited level.
    writePresets ({ "Added later.twbnp" });
    ASSERT_TRUE (preset ("Bass.twbnp").deleteFile());
    processor.level_->setValueNotifyingHost (0.9f);
    // The items stay as built until the combo is pressed.
    EXPECT_EQ (itemTexts (*list.comboBox_), juce::StringArray ({ "Bass", "Old Timer" }));

    // A right-button press reaches the override without opening the popup.
    list.comboBox_->mouseDown (rightButtonPressOn (*list.comboBox_));

    // The rebuilt list matches the disk and marks the edited Old Timer.
    EXPECT_EQ (itemTexts (*list.comboBox_), juce::StringArray ({ "Added later", "Old Timer*" }));
    EXPECT_EQ (list.comboBox_->getSelectedItemIndex(), 1);
    // The file list is rebuilt along with the items, in the same order.
    EXPECT_EQ (relativePaths (list.presetFiles_, folder), juce::StringArray ({ "Added later.twbnp", "Old Timer.twbnp" }));
}
