// The editor's settings file and the one-time copy of the factory presets, on temporary folders
// standing in for the user documents and common application data folders.
#include "ui/EditorSettings.h"

#include <gtest/gtest.h>

using Tavlen::Brenvik::EditorSettings;

namespace
{
// Holds the three outputs of load as one value. The starting values -1, -1 and true differ from
// the defaults a missing file gives (530, 650, false), so an output that load leaves unwritten
// shows up as a mismatch.
struct Values
{
    int width = -1, height = -1;
    bool copied = true;

    // Compares all three fields, so EXPECT_EQ can check a whole load result at once.
    bool operator== (const Values& other) const
    {
        return width == other.width && height == other.height && copied == other.copied;
    }
};

// Lets gtest print a failing Values readably, for example "530 x 650, not copied".
std::ostream& operator<< (std::ostream& out, const Values& v)
{
    return out << v.width << " x " << v.height << (v.copied ? ", copied" : ", not copied");
}

// The names and contents of all files under a folder, as "relative/path=content".
juce::StringArray contentsOf (const juce::File& folder)
{
    juce::StringArray entries;
    // The search is recursive, so nested presets such as Vintage/Warble.twbnp appear with their
    // path relative to the folder.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        entries.add (file.getRelativePathFrom (folder) + "=" + file.loadFileAsString());
    // Sorting removes any dependence on the order in which the folder lists its files; the
    // expected arrays in the tests are written in this sorted order.
    entries.sort (false);
    return entries;
}
} // namespace

// Each test gets a fresh, uniquely named temporary root. Its "Documents" and "opt" children are
// passed to EditorSettings as the user documents and common application data folders, so nothing
// outside the root is touched.
class EditorSettingsTest : public ::testing::Test
{
protected:
    // An assertion in SetUp ends the test before any step runs on a missing root.
    void SetUp() override { ASSERT_TRUE (root.createDirectory()); }

    // Removes everything the test wrote, including obstacle folders and copied presets.
    void TearDown() override { root.deleteRecursively(); }

    // Gathers EditorSettings::load's three out parameters into one comparable value.
    Values load() const
    {
        Values v;
        settings.load (v.width, v.height, v.copied);
        return v;
    }

    // Creates the settings file's folders first, so a file can be planted before EditorSettings
    // has written anything itself.
    void writeSettings (const juce::String& text) const
    {
        settings.getSettingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settings.getSettingsFile().replaceWithText (text));
    }

    // An ASSERT inside a void helper returns only from the helper: the failure is recorded, but
    // the calling test carries on.
    static void writeFile (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    // The versioned folder gets two presets, one of them in a subfolder; the fallback folder gets
    // Init.twbnp. Their distinct contents show which folder a copy came from.
    void makeFactoryFolders (bool versioned, bool fallback) const
    {
        if (versioned)
        {
            writeFile (settings.getVersionedFactoryPresetFolder().getChildFile ("Old Timer.twbnp"), "factory old timer");
            writeFile (settings.getVersionedFactoryPresetFolder().getChildFile ("Vintage/Warble.twbnp"), "factory warble");
        }
        if (fallback)
            writeFile (settings.getFallbackFactoryPresetFolder().getChildFile ("Init.twbnp"), "factory init");
    }

    // copyFactoryPresets updates the copied flag through its reference. This helper seeds the flag
    // with copiedBefore and returns what it holds afterwards, so copy (false, true) returning true
    // means the flag was kept.
    bool copy (bool force, bool copiedBefore) const
    {
        auto copied = copiedBefore;
        settings.copyFactoryPresets (force, copied);
        return copied;
    }

    // Declared before settings because members are initialised in declaration order, and settings
    // reads root through documents() and common(). The Uuid keeps the folders of concurrent runs
    // apart.
    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("wobbleton-settings-" + juce::Uuid().toString());
    juce::File documents() const { return root.getChildFile ("Documents"); }
    juce::File common() const { return root.getChildFile ("opt"); }
    // Although settings is const, the tests call load, save, copyFactoryPresets and
    // ensureUserPresetFolder on it, so all of these are const members.
    const EditorSettings settings { { documents(), common() } };
};

//==============================================================================
TEST_F (EditorSettingsTest, FilesLieUnderTheGivenFolders)
{
    EXPECT_EQ (settings.getSettingsFile(), documents().getChildFile ("Tavlen/Settings/BrenvikWobbleton.setting"));
    EXPECT_EQ (settings.getUserPresetFolder(), documents().getChildFile ("Tavlen/Presets/BrenvikWobbleton"));
    EXPECT_EQ (settings.getVersionedFactoryPresetFolder(),
               common().getChildFile ("Tavlen/Default Presets/BrenvikWobbleton/Ver.1.0.0"));
    EXPECT_EQ (settings.getFallbackFactoryPresetFolder(), common().getChildFile ("Tavlen/Default Presets/BrenvikWobbleton/All"));

    // Folders::system() is expected to map onto the JUCE special locations for user documents and
    // common application data.
    const auto system = EditorSettings::Folders::system();
    EXPECT_EQ (system.userDocuments, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
    EXPECT_EQ (system.commonApplicationData, juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory));
}

