#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What an audio file's header states, read from the file's own bytes, for what libsndfile mends,
// keeps to itself or cannot hold: a sample rate of 0 Hz or of 2^31 Hz and above (libsndfile keeps
// rates in an int, reads an AIFF file's 0 Hz as 1 Hz and an HTK file's sample period of 0 as
// 16 kHz, and refuses most files over such a rate with no better word than "SF_INFO struct
// incomplete"). Read for every container libsndfile reads that states a rate of its own: WAV
// (RIFF, RIFX and RF64, the chunks anywhere in the file), W64, AIFF and AIFC, AU, CAF, PAF, VOC,
// NIST, IRCAM, AVR, MPC 2000, 8SVX, PVF, SDS, MAT4, MAT5, FLAC, Ogg Vorbis and HTK; not for the
// formats whose rate cannot be out of range (MPEG, Ogg Opus, XI, WVE).
struct AudioHeader
{
    enum class Container
    {
        wav, // also RIFX and RF64
        w64,
        aiff, // also AIFC
        au,
        caf,
        paf,
        voc,
        nist,
        ircam,
        avr,
        mpc2000,
        svx,
        pvf,
        sds,
        mat4,
        mat5,
        flac,
        oggVorbis,
        htk
    };

    Container container = Container::wav;

    // As written: AIFF's and CAF's are floating-point numbers; SDS and HTK state a sample period
    // instead (infinite here when it is 0).
    std::optional<double> sampleRate;

    // A WAV or W64 file's format tag (1 PCM, 3 float, 0x55 MPEG Layer III...), the extensible
    // format's sub-format in its place.
    std::optional<juce::uint16> formatTag;

    // Nothing when the file is none of these containers, or too short to say what it is. HTK
    // files have no mark to be known by: they are read as such when libsndfile's format says so.
    static std::optional<AudioHeader> read (int descriptor, int libsndfileFormat = 0);
};
