#include "host/StatedLength.h"

#include "common/TextFromBytes.h"

#include <sndfile.h>

#include <unistd.h>

namespace
{
// The number on the log line that gives label ("  Frames      : 2000", "Rows : 2    Cols : 2000"),
// the last one when several lines do; with onlyWhereCut, only a size libsndfile found larger than
// the file ("data : 2000 (should be 200)").
std::optional<juce::int64> logValue (const juce::StringArray& lines, const juce::String& label, bool onlyWhereCut = false)
{
    std::optional<juce::int64> value;
    for (const auto& line : lines)
    {
        const auto at = line.indexOf (label);
        if (at < 0 || (at > 0 && ! juce::CharacterFunctions::isWhitespace (line[at - 1])))
            continue;

        auto rest = line.substring (at + label.length()).trimStart();
        if (! rest.startsWithChar (':'))
            continue;
        rest = rest.substring (1).trimStart();
        if (! juce::CharacterFunctions::isDigit (rest[0]) || rest.startsWith ("0x") || (onlyWhereCut && ! rest.contains ("(should be")))
            continue;
        value = rest.getLargeIntValue();
    }
    return value;
}

// Whole frames in a stated number of bytes, of which the first headerBytes are not samples.
std::optional<juce::int64> framesIn (std::optional<juce::int64> bytes, std::optional<juce::int64> bytesPerFrame, juce::int64 headerBytes = 0)
{
    if (! bytes.has_value() || ! bytesPerFrame.has_value() || *bytesPerFrame <= 0 || *bytes < headerBytes)
        return {};
    return (*bytes - headerBytes) / *bytesPerFrame;
}

// A NIST SPHERE header is text ("sample_count -i 2000"), which libsndfile does not log.
std::optional<juce::int64> nistSampleCount (int descriptor)
{
    char header[1024];
    const auto length = ::pread (descriptor, header, sizeof (header), 0);
    if (length < 8)
        return {};

    const auto text = Tavlen::textFromBytes (header, (size_t) length);
    if (! text.startsWith ("NIST_1A"))
        return {};
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.startsWith ("sample_count -i "))
            return line.fromLastOccurrenceOf (" ", false, false).getLargeIntValue();
    return {};
}
} // namespace

std::optional<int> StatedLength::bytesPerSample (int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_S8: case SF_FORMAT_PCM_U8: case SF_FORMAT_ULAW: case SF_FORMAT_ALAW: return 1;
        case SF_FORMAT_PCM_16: return 2;
        case SF_FORMAT_PCM_24: return 3;
        case SF_FORMAT_PCM_32: case SF_FORMAT_FLOAT: return 4;
        case SF_FORMAT_DOUBLE: return 8;
        default: return {};
    }
}

std::optional<juce::int64> StatedLength::read (sf_private_tag* file, int descriptor, int format, int channels)
{
    char log[16384] {};
    sf_command (file, SFC_GET_LOG_INFO, log, sizeof (log) - 1);
    const auto lines = juce::StringArray::fromLines (log);

    std::optional<juce::int64> frameBytes;
    if (const auto width = bytesPerSample (format))
        frameBytes = (juce::int64) *width * channels;

    // The sizes of coded samples (ADPCM, GSM, MPEG...) count bytes, not frames: CutFiles reads
    // what the header says of those.
    const auto container = format & SF_FORMAT_TYPEMASK;
    if (! frameBytes.has_value() && (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_W64 || container == SF_FORMAT_RF64))
        return {};

    switch (container)
    {
        // A WAV data chunk's size as written; a whole file's is not logged with "(should be".
        case SF_FORMAT_WAV: case SF_FORMAT_WAVEX: return framesIn (logValue (lines, "data", true), logValue (lines, "Block Align"));
        // A W64 chunk's size counts its own 24-byte header.
        case SF_FORMAT_W64: return framesIn (logValue (lines, "data"), logValue (lines, "Block Align"), 24);
        case SF_FORMAT_RF64: return framesIn (logValue (lines, "Data size"), logValue (lines, "Block Align"));
        // A CAF data chunk begins with a 4-byte edit count.
        case SF_FORMAT_CAF: return framesIn (logValue (lines, "data"), frameBytes, 4);
        case SF_FORMAT_AU: return framesIn (logValue (lines, "Data Size"), frameBytes);
        case SF_FORMAT_SVX: return framesIn (logValue (lines, "BODY"), frameBytes);
        case SF_FORMAT_AIFF: case SF_FORMAT_AVR: case SF_FORMAT_MPC2K: return logValue (lines, "Frames");
        // The sample matrix has a row per channel and a column per frame (after a 1 x 1 rate).
        case SF_FORMAT_MAT4: case SF_FORMAT_MAT5: return logValue (lines, "Cols");
        case SF_FORMAT_NIST: return nistSampleCount (descriptor);
        default: return {};
    }
}
