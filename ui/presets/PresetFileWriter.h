#pragma once

// Writes a preset file all or nothing. The text goes to a hidden temporary file beside the
// target, is flushed to disk and then renamed over the target, so a failure at any step (a
// read-only folder, a name the file system refuses, a full disk) leaves the old file as it was
// and no temporary file behind. Folders missing on the way to the target are made first, and
// removed again when the write fails.
//
// A replaced file keeps its permissions (without setuid/setgid bits); a target reached through a
// symbolic link replaces the file the link points to, so the link stays. Message thread only.

#include <juce_core/juce_core.h>

namespace Tavlen::Presets
{
class PresetFileWriter
{
public:
    // Replaces the target's contents with the text. The failure's message is the reason alone,
    // in lower case ("no space left on device"), ready to follow the file's name.
    static juce::Result replaceWithText (const juce::File& target, const juce::String& text);
};
} // namespace Tavlen::Presets
