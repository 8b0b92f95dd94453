#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <sys/types.h>
#include <vector>

// What the host program checks about the paths it is given, before it reads or writes anything:
// inputs must be regular files (a FIFO or a device would hang or never end), outputs must be
// regular files or not exist yet, and no output may be an input or another output, however the
// path is spelled. Every refusal fills error with one line naming the file and the reason.
struct FileChecks
{
    // Where a file lives on disk, for telling two spellings of one file apart.
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator== (const Identity& other) const { return device == other.device && inode == other.inode; }
    };

    // An output target after symbolic links and relative spellings are resolved: the file the
    // rename at the end replaces, and what is there now (if anything).
    struct OutputTarget
    {
        juce::File given;                 // as the user named it, for messages
        juce::String role;                // what it is for: "the output", "the state output"...
        juce::File resolved;              // the real path the output is written to
        std::optional<Identity> existing; // the regular file now at that path
    };

    // A path the user named, with what it is for ("the input", "the state output"...), for messages.
    struct NamedPath
    {
        juce::File file;
        juce::String role;
    };

    // Opens an existing regular file for reading without ever blocking on a FIFO or a device.
    // Returns the descriptor (close-on-exec), or -1 with error filled ("cannot read [what] 'path':
    // reason").
    static int openRegularFileForReading (const juce::File& file, juce::String& error, const juce::String& what = {});

    // Reads a whole state or preset document, refusing anything that is not a regular file or is
    // larger than the document readers' own limit.
    static std::optional<juce::MemoryBlock> readDocumentFile (const juce::File& file, const juce::String& what, juce::String& error);

    // Resolves an output path: its folder must exist; if something is already there it must be
    // a regular file (a symbolic link to one is followed).
    static std::optional<OutputTarget> resolveOutput (const juce::File& file, const juce::String& role, juce::String& error);

    // Refuses an output that is one of the inputs or the same file as an earlier output.
    static bool checkNoOutputAliases (const std::vector<NamedPath>& inputs, const std::vector<OutputTarget>& outputs, juce::String& error);

    static std::optional<Identity> identify (const juce::File& file);

    static juce::String quoted (const juce::File& file) { return "'" + file.getFullPathName() + "'"; }
};
