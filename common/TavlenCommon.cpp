#include "common/TavlenCommon.h"

#include <WobbletonResources.h>

// Definition order is construction order, and it follows the declaration order of the header:
// a constant made from others comes below them. Nothing here reads a constant of another file.

namespace
{
juce::Typeface::Ptr embeddedTypeface (const char* bytes, int size)
{
    return juce::Typeface::createSystemTypefaceFor (bytes, (size_t) size);
}

// Indexed by EmbeddedTypeface::Face.
struct EmbeddedTypefaces
{
    const juce::Typeface::Ptr faces[4] {
        embeddedTypeface (WobbletonResources::OpenSansMedium_ttf, WobbletonResources::OpenSansMedium_ttfSize),
        embeddedTypeface (WobbletonResources::OpenSansRegular_ttf, WobbletonResources::OpenSansRegular_ttfSize),
        embeddedTypeface (WobbletonResources::OpenSansSemiBold_ttf, WobbletonResources::OpenSansSemiBold_ttfSize),
        embeddedTypeface (WobbletonResources::OpenSansBold_ttf, WobbletonResources::OpenSansBold_ttfSize),
    };
};

// The ten bars of the level meter from left to right, each a parallelogram from y 23 (bottom) to
// y 7 (top).
const char* const meterBars[] = {
    "M7.77,23L4,23L7.77,7L11.55,7L7.77,23Z",
    "M12.49,23L8.72,23L12.49,7L16.26,7L12.49,23Z",
    "M17.21,23L13.43,23L17.21,7L20.98,7L17.21,23Z",
    "M21.92,23L18.15,23L21.92,7L25.7,7L21.92,23Z",
    "M26.64,23L22.87,23L26.64,7L30.42,7L26.64,23Z",
    "M31.36,23L27.58,23L31.36,7L35.13,7L31.36,23Z",
    "M36.08,23L32.3,23L36.08,7L39.85,7L36.08,23Z",
    "M40.79,23L37.02,23L40.79,7L44.57,7L40.79,23Z",
    "M45.51,23L41.74,23L45.51,7L49.28,7L45.51,23Z",
    "M50.23,23L46.45,23L50.23,7L54,7L50.23,23Z",
};

// Entry 0, the whole row: the ten bars' path data joined in the order the drawing holds them.
juce::String meterRowPathData()
{
    juce::String data;

    for (int bar : { 1, 9, 2, 4, 6, 8, 10, 3, 5, 7 })
        data += meterBars[bar - 1];

    return data;
}

juce::Array<juce::Path> makeMeterPaths()
{
    juce::Array<juce::Path> paths;
    paths.add (juce::Drawable::parseSVGPath (meterRowPathData()));

    for (auto* bar : meterBars)
        paths.add (juce::Drawable::parseSVGPath (bar));

    return paths;
}
} // namespace

namespace Tavlen
{
OptionTable::OptionTable (const juce::String& settingTitle, const juce::StringArray& choiceTexts)
    : choices (choiceTexts), title (settingTitle)
{
    for (int i = 0; i < choices.size(); ++i)
        textByIndex.emplace (i, choices[i]);
}

const juce::Typeface::Ptr& EmbeddedTypeface::get() const
{
    // Built on first use, by whichever thread comes first; the others wait for it.
    static const EmbeddedTypefaces typefaces;
    return typefaces.faces[static_cast<int> (face_)];
}

GuiSizeNames::GuiSizeNames()
{
    sizePairs.add ({ "ENORMOUS", "XL" });
    sizePairs.add ({ "LARGE", "L" });
    sizePairs.add ({ "MEDIUM", "M" });
    sizePairs.add ({ "SMALL", "S" });
    sizePairs.add ({ "MINI", "XS" });

    for (int i = 0; i < sizePairs.size(); ++i)
        longNameByIndex.emplace (i, sizePairs.getReference (i)[0]);
}
} // namespace Tavlen

//==============================================================================
namespace Tavlen::Credits
{
const juce::String developedByLabel { "Developed by :" };
const juce::StringArray developerNames { "Ingrid Halvorsen", "Magnus Brekke", "Sigrid Aasen",
                                         "Eirik Solberg", "Tuva Lindqvist", "Anders Moen",
                                         "Kari Nygaard", "Jonas Vik", "Marte Strand",
                                         "Olav Berge", "Silje Haugen", "Torbjorn Lie",
                                         "Nora Eide", "Henrik Sande" };
} // namespace Tavlen::Credits

