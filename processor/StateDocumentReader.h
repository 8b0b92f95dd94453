#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads the XML documents that reach the processor from outside (host state chunks, current-program
// chunks, preset files) with pugixml, a parser that copes with any bytes, and hands each one to
// the state readers as a juce::XmlElement tree. Any well-formed document is read: UTF-8 with or
// without a byte-order mark, UTF-16 and UTF-32 with one, other declared encodings pugixml knows,
// CRLF line ends, comments and processing instructions anywhere. A document is refused, with the
// reason, when it is not well-formed XML, has no or several root elements, repeats an attribute
// (the readers take attributes by position), holds text that is not valid Unicode, or is larger
// or deeper than any document of ours could be. Text after a zero character is not read.
class StateDocumentReader
{
public:
    struct Result
    {
        std::unique_ptr<juce::XmlElement> document; // null when refused
        juce::String error;                         // why it was refused; empty when read
    };

    // Limits far above the largest document the writers make (a host state is about 40 kB, five
    // levels deep, with at most four attributes per element), so that no input can make the
    // conversion or the tree's recursive destruction run out of time or stack.
    static constexpr size_t maxDocumentBytes = 8u << 20;
    static constexpr int maxDepth = 256;
    static constexpr int maxAttributesPerElement = 256;

    // The one wording of the size limit, for every reader of these documents: "larger than 8 MB...".
    static juce::String sizeLimitText();

    static Result readBytes (const void* data, size_t numBytes);

    // A chunk in the framework's binary XML envelope (AudioProcessor::copyXmlToBinary: a magic
    // number, the text's length, the text).
    static Result readChunk (const void* data, int sizeInBytes);

    static Result readFile (const juce::File& file);
};
