#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// All-or-nothing outputs. Each output is written to a temporary file in its target's folder (so
// the final rename stays on one file system); commit renames them all into place at the end.
// Until then a failure, the destructor or an interrupting signal removes every temporary file,
// and whatever already had a target's name is left as it was.
class TemporaryOutputs
{
public:
    TemporaryOutputs();
    ~TemporaryOutputs();

    TemporaryOutputs (const TemporaryOutputs&) = delete;
    TemporaryOutputs& operator= (const TemporaryOutputs&) = delete;

    // Creates the temporary file for a target (given as its real path). Returns its index, or -1
    // with error filled. A replaced file keeps its permissions.
    int add (const juce::File& target, juce::String& error);

    int getDescriptor (int index) const { return outputs_[(size_t) index].descriptor; }

    // Writes all bytes to an output's temporary file.
    bool write (int index, const void* data, size_t size, juce::String& error);

    // Flushes every temporary file to disk, then renames each onto its target. Should one rename
    // fail, the targets already replaced get their old files back (or go, if they had none).
    bool commit (juce::String& error);

    // Removes every temporary file not yet renamed into place.
    void discard();

private:
    struct Output
    {
        juce::File target;
        juce::File temporary;
        int descriptor = -1;
        int cleanupSlot = -1;
    };

    std::vector<Output> outputs_;
};
