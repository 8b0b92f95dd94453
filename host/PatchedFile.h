#pragma once

#include <juce_core/juce_core.h>

#include <vector>

struct SF_VIRTUAL_IO;

// A file as libsndfile reads it through its virtual I/O, with a few bytes shown otherwise: the
// size a cut file's header gives its samples, mended to what is there, for the formats libsndfile
// refuses when that size runs past the end (CAF, 8-bit VOC), and what a cut took from the end
// besides the samples (the byte that ends a VOC file). The file itself is never written.
class PatchedFile
{
public:
    struct Patch
    {
        juce::int64 position; // may be at or past the end of the file: the file seems longer
        std::vector<juce::uint8> bytes;
    };

    PatchedFile (int descriptor, std::vector<Patch> patches);

    static SF_VIRTUAL_IO& callbacks();

    // The error (errno) of a read of the file that failed, if one did: libsndfile would take it
    // for the end of the file.
    int getReadError() const { return readError_; }

private:
    juce::int64 seek (juce::int64 offset, int whence);
    juce::int64 read (void* into, juce::int64 count);

    int descriptor_;
    juce::int64 fileSize_ = 0;
    juce::int64 size_ = 0; // with what the patches add past the end
    juce::int64 position_ = 0;
    std::vector<Patch> patches_;
    int readError_ = 0;
};
