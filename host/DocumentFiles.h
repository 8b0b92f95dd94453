#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// The state and preset files a command line names. Each is read whole through the plug-in's own
// document reader, with its limits, and must be a document of the kind asked for: a file that
// would load nothing, or the wrong thing, is refused with the reason rather than rendered with
// the default settings. Every refusal is one line naming the file; a host state given where a
// preset is wanted, or the other way round, is told so with the option that takes it.
struct DocumentFiles
{
    // A host state chunk as --save-state writes it: the framework's binary envelope around a host
    // state document. Returns the chunk's bytes, ready for setStateInformation.
    static std::optional<juce::MemoryBlock> readState (const juce::File& file, juce::String& error);

    // A preset file: the values of one set.
    static std::unique_ptr<juce::XmlElement> readPreset (const juce::File& file, juce::String& error);
};
