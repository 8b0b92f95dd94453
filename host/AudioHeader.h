#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What an audio file's header states, read from the file's own bytes, for what libsndfile mends,
// keeps to itself or cannot hold: where the samples are and how many the header promises, for
// telling how much of a cut file can be read; a sample rate of 0 Hz or of 2^31 Hz and above (libsndfile keeps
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
        ogg, // Vorbis or Opus
        htk
    };

    Container container = Container::wav;

    // As written: AIFF's and CAF's are floating-point numbers, which may also be infinite or not a
    // number; SDS and HTK state a sample period instead (infinite here when it is 0).
    std::optional<double> sampleRate;
    bool givesSamplePeriod = false; // SDS and HTK

    // A WAV or W64 file's format tag (1 PCM, 3 float, 0x55 MPEG Layer III...), the extensible
    // format's sub-format in its place; its block align, and the samples per block of IMA and
    // MS ADPCM and GSM 6.10.
    std::optional<juce::uint16> formatTag;
    int blockAlign = 0;
    int samplesPerBlock = 0;

    int bitsPerSample = 0; // SDS's sample width

    // Where the samples are, for WAV (also RF64), W64, AIFF, AU, CAF, VOC, PAF and SDS: their
    // first byte, and the bytes the header gives them (nothing for "the rest of the file"), as
    // many as it states, however many more than any file holds.
    std::optional<juce::int64> dataOffset;
    std::optional<juce::uint64> dataBytes;

    // Where a CAF file writes that size (8 bytes, big-endian, counting a 4-byte edit count), or an
    // 8-bit VOC file's first sound block (3 bytes, little-endian, counting its 2 bytes of fields).
    std::optional<juce::int64> dataSizeField;

    // An 8-bit VOC file whose last byte is 0: the block that ends the file, which a cut leaves
    // out, rather than a sample.
    bool endsWithTerminator = false;

    // The frames the header counts: a WAV or W64 fact chunk, the packet table of CAF (ALAC).
    std::optional<juce::uint64> countedFrames;

    // How a WAV file's chunks lie where libsndfile cannot read them: its 'data' chunk before its
    // 'fmt ' chunk, a second 'data' chunk (where it begins), or an RF64 file whose 'data' chunk
    // leaves its size to a 'ds64' chunk it does not have.
    bool dataBeforeFormat = false;
    std::optional<juce::int64> secondDataChunk;
    bool lacksDs64 = false;

    // Nothing when the file is none of these containers, or too short to say what it is. HTK
    // files have no mark to be known by: they are read as such when libsndfile's format says so.
    static std::optional<AudioHeader> read (int descriptor, int libsndfileFormat = 0);
};