TEST_F (EditorSettingsTest, MissingFileGivesTheStandardValues)
{
    // With no file, load is expected to give 530 x 650 and a clear copied flag.
    EXPECT_EQ (load(), (Values { 530, 650, false }));
}

TEST_F (EditorSettingsTest, ReadsWhatTheFileHoldsAndDefaultsTheRest)
{
    // The rules these cases expect: neither the root tag nor the order of elements and attributes
    // matters. v100Copied counts as true for "true", "TRUE", "  true", "yes", "Yes" and "1", and
    // as false for anything else or when absent. A non-numeric width reads as 0, and "919px" reads
    // as 919. Negative sizes are kept, and the first of two PluginProperties elements wins. Text
    // that is not XML, empty or truncated gives all the defaults.
    const struct
    {
        const char* text;
        Values expected;
    } cases[] = {
        { R"(<tavlenPluginProperty><PluginProperties defaultWidth="750" defaultHeight="919"/><PresetProperties v100Copied="true"/></tavlenPluginProperty>)",
          { 750, 919, true } },
        { R"(<otherRoot><PresetProperties v100Copied="yes"/><Extra/><PluginProperties defaultHeight="919" defaultWidth="750"/></otherRoot>)",
          { 750, 919, true } },
        { R"(<r><PresetProperties v100Copied="Yes"/></r>)", { 530, 650, true } },
        { R"(<r><PresetProperties v100Copied="1"/></r>)", { 530, 650, true } },
        { R"(<r><PresetProperties v100Copied="  true"/></r>)", { 530, 650, true } },
        { R"(<r><PresetProperties v100Copied="TRUE"/></r>)", { 530, 650, true } },
        { R"(<r><PresetProperties v100Copied="false"/></r>)", { 530, 650, false } },
        { R"(<r><PresetProperties v100Copied="0"/></r>)", { 530, 650, false } },
        { R"(<r><PresetProperties v100Copied="no"/></r>)", { 530, 650, false } },
        { R"(<r><PresetProperties v100Copied=""/></r>)", { 530, 650, false } },
        { R"(<r><PresetProperties/></r>)", { 530, 650, false } },
        { R"(<r><PluginProperties defaultWidth="abc" defaultHeight="919px"/></r>)", { 0, 919, false } },
        { R"(<r><PluginProperties defaultWidth="-20"/></r>)", { -20, 650, false } },
        { R"(<r><PluginProperties defaultWidth="600"/><PluginProperties defaultWidth="700"/></r>)", { 600, 650, false } },
        { R"(<r/>)", { 530, 650, false } },
        { "not XML at all", { 530, 650, false } },
        { "", { 530, 650, false } },
        { "<r><PluginProperties defaultWidth=\"750\"", { 530, 650, false } },
    };

    for (const auto& c : cases)
    {
        // Labels any failure with the file text that caused it.
        SCOPED_TRACE (c.text);
        // Each case overwrites the same file, so no earlier case carries over.
        writeSettings (c.text);
        EXPECT_EQ (load(), c.expected);
    }
}

TEST_F (EditorSettingsTest, SaveWritesTheDocumentCreatingItsFolders)
{
    settings.save (750, 919, true);

    const auto text = settings.getSettingsFile().loadFileAsString();
    // The saved file must begin with the UTF-8 XML declaration.
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?>)")) << text;

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "tavlenPluginProperty");
    // Asserted, not expected, because getChildElement (1) below would give null with fewer
    // children.
    ASSERT_EQ (xml->getNumChildElements(), 2);

    const auto* plugin = xml->getChildElement (0);
    EXPECT_EQ (plugin->getTagName(), "PluginProperties");
    // Attributes are checked by index, so their order (width, then height) is part of what save
    // must produce.
    ASSERT_EQ (plugin->getNumAttributes(), 2);
    EXPECT_EQ (plugin->getAttributeName (0), "defaultWidth");
    EXPECT_EQ (plugin->getAttributeValue (0), "750");
    EXPECT_EQ (plugin->getAttributeName (1), "defaultHeight");
    EXPECT_EQ (plugin->getAttributeValue (1), "919");

    const auto* presets = xml->getChildElement (1);
    EXPECT_EQ (presets->getTagName(), "PresetProperties");
    EXPECT_EQ (presets->getStringAttribute ("v100Copied"), "true");

    // A second save replaces the file, and a clear flag is written as "false" rather than left
    // out.
    settings.save (375, 460, false);
    EXPECT_EQ (juce::parseXML (settings.getSettingsFile())->getChildByName ("PresetProperties")->getStringAttribute ("v100Copied"),
               "false");
    EXPECT_EQ (load(), (Values { 375, 460, false }));
}

TEST_F (EditorSettingsTest, AFileThatCannotBeWrittenIsLeftAlone)
{
    // A folder (not empty) where the file should be: the save fails without a word.
    writeFile (settings.getSettingsFile().getChildFile ("inside"), "in the way");
    // The settings path is a non-empty folder, so the write cannot succeed; save must neither
    // throw nor remove the folder.
    settings.save (750, 919, true);
    EXPECT_TRUE (settings.getSettingsFile().isDirectory());
    // With no readable file at the path, load falls back to every default.
    EXPECT_EQ (load(), (Values { 530, 650, false }));
}

