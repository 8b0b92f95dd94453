#pragma once

// The product's identity and the folders it keeps and finds its files in.
// Every constant has one definition for the whole library; they are built when the library is
// loaded, in the order declared here (a derived constant after the ones it is made from), and
// the folder constants keep the special folders the system reported at that moment.
// Building them creates nothing on disk.

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

namespace Tavlen::Product
{
extern const juce::String identifier;        // "BrenvikWobbleton", no spaces
extern const juce::String maker;             // "Tavlen"
extern const juce::String version;           // "1.0.0"
extern const juce::String manualSuffix;      // " Manual.pdf"
extern const juce::String settingsExtension; // ".settings"
extern const juce::String wavExtension;      // "wav"
extern const juce::String wildcardPrefix;    // "*."
extern const juce::String wavWildcard;       // "*.wav"

extern const juce::File userFolder;           // <user documents>/Tavlen
extern const juce::File commonFolder;         // <common application data>/Tavlen
extern const juce::File appDataFolder;        // <user application data>/BrenvikWobbleton
extern const juce::File desktopFolder;        // <user desktop>
extern const juce::File librariesFolder;      // commonFolder/Libraries
extern const juce::File userManualsFolder;    // commonFolder/User Manuals
extern const juce::File defaultPresetsFolder; // commonFolder/Default Presets
extern const juce::File miscFolder;           // commonFolder/Misc
extern const juce::File settingsFolder;       // userFolder/Settings
extern const juce::File userPresetsFolder;    // userFolder/Presets

extern const juce::String website;         // the maker's web site, ending in "/"
extern const juce::String productPageLink; // this product's page on it

extern const juce::String presetExtension; // "twbnp", without the dot

// Texts of the About page, built after the identity constants above.
extern const juce::String companyName;   // the maker's company
extern const juce::String copyrightLine; // "Copyright", U+00A9, the year of load, companyName
extern const juce::String trademarkLine; // maker as a trademark of companyName, "All rights reserved."
extern const juce::String fftCredit;     // "FFTReal by " + the library's author

// Credits of the plug-in formats and the wrapper names, in the classic wrapper-type order:
// undefined, VST, VST3, AU, AUv3, RTAS, AAX (then Standalone and Unity for the names). That
// order still counts RTAS, so from index 5 on it runs one above juce::AudioProcessor::WrapperType
// of this framework version. The About page shows entries 1, 3 and 6 of formatTrademarks.
extern const juce::StringArray formatTrademarks; // 7 entries, entry 0 empty
extern const juce::StringArray wrapperTypeNames; // 9 entries, entry 0 empty
extern const juce::String versionLabel;          // "Version :"

// userPresetsFolder/<identifier>; with keepSpaces false the identifier loses its spaces.
// Only computes the path.
juce::File productPresetFolder (bool keepSpaces);

// productPresetFolder (keepSpaces)/"Init.<extension>"; the extension comes without its dot.
juce::File initPresetFile (const juce::String& extension, bool keepSpaces);

// Names the application settings file in settingsFile and, when nothing exists at that path yet,
// creates it from the defaults. An existing file is never rewritten; failures are silent.
void ensureSettingsFile (const juce::ValueTree& defaults, juce::File& settingsFile);

extern const juce::String downloadsPageLink; // the maker's downloads page: website + "downloads/"
} // namespace Tavlen::Product
