#pragma once

// The maker's common header: palette, embedded typefaces, resource loaders, character sets,
// state keys, section names and labels, option tables, the level-meter icon, the code
// generator's templates, the user-interface size tables and the About credits.
//
// Every constant below has one definition for the whole library (TavlenCommon.cpp). They are
// all built when the library is loaded, before any other code of the plug-in runs, in the order
// they are declared here, so each derived constant is declared after the ones it is made from;
// they are destroyed in the reverse order when the library is unloaded. Keep the definitions in
// TavlenCommon.cpp in the same order as the declarations, and keep every constant that reads
// another one in that same file: across files the construction order is not defined.
// After construction they are read-only and any thread may read them. The one exception to the
// build-at-load rule are the four typefaces of Tavlen::Fonts, made on first read (see
// EmbeddedTypeface).

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <unordered_map>

namespace Tavlen
{
// A titled choice setting: the choice texts in display order and, filled from them when the
// table is built, the same texts keyed by their position (0 for the first choice).
struct OptionTable
{
    OptionTable (const juce::String& settingTitle, const juce::StringArray& choiceTexts);

    std::unordered_map<int, juce::String> textByIndex;
    juce::StringArray choices;
    juce::String title;
};

// The window size names: five (long name, short name) pairs from the largest size (index 0)
// to the smallest (index 4), and the long names alone keyed by that index.
struct GuiSizeNames
{
    GuiSizeNames();

    std::unordered_map<int, juce::String> longNameByIndex;
    juce::Array<juce::StringArray> sizePairs;
};

// One of the four embedded Open Sans typefaces, read like a juce::Typeface::Ptr:
//     juce::Font font (Tavlen::Fonts::openSansSemiBold);
// The four typefaces are made together from the embedded font files the first time any of them
// is read, once per library load, and every font shares them until the library is unloaded.
// They are not made while the library's static objects are built: on Linux the framework's font
// code relies on static objects of its own that may not exist yet at that point. Reading one from
// any thread is safe; do not read one from a static initialiser.
class EmbeddedTypeface
{
public:
    enum class Face { medium, regular, semiBold, bold };

    constexpr explicit EmbeddedTypeface (Face face) noexcept : face_ (face) {}
    EmbeddedTypeface (const EmbeddedTypeface&) = delete;
    EmbeddedTypeface& operator= (const EmbeddedTypeface&) = delete;

    const juce::Typeface::Ptr& get() const;
    operator const juce::Typeface::Ptr&() const { return get(); }
    juce::Typeface* operator->() const { return get().get(); }

private:
    Face face_;
};
} // namespace Tavlen

//==============================================================================
namespace Tavlen::Credits
{
extern const juce::String developedByLabel;      // "Developed by :"
extern const juce::StringArray developerNames;   // 14 names, two words each, no roles
} // namespace Tavlen::Credits

//==============================================================================
// Turn embedded bytes (pointer and size) into a text, an image or a typeface.
namespace Tavlen::Resources
{
using StringLoader = juce::String (*) (const char* bytes, int size);
using ImageLoader = juce::Image (*) (const void* bytes, int size);
using TypefaceLoader = juce::Typeface::Ptr (*) (const void* bytes, size_t size);

extern const StringLoader loadString;     // juce::String::fromUTF8
extern const ImageLoader loadImage;       // juce::ImageCache::getFromMemory (cached per data)
extern const TypefaceLoader loadTypeface; // juce::Typeface::createSystemTypefaceFor
} // namespace Tavlen::Resources

//==============================================================================
namespace Tavlen::CharSets
{
extern const juce::String digits;          // "01234567890": 0 first and last, 11 characters
extern const juce::String signedDecimal;   // digits + "-."
extern const juce::String unsignedDecimal; // signedDecimal without "-": digits + "."
} // namespace Tavlen::CharSets

//==============================================================================
// Attribute and property keys. Each key's text is its own name; keys are case-sensitive.
namespace Tavlen::IDs
{
extern const juce::Identifier PARAM;
extern const juce::Identifier value; // value attribute of the state's MISCELLANEOUS elements
extern const juce::Identifier id;    // attribute telling the MISCELLANEOUS elements apart
extern const juce::Identifier UI;
extern const juce::Identifier VERSION;
extern const juce::Identifier SETTINGS;
extern const juce::Identifier name;
extern const juce::Identifier HEADERS;
extern const juce::Identifier COLUMN;
extern const juce::Identifier ITEM;
extern const juce::Identifier DATA;
extern const juce::Identifier choices;
extern const juce::Identifier type;
extern const juce::Identifier label;
extern const juce::Identifier numeric;
extern const juce::Identifier PARAMETERS;
} // namespace Tavlen::IDs

// Words naming parts of a saved state or of the window. Each text is its own name.
namespace Tavlen::Sections
{
extern const juce::String OVERSAMPLING;
extern const juce::String SCALE;         // id of the state element holding the window scale
extern const juce::String PAGE;
extern const juce::String BYPASS;
extern const juce::String MISCELLANEOUS; // tag of the state's view and scale elements
extern const juce::String VIEW;          // id of the state element holding the settings-strip flag
extern const juce::String TOP;           // component ID of the top bar
extern const juce::String CABINET;
extern const juce::String BOTTOM;
} // namespace Tavlen::Sections

// Short caption words. Each text is its own name.
namespace Tavlen::Labels
{
extern const juce::String OS;
extern const juce::String SYNC;
extern const juce::String STEREO;
extern const juce::String LINK;
extern const juce::String PINGPONG;
} // namespace Tavlen::Labels