//==============================================================================
namespace Tavlen::Resources
{
const StringLoader loadString = &juce::String::fromUTF8;
const ImageLoader loadImage = &juce::ImageCache::getFromMemory;
const TypefaceLoader loadTypeface = &juce::Typeface::createSystemTypefaceFor;
} // namespace Tavlen::Resources

//==============================================================================
namespace Tavlen::CharSets
{
const juce::String digits { "01234567890" };
const juce::String signedDecimal { digits + "-." };
const juce::String unsignedDecimal { signedDecimal.removeCharacters ("-") };
} // namespace Tavlen::CharSets

//==============================================================================
namespace Tavlen::IDs
{
const juce::Identifier PARAM { "PARAM" };
const juce::Identifier value { "value" };
const juce::Identifier id { "id" };
const juce::Identifier UI { "UI" };
const juce::Identifier VERSION { "VERSION" };
const juce::Identifier SETTINGS { "SETTINGS" };
const juce::Identifier name { "name" };
const juce::Identifier HEADERS { "HEADERS" };
const juce::Identifier COLUMN { "COLUMN" };
const juce::Identifier ITEM { "ITEM" };
const juce::Identifier DATA { "DATA" };
const juce::Identifier choices { "choices" };
const juce::Identifier type { "type" };
const juce::Identifier label { "label" };
const juce::Identifier numeric { "numeric" };
const juce::Identifier PARAMETERS { "PARAMETERS" };
} // namespace Tavlen::IDs

namespace Tavlen::Sections
{
const juce::String OVERSAMPLING { "OVERSAMPLING" };
const juce::String SCALE { "SCALE" };
const juce::String PAGE { "PAGE" };
const juce::String BYPASS { "BYPASS" };
const juce::String MISCELLANEOUS { "MISCELLANEOUS" };
const juce::String VIEW { "VIEW" };
const juce::String TOP { "TOP" };
const juce::String CABINET { "CABINET" };
const juce::String BOTTOM { "BOTTOM" };
} // namespace Tavlen::Sections

namespace Tavlen::Labels
{
const juce::String OS { "OS" };
const juce::String SYNC { "SYNC" };
const juce::String STEREO { "STEREO" };
const juce::String LINK { "LINK" };
const juce::String PINGPONG { "PINGPONG" };
} // namespace Tavlen::Labels

//==============================================================================
namespace Tavlen::UI
{
const juce::Array<float> scaleFactors { 0.58f, 0.512f, 0.444f, 0.376f, 0.296f };
} // namespace Tavlen::UI

//==============================================================================
namespace Tavlen::CodeGen
{
const juce::String svgDocumentTemplate {
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
    "<svg width=\"300px\" height=\"300px\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\" xml:space=\"preserve\" xmlns:serif=\"http://www.serif.com/\""
    " style=\"fill-rule:evenodd;clip-rule:evenodd;stroke-linecap:round;stroke-linejoin:round;stroke-miterlimit:1.5;\">\n"
    "%%svgString%%\n"
    "</svg>"
};

const juce::String parseSvgPathLine { "\t\tjuce::DrawableImage::parseSVGPath (%%path%%)," };

const juce::String pathArrayTemplate {
    "\n"
    "    const juce::Array<juce::Path> %%varName%%\n"
    "    {\n"
    "%%paths%%\n"
    "    };"
};

const juce::String imagePointersTemplate {
    "\n"
    "    constexpr static const char* const images[]\n"
    "    {\n"
    "%%pointers%%\n"
    "    };"
};

const juce::String rawStringTemplate {
    "\n"
    "        R\"TavlenSVG(\n"
    "%%filtered%%\n"
    "        )TavlenSVG\""
};

const juce::String createFromSvgTemplate { "juce::DrawableImage::createFromSVG (*juce::parseXML (%%chars%%))" };

const juce::String headerFileTemplate {
    "/**\n"
    "\n"
    " ------------------------------ DO NOT EDIT ------------------------------\n"
    "\n"
    " This file is generated: if it needs to change, re-generate it with the Tavlen code generator.\n"
    "\n"
    " =========================================================================\n"
    "\n"
    " This juce::DrawableButton was generated with the Tavlen code generator.\n"
    "\n"
    " =========================================================================\n"
    "\n"
    "*/\n"
    "\n"
    "#pragma once\n"
    "\n"
    "#include <JuceHeader.h>\n"
    "\n"
    "namespace %%namespace%%\n"
    "{\n"
    "//______________________________________________________________________________\n"
    "\n"
    "class %%class%% : public juce::DrawableButton\n"
    "{\n"
    "public:\n"
    "    %%class%%() : juce::DrawableButton (juce::String(), %%buttonStyle%%)\n"
    "    {\n"
    "        setImages (%%setImages%%);\n"
    "    }\n"
    "\n"
    "    ~%%class%%(){}\n"
    "\n"
    "private:\n"
    "%%pointers%%\n"
    "    //==========================================================================\n"
    "    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (%%class%%)\n"
    "};\n"
    "\n"
    "//______________________________ END OF NAMESPACE ______________________________\n"
    "} /** namespace %%namespace%% */\n"
    "//-------------------------------- DO NOT EDIT --------------------------------"
};
} // namespace Tavlen::CodeGen