//==============================================================================
TEST_F (EditorSettingsTest, FirstCopyTakesTheVersionedPresetsOnce)
{
    makeFactoryFolders (true, true);

    // With the flag clear, only the versioned presets are copied (Init.twbnp is not), and the flag
    // comes back set.
    EXPECT_TRUE (copy (false, false));
    EXPECT_EQ (contentsOf (settings.getUserPresetFolder()),
               juce::StringArray ({ "Old Timer.twbnp=factory old timer", "Vintage/Warble.twbnp=factory warble" }));

    // Once copied, later editors copy nothing.
    settings.getUserPresetFolder().deleteRecursively();
    // A set flag copies nothing, keeps the flag set and does not recreate the deleted folder.
    EXPECT_TRUE (copy (false, true));
    EXPECT_FALSE (settings.getUserPresetFolder().exists());
}

TEST_F (EditorSettingsTest, ForcedCopyReplacesFactoryNamesAndKeepsTheUsersOwnFiles)
{
    makeFactoryFolders (true, true);
    writeFile (settings.getUserPresetFolder().getChildFile ("Old Timer.twbnp"), "edited by the user");
    writeFile (settings.getUserPresetFolder().getChildFile ("Mine.twbnp"), "the user's own");

    // Forcing copies even with the flag set. A factory file replaces the user's file of the same
    // name, while Mine.twbnp stays.
    EXPECT_TRUE (copy (true, true));
    EXPECT_EQ (contentsOf (settings.getUserPresetFolder()),
               juce::StringArray ({ "Mine.twbnp=the user's own", "Old Timer.twbnp=factory old timer",
                                    "Vintage/Warble.twbnp=factory warble" }));
}

TEST_F (EditorSettingsTest, WithoutVersionedPresetsTheFallbackIsCopiedOnlyIntoAMissingFolderOrWhenForced)
{
    makeFactoryFolders (false, true);
    const auto userPresets = settings.getUserPresetFolder();

    // A fallback copy leaves the flag clear, so the versioned copy is tried again in a later
    // session.
    EXPECT_FALSE (copy (false, false));
    EXPECT_EQ (contentsOf (userPresets), juce::StringArray ({ "Init.twbnp=factory init" }));

    // The folder exists now: nothing is copied, and the flag stays clear.
    ASSERT_TRUE (userPresets.getChildFile ("Init.twbnp").deleteFile());
    EXPECT_FALSE (copy (false, false));
    EXPECT_EQ (contentsOf (userPresets), juce::StringArray());

    // Forcing copies the fallback into a folder that already exists.
    EXPECT_FALSE (copy (true, false));
    EXPECT_EQ (contentsOf (userPresets), juce::StringArray ({ "Init.twbnp=factory init" }));

    userPresets.deleteRecursively();
    EXPECT_FALSE (copy (false, false));
    EXPECT_EQ (contentsOf (userPresets), juce::StringArray ({ "Init.twbnp=factory init" }));
}

TEST_F (EditorSettingsTest, NoFactoryPresetsAtAllCopiesNothing)
{
    // With no factory folders, even a forced copy with the flag previously set returns it clear
    // and creates no user folder.
    EXPECT_FALSE (copy (false, false));
    EXPECT_FALSE (copy (true, true));
    EXPECT_FALSE (settings.getUserPresetFolder().exists());
}

TEST_F (EditorSettingsTest, ACopyThatFailsPartWayIsTriedAgainByTheNextEditor)
{
    makeFactoryFolders (true, true);
    // A non-empty folder where a factory file has to go makes the copy fail.
    const auto obstacle = settings.getUserPresetFolder().getChildFile ("Old Timer.twbnp");
    // A folder holding a file cannot be replaced by a factory preset, so the copy fails part way.
    writeFile (obstacle.getChildFile ("inside"), "in the way");

    // The failed copy leaves the flag clear.
    EXPECT_FALSE (copy (false, false));
    EXPECT_FALSE (settings.getUserPresetFolder().getChildFile ("Init.twbnp").exists()); // the folder exists: no fallback

    obstacle.deleteRecursively();
    // With the obstacle removed, the retry succeeds and sets the flag.
    EXPECT_TRUE (copy (false, false));
    EXPECT_EQ (settings.getUserPresetFolder().getChildFile ("Old Timer.twbnp").loadFileAsString(), "factory old timer");
}

TEST_F (EditorSettingsTest, EnsureUserPresetFolderCreatesItAndKeepsItsContents)
{
    // Called twice here: the first call creates the folder, and the second must leave its existing
    // contents alone.
    settings.ensureUserPresetFolder();
    EXPECT_TRUE (settings.getUserPresetFolder().isDirectory());

    writeFile (settings.getUserPresetFolder().getChildFile ("Mine.twbnp"), "the user's own");
    settings.ensureUserPresetFolder();
    EXPECT_EQ (contentsOf (settings.getUserPresetFolder()), juce::StringArray ({ "Mine.twbnp=the user's own" }));
}
