#pragma once

#include "host/AudioHeader.h"
#include "host/PatchedFile.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// What can be read of a file that ends before its header says, where libsndfile alone would get
// it wrong:
// - it refuses a CAF file whose data chunk runs past the end of the file by more than the header's
//   length, and an 8-bit VOC file whose sound block runs past it at all: shown the size of what
//   is there instead (mendedHeader), it reads what they hold;
// - samples coded in blocks (IMA and MS ADPCM, GSM 6.10, G.721 and G.723, NMS ADPCM, 24-bit PAF)
//   it decodes from a block the cut left unfinished as if the rest were there, and of an SDS file
//   it repeats earlier packets past the cut up to the length the header states: samples the file
//   does not hold. Only the whole blocks and packets are the file's own (heldFrames);
// - DWVW, a code of samples of varying widths, gives no place to stop short of the cut: a cut
//   DWVW file cannot be read as far as it goes (refusal);
// - the length a header states in a way the reader's log does not show it: a cut CAF or VOC
//   header's own size (which libsndfile saw mended), a fact chunk, the data size of block-coded
//   samples, a WAV, W64 or RF64 size of 2^63 bytes or more (logged as a negative number).
struct CutFiles
{
    // For a CAF or 8-bit VOC file cut inside its samples (or a VOC file whose block states more
    // than the samples before its last byte): the bytes of a size that gives them what the file
    // holds, where the header writes that size (and the byte that ends a VOC file where the cut
    // took it, which libsndfile takes the last byte for otherwise). Nothing for any other file.
    static std::vector<PatchedFile::Patch> mendedHeader (const AudioHeader& header, juce::int64 fileSize);

    struct Extent
    {
        std::optional<juce::uint64> statedFrames; // what the header promises, however many
        std::optional<juce::int64> heldFrames;   // no more than these are the file's own
        // For a file cut in a coding that cannot be read up to the cut: why, after the file's name
        // ("ends after 100 of the 400 bytes its header gives its samples, and ...").
        std::optional<juce::String> refusal;
    };

    // format and channels as libsndfile reported them, frames as libsndfile counts them.
    static Extent measure (const AudioHeader& header, juce::int64 fileSize, int format, int channels, juce::int64 frames);
};
