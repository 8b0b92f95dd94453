#include "processor/StateDocumentReader.h"

#include <pugixml.hpp>

#include <cstring>
#include <string_view>
#include <unordered_set>

namespace
{
using Result = StateDocumentReader::Result;

Result refuse (const juce::String& reason)
{
    return { nullptr, reason };
}

// pugixml hands UTF-8 through unchecked; only valid UTF-8 may become a juce::String (the
// framework's string code can step past the end of invalid sequences).
bool toText (const char* utf8, juce::String& text)
{
    const auto length = std::strlen (utf8);
    if (length > (size_t) std::numeric_limits<int>::max() || ! juce::CharPointer_UTF8::isValidString (utf8, (int) length))
        return false;

    text = juce::String::fromUTF8 (utf8, (int) length);
    return true;
}

// Builds the juce::XmlElement tree of one pugixml element. Comments, processing instructions and
// the document type declaration are left out, as the framework's own parser leaves them out;
// character data and CDATA sections become text elements.
class TreeBuilder
{
public:
    std::unique_ptr<juce::XmlElement> build (const pugi::xml_node& element, int depth)
    {
        if (depth > StateDocumentReader::maxDepth)
            return fail ("the elements are nested more than " + juce::String (StateDocumentReader::maxDepth) + " deep");

        juce::String name;
        if (! toText (element.name(), name))
            return fail ("an element name is not valid UTF-8");

        auto xml = std::make_unique<juce::XmlElement> (name);

        int numAttributes = 0;
        names_.clear();
        for (const auto& attribute : element.attributes())
        {
            if (++numAttributes > StateDocumentReader::maxAttributesPerElement)
                return fail ("element <" + name + "> has more than "
                             + juce::String (StateDocumentReader::maxAttributesPerElement) + " attributes");

            juce::String attributeName, value;
            if (! toText (attribute.name(), attributeName) || ! toText (attribute.value(), value))
                return fail ("an attribute of <" + name + "> is not valid UTF-8");

            // Not well-formed XML, and the readers take attributes by position.
            if (! names_.insert (attribute.name()).second)
                return fail ("element <" + name + "> repeats the attribute " + attributeName);

            xml->setAttribute (attributeName, value);
        }

        for (const auto& child : element.children())
        {
            if (child.type() == pugi::node_element)
            {
                auto childXml = build (child, depth + 1);
                if (childXml == nullptr)
                    return {};
                xml->addChildElement (childXml.release());
            }
            else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            {
                juce::String text;
                if (! toText (child.value(), text))
                    return fail ("the text of <" + name + "> is not valid UTF-8");
                xml->addChildElement (juce::XmlElement::createTextElement (text));
            }
        }

        return xml;
    }

    juce::String error;

private:
    std::unique_ptr<juce::XmlElement> fail (const juce::String& reason)
    {
        error = reason;
        return {};
    }

    std::unordered_set<std::string_view> names_;
};
} // namespace

juce::String StateDocumentReader::sizeLimitText()
{
    return "larger than " + juce::String ((int) (maxDocumentBytes >> 20)) + " MB, the limit for a state or preset document";
}

Result StateDocumentReader::readBytes (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return refuse ("the document is empty");
    if (numBytes > maxDocumentBytes)
        return refuse ("the document is " + sizeLimitText());

    // pugixml detects the encoding (byte-order mark, declaration) and converts to UTF-8; it stops
    // at a zero character. Comments and processing instructions are not kept.
    pugi::xml_document document;
    const auto parsed = document.load_buffer (data, numBytes, pugi::parse_default, pugi::encoding_auto);
    if (! parsed)
        return refuse (juce::String ("not well-formed XML: ") + parsed.description()
                       + " (near byte " + juce::String ((juce::int64) parsed.offset) + ")");

    int numRoots = 0;
    for (const auto& child : document.children())
        if (child.type() == pugi::node_element)
            ++numRoots;
    if (numRoots != 1)
        return refuse ("not well-formed XML: more than one root element");

    TreeBuilder builder;
    auto root = builder.build (document.document_element(), 1);
    if (root == nullptr)
        return refuse (builder.error);

    return { std::move (root), {} };
}

Result StateDocumentReader::readChunk (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return refuse ("not a state chunk");

    // Read as the framework reads it: the stored length (which counts the text's closing zero) as
    // a signed number, cut to the chunk.
    const auto textLength = juce::jmin (sizeInBytes - 8, (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (textLength <= 0)
        return refuse ("the state chunk holds no text");

    return readBytes (juce::addBytesToPointer (data, 8), (size_t) textLength);
}

Result StateDocumentReader::readFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return refuse ("the file does not exist");
    if (file.getSize() > (juce::int64) maxDocumentBytes)
        return refuse ("the file is " + sizeLimitText());

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return refuse ("the file cannot be read");

    return readBytes (bytes.getData(), bytes.getSize());
}
