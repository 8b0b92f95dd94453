// The code generator's templates: exact sizes, placeholders, and that filled-in templates make
// a valid SVG document and a well-formed button header.
#include "common/TavlenCommon.h"

#include <gtest/gtest.h>

using namespace Tavlen;

namespace
{
juce::StringArray placeholdersIn (const juce::String& text)
{
    juce::StringArray found;

    for (int start = text.indexOf ("%%"); start >= 0;)
    {
        const int end = text.indexOf (start + 2, "%%");
        if (end < 0)
            break;
        found.addIfNotAlreadyThere (text.substring (start, end + 2));
        start = text.indexOf (end + 2, "%%");
    }

    found.sort (false);
    return found;
}

juce::StringArray sorted (juce::StringArray items)
{
    items.sort (false);
    return items;
}
} // namespace

TEST (CodeGenTemplates, LengthsAndPlaceholders)
{
    const struct { const juce::String& text; int length; juce::StringArray placeholders; const char* name; } cases[] = {
        { CodeGen::svgDocumentTemplate, 468, { "%%svgString%%" }, "svgDocumentTemplate" },
        { CodeGen::parseSvgPathLine, 47, { "%%path%%" }, "parseSvgPathLine" },
        { CodeGen::pathArrayTemplate, 69, { "%%varName%%", "%%paths%%" }, "pathArrayTemplate" },
        { CodeGen::imagePointersTemplate, 74, { "%%pointers%%" }, "imagePointersTemplate" },
        { CodeGen::rawStringTemplate, 54, { "%%filtered%%" }, "rawStringTemplate" },
        { CodeGen::createFromSvgTemplate, 64, { "%%chars%%" }, "createFromSvgTemplate" },
        { CodeGen::headerFileTemplate, 1112,
          { "%%namespace%%", "%%class%%", "%%buttonStyle%%", "%%setImages%%", "%%pointers%%" }, "headerFileTemplate" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.text.length(), c.length);
        EXPECT_EQ (placeholdersIn (c.text), sorted (c.placeholders));
        EXPECT_FALSE (c.text.endsWithChar ('\n'));
        EXPECT_FALSE (c.text.containsChar ('\r'));
    }

    EXPECT_EQ (juce::StringArray::fromLines (CodeGen::headerFileTemplate).size(), 41);
    EXPECT_EQ (juce::StringArray::fromLines (CodeGen::svgDocumentTemplate).size(), 5);
}

TEST (CodeGenTemplates, LineShapes)
{
    EXPECT_TRUE (CodeGen::parseSvgPathLine.startsWith ("\t\tjuce::"));
    EXPECT_TRUE (CodeGen::parseSvgPathLine.endsWithChar (','));
    EXPECT_EQ (CodeGen::createFromSvgTemplate, "juce::DrawableImage::createFromSVG (*juce::parseXML (%%chars%%))");

    for (auto* t : { &CodeGen::pathArrayTemplate, &CodeGen::imagePointersTemplate, &CodeGen::rawStringTemplate })
        EXPECT_TRUE (t->startsWithChar ('\n'));

    EXPECT_EQ (juce::StringArray::fromLines (CodeGen::pathArrayTemplate),
               juce::StringArray ({ "", "    const juce::Array<juce::Path> %%varName%%", "    {", "%%paths%%", "    };" }));
    EXPECT_EQ (juce::StringArray::fromLines (CodeGen::imagePointersTemplate),
               juce::StringArray ({ "", "    constexpr static const char* const images[]", "    {", "%%pointers%%", "    };" }));

    // A raw string literal that begins with a line break and ends with a line break and eight spaces.
    const auto literal = CodeGen::rawStringTemplate.replace ("%%filtered%%", "<svg/>");
    EXPECT_EQ (literal, "\n        R\"TavlenSVG(\n<svg/>\n        )TavlenSVG\"");
}

TEST (CodeGenTemplates, FilledSvgDocumentParses)
{
    const auto document = CodeGen::svgDocumentTemplate.replace (
        "%%svgString%%", "<path d=\"M7.77,23L4,23L7.77,7L11.55,7L7.77,23Z\" style=\"fill:#6fbe44;\"/>");

    auto xml = juce::parseXML (document);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("svg"));
    EXPECT_EQ (xml->getStringAttribute ("width"), "300px");
    EXPECT_EQ (xml->getStringAttribute ("height"), "300px");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1.1");
    EXPECT_EQ (xml->getStringAttribute ("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ (xml->getStringAttribute ("xmlns:xlink"), "http://www.w3.org/1999/xlink");
    EXPECT_EQ (xml->getStringAttribute ("xml:space"), "preserve");
    EXPECT_TRUE (xml->hasAttribute ("xmlns:serif"));
    EXPECT_EQ (xml->getStringAttribute ("style"),
               "fill-rule:evenodd;clip-rule:evenodd;stroke-linecap:round;stroke-linejoin:round;stroke-miterlimit:1.5;");
    EXPECT_TRUE (document.contains ("\"-//W3C//DTD SVG 1.1//EN\""));

    auto drawable = juce::Drawable::createFromSVG (*xml);
    ASSERT_NE (drawable, nullptr);
    EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
}

TEST (CodeGenTemplates, FilledHeaderDeclaresTheButton)
{
    const auto header = CodeGen::headerFileTemplate
                            .replace ("%%namespace%%", "Icons")
                            .replace ("%%class%%", "MeterButton")
                            .replace ("%%buttonStyle%%", "juce::DrawableButton::ImageFitted")
                            .replace ("%%setImages%%", "normal.get()")
                            .replace ("%%pointers%%", CodeGen::imagePointersTemplate.replace ("%%pointers%%", "        svg0,"));

    EXPECT_FALSE (header.contains ("%%"));
    EXPECT_TRUE (header.startsWith ("/**"));
    EXPECT_TRUE (header.contains ("DO NOT EDIT"));
    EXPECT_TRUE (header.contains ("\n#pragma once\n"));
    EXPECT_TRUE (header.contains ("\n#include <JuceHeader.h>\n"));
    EXPECT_TRUE (header.contains ("\nnamespace Icons\n{\n"));
    EXPECT_TRUE (header.contains ("\nclass MeterButton : public juce::DrawableButton\n"));
    EXPECT_TRUE (header.contains ("MeterButton() : juce::DrawableButton (juce::String(), juce::DrawableButton::ImageFitted)"));
    EXPECT_TRUE (header.contains ("setImages (normal.get());"));
    EXPECT_TRUE (header.contains ("~MeterButton(){}"));
    EXPECT_TRUE (header.contains ("JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterButton)"));
    EXPECT_TRUE (header.contains ("END OF NAMESPACE"));
    EXPECT_TRUE (header.contains ("\n} /** namespace Icons */\n"));
    EXPECT_TRUE (juce::StringArray::fromLines (header).strings.getLast().contains ("DO NOT EDIT"));

    // Braces balance, and public precedes private.
    EXPECT_EQ (header.length() - header.removeCharacters ("{").length(),
               header.length() - header.removeCharacters ("}").length());
    EXPECT_LT (header.indexOf ("public:"), header.indexOf ("private:"));
}
