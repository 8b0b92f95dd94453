/*
 * Builds every settings and preset path from the two base folders given at construction, reads and
 * writes the small XML settings file, and copies factory presets into the user preset folder. load
 * writes its three outputs before any check, so each early return leaves the standard size and a
 * false flag. copyFactoryPresets only updates the caller's v100Copied; the flag lasts across
 * sessions only when the caller saves it.
 */
#include "ui/EditorSettings.h"

#include "processor/BrenvikWobbletonAudioProcessor.h"

#include <limits>

namespace Tavlen::Brenvik
{
namespace
{
// The maker's folder name under both base folders; product names the settings file, the user
// preset folder and the factory preset folder.
const juce::String maker { "Tavlen" };
const juce::String product { "BrenvikWobbleton" };
} // namespace

EditorSettings::Folders EditorSettings::Folders::system()
{
    return { juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
             juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory) };
}

EditorSettings::EditorSettings (Folders folders) : folders_ (std::move (folders)) {}

juce::File EditorSettings::getSettingsFile() const
{
    return folders_.userDocuments.getChildFile (maker).getChildFile ("Settings").getChildFile (product + ".setting");
}

juce::File EditorSettings::getUserPresetFolder() const
{
    return folders_.userDocuments.getChildFile (maker).getChildFile ("Presets").getChildFile (product);
}

juce::File EditorSettings::getVersionedFactoryPresetFolder() const
{
    return folders_.commonApplicationData.getChildFile (maker).getChildFile ("Default Presets").getChildFile (product)
        .getChildFile ("Ver.1.0.0");
}

juce::File EditorSettings::getFallbackFactoryPresetFolder() const
{
    // The sibling of Ver.1.0.0, so both factory folders sit in the same product folder.
    return getVersionedFactoryPresetFolder().getSiblingFile ("All");
}

void EditorSettings::load (int& defaultWidth, int& defaultHeight, bool& v100Copied) const
{
    v100Copied = false;
    defaultWidth = standardWidth;
    defaultHeight = standardHeight;

    const auto file = getSettingsFile();
    if (! file.existsAsFile())
        return;

    // Parsed as the processor parses every document read from disk (valid UTF-8 only).
    juce::MemoryBlock text;
    // parseDocumentText takes an int length, so a file longer than the largest int is skipped
    // rather than passed a wrapped size; a failed read also keeps the defaults.
    if (! file.loadFileAsData (text) || text.getSize() > (size_t) std::numeric_limits<int>::max())
        return;

    const auto xml = BrenvikWobbletonAudioProcessor::parseDocumentText (text.getData(), (int) text.getSize());
    if (xml == nullptr)
        return;

    if (const auto* plugin = xml->getChildByName ("PluginProperties"))
    {
        // A missing attribute keeps the standard value; the number read is not range-checked here.
        defaultWidth = plugin->getIntAttribute ("defaultWidth", standardWidth);
        defaultHeight = plugin->getIntAttribute ("defaultHeight", standardHeight);
    }

    if (const auto* presets = xml->getChildByName ("PresetProperties"))
        v100Copied = presets->getBoolAttribute ("v100Copied", false);
}

void EditorSettings::save (int defaultWidth, int defaultHeight, bool v100Copied) const
{
    const auto file = getSettingsFile();
    // create also makes any missing parent folders; its result is not checked.
    if (! file.exists())
        file.create();

    juce::XmlElement root ("tavlenPluginProperty");

    auto* plugin = root.createNewChildElement ("PluginProperties");
    plugin->setAttribute ("defaultWidth", defaultWidth);
    plugin->setAttribute ("defaultHeight", defaultHeight);

    auto* presets = root.createNewChildElement ("PresetProperties");
    // Written as text that getBoolAttribute in load reads back, since "true" starts with t.
    presets->setAttribute ("v100Copied", v100Copied ? "true" : "false");

    const auto written = root.writeTo (file, juce::XmlElement::TextFormat());
    juce::ignoreUnused (written);
}

void EditorSettings::copyFactoryPresets (bool force, bool& v100Copied) const
{
    // force clears the flag first, so a failed versioned copy leaves it false; otherwise a set
    // flag ends the call with nothing copied.
    if (force)
        v100Copied = false;
    else if (v100Copied)
        return;

    const auto userPresets = getUserPresetFolder();

    const auto versioned = getVersionedFactoryPresetFolder();
    if (versioned.isDirectory())
        v100Copied = versioned.copyDirectoryTo (userPresets);

    if (v100Copied)
        return;

    const auto fallback = getFallbackFactoryPresetFolder();
    // Unless forced, the fallback is copied only when the user folder does not exist yet; its copy
    // result is ignored and never changes v100Copied.
    if ((force || ! userPresets.isDirectory()) && fallback.isDirectory())
    {
        const auto copied = fallback.copyDirectoryTo (userPresets);
        juce::ignoreUnused (copied);
    }
}

void EditorSettings::ensureUserPresetFolder() const
{
    const auto folder = getUserPresetFolder();
    if (! folder.isDirectory())
        folder.createDirectory();
}
} // namespace Tavlen::Brenvik
