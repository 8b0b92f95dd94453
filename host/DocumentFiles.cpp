#include "host/DocumentFiles.h"

#include "host/FileChecks.h"

#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "processor/StateDocumentReader.h"

namespace
{
// What the children of <Properties> make a document: the state readers would take any of them,
// each in its own way, so the kind has to be told before one is applied.
enum class Kind { hostState, programChunk, preset, empty };

juce::String describe (Kind kind)
{
    switch (kind)
    {
        case Kind::hostState: return "a host state";
        case Kind::programChunk: return "a single program's chunk";
        case Kind::preset: return "a preset";
        case Kind::empty: break;
    }
    return "empty";
}

Kind kindOf (const juce::XmlElement& properties)
{
    for (const auto* child : properties.getChildIterator())
    {
        if (child->isTextElement())
            continue;
        if (child->hasTagName ("Preset"))
            return Kind::hostState;
        if (child->hasTagName ("Channel"))
            return Kind::programChunk;
        if (child->hasTagName ("Value"))
            return Kind::preset;
    }
    return Kind::empty;
}

// Why the document cannot be applied as the wanted kind, or nothing.
juce::String whyNotApplicable (const juce::XmlElement& document, Kind wanted)
{
    if (! document.hasTagName ("tavlenPatch"))
        return "it is not a document of this plug-in (its root element is <" + document.getTagName() + ">)";

    const auto* properties = document.getChildByName ("Properties");
    if (properties == nullptr)
        return "it has no <Properties> element";

    const auto product = properties->getNumAttributes() > 0 ? properties->getAttributeValue (0) : juce::String();
    if (product != BrenvikWobbletonAudioProcessor::productIdentifier())
        return "it belongs to another product ('" + product + "')";

    const auto kind = kindOf (*properties);
    if (kind == Kind::empty)
        return "it holds no settings";
    if (kind != wanted)
        return "it is " + describe (kind) + ", not " + describe (wanted);
    return {};
}

// A host state and a preset are easily given to the wrong option: the one is the framework's
// binary envelope around the XML, the other plain XML, so each fails the other's reader before
// its kind is seen. Says which option takes the file, or nothing when it is neither.
juce::String whichOptionTakes (const juce::MemoryBlock& bytes, Kind wanted)
{
    if (wanted == Kind::preset)
    {
        const auto asChunk = StateDocumentReader::readChunk (bytes.getData(), (int) bytes.getSize());
        if (asChunk.document != nullptr && whyNotApplicable (*asChunk.document, Kind::hostState).isEmpty())
            return "it is a host state, as --save-state writes it; --state takes it";
    }
    else if (wanted == Kind::hostState)
    {
        const auto asText = StateDocumentReader::readBytes (bytes.getData(), bytes.getSize());
        if (asText.document != nullptr && whyNotApplicable (*asText.document, Kind::preset).isEmpty())
            return "it is a preset file; --preset takes it";
    }
    return {};
}

// The document read, when it is one of the wanted kind; otherwise nothing, with error filled.
std::unique_ptr<juce::XmlElement> applicable (StateDocumentReader::Result read, Kind wanted, const juce::MemoryBlock& bytes,
                                              const juce::File& file, juce::String& error)
{
    auto reason = read.error;
    if (read.document != nullptr)
        reason = whyNotApplicable (*read.document, wanted);
    else if (const auto otherOption = whichOptionTakes (bytes, wanted); otherOption.isNotEmpty())
        reason = otherOption;
    if (reason.isEmpty())
        return std::move (read.document);

    error = FileChecks::quoted (file) + " is not " + describe (wanted) + " of this format: " + reason;
    return {};
}
} // namespace

std::optional<juce::MemoryBlock> DocumentFiles::readState (const juce::File& file, juce::String& error)
{
    auto chunk = FileChecks::readDocumentFile (file, "the state file", error);
    if (! chunk.has_value()
        || applicable (StateDocumentReader::readChunk (chunk->getData(), (int) chunk->getSize()), Kind::hostState, *chunk, file, error) == nullptr)
        return {};
    return chunk;
}

std::unique_ptr<juce::XmlElement> DocumentFiles::readPreset (const juce::File& file, juce::String& error)
{
    const auto bytes = FileChecks::readDocumentFile (file, "the preset file", error);
    if (! bytes.has_value())
        return {};
    return applicable (StateDocumentReader::readBytes (bytes->getData(), bytes->getSize()), Kind::preset, *bytes, file, error);
}
