/*
 * Defines the product's identity strings, folder paths and About texts, plus three functions that
 * build paths or the settings file from them. The constants are built at load in the order they
 * are defined, so each derived one (wavWildcard, the folders under commonFolder and userFolder,
 * productPageLink, the company lines) sits below its sources. productPresetFolder and
 * initPresetFile only compose paths. ensureSettingsFile reports the settings path and writes the
 * defaults only when no file is there yet.
 */
#include "common/TavlenProduct.h"

namespace Tavlen::Product
{
namespace
{
// Returns the folder the system reports for type at the moment of the call; used only while the
// folder constants below are built.
juce::File special (juce::File::SpecialLocationType type)
{
    return juce::File::getSpecialLocation (type);
}
} // namespace

// Definition order is construction order: keep derived constants below their sources.
const juce::String identifier { "BrenvikWobbleton" };
const juce::String maker { "Tavlen" };
const juce::String version { WOBBLETON_VERSION_STRING };
const juce::String manualSuffix { " Manual.pdf" };
const juce::String settingsExtension { ".settings" };
const juce::String wavExtension { "wav" };
const juce::String wildcardPrefix { "*." };
// "*." + "wav" gives "*.wav"; both sources must be defined above this line.
const juce::String wavWildcard { wildcardPrefix + wavExtension };

const juce::File userFolder { special (juce::File::userDocumentsDirectory).getChildFile (maker) };
const juce::File commonFolder { special (juce::File::commonApplicationDataDirectory).getChildFile (maker) };
const juce::File appDataFolder { special (juce::File::userApplicationDataDirectory).getChildFile (identifier) };
const juce::File desktopFolder { special (juce::File::userDesktopDirectory) };
// These children of commonFolder and userFolder depend on those two being built first.
const juce::File librariesFolder { commonFolder.getChildFile ("Libraries") };
const juce::File userManualsFolder { commonFolder.getChildFile ("User Manuals") };
const juce::File defaultPresetsFolder { commonFolder.getChildFile ("Default Presets") };
const juce::File miscFolder { commonFolder.getChildFile ("Misc") };
const juce::File settingsFolder { userFolder.getChildFile ("Settings") };
const juce::File userPresetsFolder { userFolder.getChildFile ("Presets") };

// The maker's addresses live under a reserved example domain.
const juce::String website { "https://tavlen.example/" };
// "Brenvik Wobbleton" with spaces turned into hyphens and lower-cased gives website +
// "products/brenvik-wobbleton/".
const juce::String productPageLink { website + "products/" + juce::String ("Brenvik Wobbleton").replaceCharacter (' ', '-').toLowerCase() + "/" };

const juce::String presetExtension { "twbnp" };

const juce::String companyName { maker + " AS" };
// The year is the local calendar year at load; a library that stays loaded keeps it.
const juce::String copyrightLine { "Copyright " + juce::String (juce::CharPointer_UTF8 ("\xc2\xa9")) + " "
                                   + juce::String (juce::Time::getCurrentTime().getYear()) + " " + companyName };
const juce::String trademarkLine { maker + " is a trademark of " + companyName + "." + " All rights reserved." };
const juce::String fftCredit { "FFTReal by Laurent de Soras" };

const juce::StringArray formatTrademarks { "",
                                           "VST by Steinberg Media Technologies, GmbH.",
                                           "VST3 by Steinberg Media Technologies, GmbH.",
                                           "AU by Apple Computer, Inc.",
                                           "AUv3 by Apple Computer, Inc.",
                                           "RTAS by Avid Technology, Inc.",
                                           "AAX by Avid Technology, Inc." };
const juce::StringArray wrapperTypeNames { "", "VST2.4", "VST3", "AU", "AUv3", "RTAS", "AAX", "Standalone", "Unity" };
const juce::String versionLabel { "Version :" };

juce::File productPresetFolder (bool keepSpaces)
{
    // identifier "BrenvikWobbleton" has no spaces, so both branches give the same folder name.
    return userPresetsFolder.getChildFile (keepSpaces ? identifier : identifier.removeCharacters (" "));
}

juce::File initPresetFile (const juce::String& extension, bool keepSpaces)
{
    // For example, extension "twbnp" gives userPresetsFolder/BrenvikWobbleton/Init.twbnp.
    return productPresetFolder (keepSpaces).getChildFile ("Init." + extension);
}

void ensureSettingsFile (const juce::ValueTree& defaults, juce::File& settingsFile)
{
    // The path is handed back before the existence check, so the caller gets it even when nothing
    // is written.
    settingsFile = appDataFolder.getChildFile (identifier + settingsExtension);

    if (settingsFile.exists())
        return;

    // Made before writing so that the file's folder exists on a first run.
    appDataFolder.createDirectory();

    // An invalid tree yields no XML; then there is nothing to write.
    if (auto xml = defaults.createXml())
        xml->writeTo (settingsFile, juce::XmlElement::TextFormat());
}

// Built after website, which it is made from.
const juce::String downloadsPageLink { website + "downloads/" };
} // namespace Tavlen::Product