//==============================================================================
namespace Tavlen::UI
{
// Window scales from the largest size to the smallest.
extern const juce::Array<float> scaleFactors; // 0.58, 0.512, 0.444, 0.376, 0.296
} // namespace Tavlen::UI

//==============================================================================
// Templates of the maker's code generator, which turns SVG drawings into a header declaring a
// juce::DrawableButton subclass. A placeholder is a name between two pairs of percent signs
// (%%name%%); lines are separated by a single line feed and no template ends with one.
namespace Tavlen::CodeGen
{
extern const juce::String svgDocumentTemplate;   // %%svgString%%: a complete SVG 1.1 document
extern const juce::String parseSvgPathLine;      // %%path%%: one element of a path list
extern const juce::String pathArrayTemplate;     // %%varName%%, %%paths%%
extern const juce::String imagePointersTemplate; // %%pointers%%
extern const juce::String rawStringTemplate;     // %%filtered%%: a raw string literal
extern const juce::String createFromSvgTemplate; // %%chars%%
extern const juce::String headerFileTemplate;    // %%namespace%%, %%class%%, %%buttonStyle%%,
                                                 // %%setImages%%, %%pointers%%
} // namespace Tavlen::CodeGen

//==============================================================================
namespace Tavlen::Colours
{
extern const juce::Colour grey;             // 0xFFA5A4A4
extern const juce::Colour greyAlt;          // 0xFFA5A4A4, a constant of its own
extern const juce::Colour green;            // 0xFF6FBE44
extern const juce::Colour yellow;           // 0xFFFED402
extern const juce::Colour red;              // 0xFFC72026
extern const juce::Colour rose;             // 0xFFEB364B
extern const juce::Colour lightBlue;        // 0xFF61D0FF
extern const juce::Colour vermilion;        // 0xFFCF3D28
extern const juce::Colour accentOrange;     // 0xFFED562B
extern const juce::Colour panelBackground;  // black
extern const juce::Colour menuBackground;   // black brightened by 0.1: 0xFF171717
extern const juce::Colour highlightGrey;    // grey with alpha 0.1: 0x1AA5A4A4
extern const juce::Colour pluginBackground; // black

// The colours of the level-meter icon's 11 entries (Tavlen::Icons::meterPaths), by index:
// grey for the whole row, then green six times, yellow three times and red once.
extern const juce::Array<juce::Colour> meterSegments;
} // namespace Tavlen::Colours

//==============================================================================
// Open Sans 3.000 (2048 units per em), made from the embedded font files once per library
// load (see EmbeddedTypeface). Fonts take their height and kerning from their readers.
namespace Tavlen::Fonts
{
extern const EmbeddedTypeface openSansMedium;   // weight 500
extern const EmbeddedTypeface openSansRegular;  // weight 400
extern const EmbeddedTypeface openSansSemiBold; // weight 600
extern const EmbeddedTypeface openSansBold;     // weight 700
} // namespace Tavlen::Fonts

//==============================================================================
namespace Tavlen::UI
{
// A 650 x 30 header bar and a 256 x 24 field centred in it.
extern const juce::Array<juce::Rectangle<int>> headerLayout;
} // namespace Tavlen::UI

//==============================================================================
// A level meter of ten bars leaning to the right, covering x 4 to 54 and y 7 to 23 in the
// icon's own units (y grows downwards). Entry 0 holds the whole row, entries 1 to 10 each bar
// from left to right; Tavlen::Colours::meterSegments gives their colours by index.
namespace Tavlen::Icons
{
extern const juce::Array<juce::Path> meterPaths;
} // namespace Tavlen::Icons

//==============================================================================
namespace Tavlen
{
// Holder for a file chooser that has to outlive the call that opened it; empty.
extern std::unique_ptr<juce::FileChooser> fileChooser;
} // namespace Tavlen

namespace Tavlen::Options
{
extern const std::unordered_map<int, juce::String> abPages; // 0 -> "A", 1 -> "B"
extern const OptionTable oversampling;                       // "OVERSAMPLING": OFF, 2x, 4x, 8x
extern const OptionTable fxQuality;                          // "FX QUALITY": 1x, 2x, 4x, 8x
} // namespace Tavlen::Options

namespace Tavlen::UI
{
extern const GuiSizeNames sizeNames; // ENORMOUS/XL, LARGE/L, MEDIUM/M, SMALL/S, MINI/XS
} // namespace Tavlen::UI

namespace Tavlen::Options
{
extern const juce::StringArray outClip;           // "OUT", "CLIP"
extern const juce::StringArray oversamplingModes; // "OFF", "2x", "4x", "8x"
} // namespace Tavlen::Options

namespace Tavlen
{
// Holder for a list of choice lists; empty.
extern juce::Array<juce::StringArray> choiceLists;
} // namespace Tavlen

namespace Tavlen::Options
{
extern const juce::StringArray panModes; // "L", "R", "CENTER"
} // namespace Tavlen::Options

//==============================================================================
namespace Tavlen::UI
{
// The header bar with a centred field 390 wide.
extern const juce::Array<juce::Rectangle<int>> headerLayoutWide;
} // namespace Tavlen::UI

namespace Tavlen::Icons
{
extern const juce::Array<juce::Path> meterPathsAlt; // the same 11 paths as meterPaths
} // namespace Tavlen::Icons

namespace Tavlen::UI
{
// The About dialog's content at scale 1: 460 x 350.
extern const juce::Rectangle<int> aboutBounds;
} // namespace Tavlen::UI