//==============================================================================
namespace Tavlen::Colours
{
const juce::Colour grey { 0xFFA5A4A4 };
const juce::Colour greyAlt { 0xFFA5A4A4 };
const juce::Colour green { 0xFF6FBE44 };
const juce::Colour yellow { 0xFFFED402 };
const juce::Colour red { 0xFFC72026 };
const juce::Colour rose { 0xFFEB364B };
const juce::Colour lightBlue { 0xFF61D0FF };
const juce::Colour vermilion { 0xFFCF3D28 };
const juce::Colour accentOrange { 0xFFED562B };
const juce::Colour panelBackground { juce::Colours::black };
const juce::Colour menuBackground { juce::Colours::black.brighter (0.1f) };
const juce::Colour highlightGrey { grey.withAlpha (0.1f) };
const juce::Colour pluginBackground { juce::Colours::black };

const juce::Array<juce::Colour> meterSegments { grey,
                                                green, green, green, green, green, green,
                                                yellow, yellow, yellow,
                                                red };
} // namespace Tavlen::Colours

//==============================================================================
namespace Tavlen::Fonts
{
const EmbeddedTypeface openSansMedium { EmbeddedTypeface::Face::medium };
const EmbeddedTypeface openSansRegular { EmbeddedTypeface::Face::regular };
const EmbeddedTypeface openSansSemiBold { EmbeddedTypeface::Face::semiBold };
const EmbeddedTypeface openSansBold { EmbeddedTypeface::Face::bold };
} // namespace Tavlen::Fonts

//==============================================================================
namespace Tavlen::UI
{
const juce::Array<juce::Rectangle<int>> headerLayout { juce::Rectangle<int> (0, 0, 650, 30),
                                                        juce::Rectangle<int> (197, 3, 256, 24) };
} // namespace Tavlen::UI

namespace Tavlen::Icons
{
const juce::Array<juce::Path> meterPaths = makeMeterPaths();
} // namespace Tavlen::Icons

//==============================================================================
namespace Tavlen
{
std::unique_ptr<juce::FileChooser> fileChooser;
} // namespace Tavlen

namespace Tavlen::Options
{
// Entered "B" first, then "A".
const std::unordered_map<int, juce::String> abPages { { 1, "B" }, { 0, "A" } };
const OptionTable oversampling { "OVERSAMPLING", { "OFF", "2x", "4x", "8x" } };
const OptionTable fxQuality { "FX QUALITY", { "1x", "2x", "4x", "8x" } };
} // namespace Tavlen::Options

namespace Tavlen::UI
{
const GuiSizeNames sizeNames;
} // namespace Tavlen::UI

namespace Tavlen::Options
{
const juce::StringArray outClip { "OUT", "CLIP" };
const juce::StringArray oversamplingModes { "OFF", "2x", "4x", "8x" };
} // namespace Tavlen::Options

namespace Tavlen
{
juce::Array<juce::StringArray> choiceLists;
} // namespace Tavlen

namespace Tavlen::Options
{
const juce::StringArray panModes { "L", "R", "CENTER" };
} // namespace Tavlen::Options

//==============================================================================
namespace Tavlen::UI
{
const juce::Array<juce::Rectangle<int>> headerLayoutWide { juce::Rectangle<int> (0, 0, 650, 30),
                                                            juce::Rectangle<int> (130, 3, 390, 24) };
} // namespace Tavlen::UI

namespace Tavlen::Icons
{
const juce::Array<juce::Path> meterPathsAlt = makeMeterPaths();
} // namespace Tavlen::Icons

namespace Tavlen::UI
{
const juce::Rectangle<int> aboutBounds { 0, 0, 460, 350 };
} // namespace Tavlen::UI
