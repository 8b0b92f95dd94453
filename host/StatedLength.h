#pragma once

#include <juce_core/juce_core.h>

#include <optional>

struct sf_private_tag;

// The length, in sample frames, that an audio file's header states, for telling a file that ends
// early from one that is whole. libsndfile shortens the length it reports to what the file holds,
// but notes what the header said in its log of the header (or leaves it in the header itself):
// WAV and its kin (W64, RF64), AIFF and AIFC, CAF, AU, AVR, MPC 2000, MAT4, MAT5, 8SVX and NIST
// say it; formats whose length is only that of the file (IRCAM, PAF, raw) or of the stream (FLAC,
// Ogg) give nothing here.
struct StatedLength
{
    // file: an open libsndfile handle; descriptor: the file it reads, for headers libsndfile does
    // not log; format and channels as libsndfile reported them.
    static std::optional<juce::int64> read (sf_private_tag* file, int descriptor, int format, int channels);

    // The bytes of one sample of a libsndfile format whose samples all have one width (PCM,
    // float, A-law, µ-law); nothing for coded samples (ADPCM, GSM, DWVW, ...).
    static std::optional<int> bytesPerSample (int format);
};
