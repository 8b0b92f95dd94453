// The product's identity and the folders its files live in.
#include "common/TavlenProduct.h"

#include <gtest/gtest.h>

using namespace Tavlen;

// Pins the exact identity strings; the website only needs a trailing slash, and the product page
// link must begin with the website.
TEST (ProductFolders, IdentityConstants)
{
    EXPECT_EQ (Product::identifier, "BrenvikWobbleton");
    EXPECT_EQ (Product::maker, "Tavlen");
    EXPECT_EQ (Product::version, "1.0.0");
    EXPECT_EQ (Product::presetExtension, "twbnp");
    EXPECT_EQ (Product::wavWildcard, "*.wav");
    EXPECT_EQ (Product::manualSuffix, " Manual.pdf");
    EXPECT_TRUE (Product::website.endsWith ("/"));
    EXPECT_TRUE (Product::productPageLink.startsWith (Product::website));
}

// Each folder is compared with a path built here: user documents for the Tavlen, presets and
// settings folders, common application data for the shared folders, and the user's application
// data for the product's own folder.
TEST (ProductFolders, FoldersHangOffTheSpecialLocations)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    const auto common = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);

    EXPECT_EQ (Product::userFolder, documents.getChildFile ("Tavlen"));
    EXPECT_EQ (Product::userPresetsFolder, documents.getChildFile ("Tavlen/Presets"));
    EXPECT_EQ (Product::settingsFolder, documents.getChildFile ("Tavlen/Settings"));
    EXPECT_EQ (Product::commonFolder, common.getChildFile ("Tavlen"));
    EXPECT_EQ (Product::userManualsFolder, common.getChildFile ("Tavlen/User Manuals"));
    EXPECT_EQ (Product::defaultPresetsFolder, common.getChildFile ("Tavlen/Default Presets"));
    EXPECT_EQ (Product::appDataFolder,
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("BrenvikWobbleton"));
}

// productPresetFolder gives the same folder whether its flag is true or false, and initPresetFile
// joins Init, a dot and the extension as given, so a leading dot in the extension doubles it.
TEST (ProductFolders, PresetFolderAndInitialPreset)
{
    const auto folder = Product::userPresetsFolder.getChildFile ("BrenvikWobbleton");
    EXPECT_EQ (Product::productPresetFolder (false), folder);
    EXPECT_EQ (Product::productPresetFolder (true), folder);
    EXPECT_EQ (Product::initPresetFile ("twbnp", false), folder.getChildFile ("Init.twbnp"));
    EXPECT_EQ (Product::initPresetFile (".twbnp", false).getFileName(), "Init..twbnp");

    // A bare preset name resolves inside the folder; a full path stays itself.
    const auto elsewhere = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("x.twbnp");
    // A bare name stays a child of the folder, while getChildFile given an absolute path returns
    // that path unchanged.
    EXPECT_EQ (folder.getChildFile ("Old Timer.twbnp").getParentDirectory(), folder);
    EXPECT_EQ (folder.getChildFile (elsewhere.getFullPathName()), elsewhere);
}

// ensureSettingsFile reports the path through its out parameter and writes the given defaults only
// when the file is absent.
TEST (ProductFolders, SettingsFileIsCreatedOnceAndNeverRewritten)
{
    juce::File settingsFile;
    const auto expected = Product::appDataFolder.getChildFile ("BrenvikWobbleton.settings");

    // Work only if the real file is absent, so a user's own file is never touched by the test.
    if (expected.exists())
        GTEST_SKIP() << "a settings file already exists at " << expected.getFullPathName();

    juce::ValueTree defaults ("settings");
    defaults.setProperty ("answer", 42, nullptr);
    Product::ensureSettingsFile (defaults, settingsFile);
    EXPECT_EQ (settingsFile, expected);
    ASSERT_TRUE (expected.existsAsFile());
    EXPECT_TRUE (expected.loadFileAsString().contains ("answer=\"42\""));

    juce::ValueTree other ("settings");
    other.setProperty ("answer", 7, nullptr);
    juce::File again;
    // The second call, with answer 7, must return the same path and leave the first call's answer
    // 42 in the file.
    Product::ensureSettingsFile (other, again);
    EXPECT_EQ (again, expected);
    EXPECT_TRUE (expected.loadFileAsString().contains ("answer=\"42\""));

    // Removes the file and then the product's whole app-data folder, so the next run again finds
    // no settings file and does not skip.
    expected.deleteFile();
    Product::appDataFolder.deleteRecursively();
}
