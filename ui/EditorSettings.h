#pragma once

// What the editor keeps from one window to the next, and the one-time copy of the factory
// presets into the user's preset folder.
//
// The settings file, <user documents>/Tavlen/Settings/BrenvikWobbleton.setting, holds the
// unscaled size the window opens with and whether the version 1.0.0 factory presets have been
// copied:
//
//   <tavlenPluginProperty>
//     <PluginProperties defaultWidth="530" defaultHeight="650"/>
//     <PresetProperties v100Copied="false"/>
//   </tavlenPluginProperty>
//
// The root's tag is not checked; each child is found by name wherever it stands. A size is the
// leading decimal number of its text (0 for text without digits), the flag is set when its text
// starts with 1, t, T, y or Y. Anything missing or unreadable leaves 530, 650 and false.
//
// The factory presets lie in <common application data>/Tavlen/Default Presets/BrenvikWobbleton/
// "Ver.1.0.0", and beside it "All"; they go to <user documents>/Tavlen/Presets/BrenvikWobbleton.
//
// The two base folders are given at construction (Folders::system() for the real ones), so
// every path is built from them at the moment of the call. All failures are silent.
// The editor's loadEditorSettings, saveEditorSettings, copyFactoryPresets and
// ensureUserPresetFolder call these with its members defaultWidth_, defaultHeight_, v100Copied_.
// Message thread only.

#include <juce_core/juce_core.h>

namespace Tavlen::Brenvik
{
class EditorSettings
{
public:
    static constexpr int standardWidth = 530;
    static constexpr int standardHeight = 650;

    struct Folders
    {
        juce::File userDocuments;
        juce::File commonApplicationData;

        // The framework's user documents and common application data folders.
        static Folders system();
    };

    explicit EditorSettings (Folders folders);

    juce::File getSettingsFile() const;
    juce::File getUserPresetFolder() const;
    juce::File getVersionedFactoryPresetFolder() const; // ".../Ver.1.0.0"
    juce::File getFallbackFactoryPresetFolder() const;  // ".../All"

    // Fills the three values from the settings file: first 530, 650 and false, then whatever the
    // file holds.
    void load (int& defaultWidth, int& defaultHeight, bool& v100Copied) const;

    // Writes the three values to the settings file (XML declaration, UTF-8, indented elements),
    // creating the file and its folders when missing.
    void save (int defaultWidth, int defaultHeight, bool v100Copied) const;

    // Copies the version 1.0.0 factory presets into the user preset folder unless v100Copied says
    // they were copied (force copies again); v100Copied becomes whether that copy succeeded.
    // Without them, the "All" presets are copied when force is set or the user preset folder does
    // not exist yet, leaving v100Copied false. A copy replaces user files of the same name.
    void copyFactoryPresets (bool force, bool& v100Copied) const;

    // Creates the user preset folder when it is not a folder.
    void ensureUserPresetFolder() const;

private:
    Folders folders_;
};
} // namespace Tavlen::Brenvik
