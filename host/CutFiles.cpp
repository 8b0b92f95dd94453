#include "host/CutFiles.h"

#include "host/StatedLength.h"

#include <sndfile.h>

#include <limits>

namespace
{
// A block of coded samples: its bytes (all channels) and the frames it decodes to, as libsndfile
// reads them.
struct Block
{
    juce::int64 bytes;
    juce::int64 frames;
};

bool isRiff (int container)
{
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_W64 || container == SF_FORMAT_RF64;
}

std::optional<Block> blockOf (const AudioHeader& header, int format, int channels)
{
    const auto container = format & SF_FORMAT_TYPEMASK;
    const auto align = (juce::int64) header.blockAlign;
    const auto perBlock = (juce::int64) header.samplesPerBlock;
    switch (format & SF_FORMAT_SUBMASK)
    {
        // AIFF's "ima4": 34 bytes of each channel for 64 frames; WAV's: the header's blocks, each
        // channel's 4-byte preamble holding a frame of its own.
        case SF_FORMAT_IMA_ADPCM:
            if (container == SF_FORMAT_AIFF)
                return Block { 34 * channels, 64 };
            if (isRiff (container) && align > 4 * channels)
                return Block { align, perBlock > 0 ? perBlock : 2 * (align - 4 * channels) / channels + 1 };
            return {};
        case SF_FORMAT_MS_ADPCM:
            if (isRiff (container) && align > 7 * channels)
                return Block { align, perBlock > 0 ? perBlock : 2 * (align - 7 * channels) / channels + 2 };
            return {};
        // WAV's GSM 6.10 packs two frames of 160 samples in 65 bytes, AIFF's one in 33.
        case SF_FORMAT_GSM610: return container == SF_FORMAT_AIFF ? Block { 33, 160 } : Block { 65, 320 };
        // G.72x in blocks of 120 samples of 4, 3 or 5 bits.
        case SF_FORMAT_G721_32: return Block { 60, 120 };
        case SF_FORMAT_G723_24: return Block { 45, 120 };
        case SF_FORMAT_G723_40: return Block { 75, 120 };
        case SF_FORMAT_NMS_ADPCM_16: return Block { 42, 160 };
        case SF_FORMAT_NMS_ADPCM_24: return Block { 62, 160 };
        case SF_FORMAT_NMS_ADPCM_32: return Block { 82, 160 };
        // PAF packs 10 samples of 24 bits of each channel in 32 bytes.
        case SF_FORMAT_PCM_24: return container == SF_FORMAT_PAF ? std::optional<Block> (Block { 32 * channels, 10 }) : std::nullopt;
        default: return {};
    }
}

bool isDwvw (int format)
{
    const auto codec = format & SF_FORMAT_SUBMASK;
    return codec == SF_FORMAT_DWVW_12 || codec == SF_FORMAT_DWVW_16 || codec == SF_FORMAT_DWVW_24 || codec == SF_FORMAT_DWVW_N;
}

// An SDS file: packets of 127 bytes, each with 120 bytes of samples in 7-bit bytes.
constexpr juce::int64 sdsPacketBytes = 127;
constexpr juce::int64 sdsSampleBytesPerPacket = 120;
} // namespace

std::vector<PatchedFile::Patch> CutFiles::mendedHeader (const AudioHeader& header, juce::int64 fileSize)
{
    if (! header.dataSizeField.has_value() || ! header.dataOffset.has_value() || ! header.dataBytes.has_value())
        return {};
    // A VOC file's last byte of 0 ends it: libsndfile would read it as a last sample otherwise.
    const auto held = fileSize - *header.dataOffset - (header.endsWithTerminator ? 1 : 0);
    if (held < 0 || (juce::uint64) held >= *header.dataBytes)
        return {};

    PatchedFile::Patch size { *header.dataSizeField, {} };
    if (header.container == AudioHeader::Container::caf)
    {
        // Big-endian, counting the edit count before the samples.
        const auto bytes = (juce::uint64) held + 4;
        for (int shift = 56; shift >= 0; shift -= 8)
            size.bytes.push_back ((juce::uint8) (bytes >> shift));
        return { size };
    }
    if (header.container == AudioHeader::Container::voc && held <= 0xFFFFFF - 2)
    {
        // Little-endian in 3 bytes, counting the time constant and packing byte before the
        // samples; then the terminating block, of type 0, where the cut took it.
        const auto bytes = (juce::uint32) held + 2;
        for (int shift = 0; shift < 24; shift += 8)
            size.bytes.push_back ((juce::uint8) (bytes >> shift));
        if (header.endsWithTerminator)
            return { size };
        return { size, PatchedFile::Patch { fileSize, { 0 } } };
    }
    return {};
}

CutFiles::Extent CutFiles::measure (const AudioHeader& header, juce::int64 fileSize, int format, int channels, juce::int64 frames)
{
    Extent extent;
    if (! header.dataOffset.has_value() || channels < 1)
        return extent;

    const auto container = format & SF_FORMAT_TYPEMASK;
    const auto present = juce::jmax<juce::int64> (0, fileSize - *header.dataOffset - (header.endsWithTerminator ? 1 : 0));
    const auto cut = header.dataBytes.has_value() && (juce::uint64) present < *header.dataBytes;

    if (container == SF_FORMAT_SDS)
    {
        const auto bytesPerSampleIn7Bits = (juce::int64) (header.bitsPerSample + 6) / 7;
        if (bytesPerSampleIn7Bits < 1)
            return extent;
        // libsndfile counts the frames the header states.
        const auto held = present / sdsPacketBytes * (sdsSampleBytesPerPacket / bytesPerSampleIn7Bits);
        if (held < frames)
        {
            extent.heldFrames = held;
            extent.statedFrames = (juce::uint64) frames;
        }
        return extent;
    }

    if (isDwvw (format) && cut)
    {
        extent.refusal = "ends after " + juce::String (present) + " of the " + juce::String (*header.dataBytes)
                       + " bytes its header gives its samples, and samples coded in DWVW cannot be read as far as a cut";
        return extent;
    }

    if (const auto block = blockOf (header, format, channels))
    {
        if (container == SF_FORMAT_PAF || cut)
            extent.heldFrames = present / block->bytes * block->frames;
        // AIFF's COMM chunk counts the frames (libsndfile logs it), but ima4's its packets.
        if (cut && (container != SF_FORMAT_AIFF || (format & SF_FORMAT_SUBMASK) == SF_FORMAT_IMA_ADPCM))
        {
            // A fact chunk counts the frames where it is believable (in the last of the blocks the
            // header gives the samples), else the blocks are counted: as many as a number holds
            // for a size beyond any file.
            const auto blocks = *header.dataBytes / (juce::uint64) block->bytes + (*header.dataBytes % (juce::uint64) block->bytes != 0 ? 1 : 0);
            const auto blockFrames = blocks <= std::numeric_limits<juce::uint64>::max() / (juce::uint64) block->frames
                                       ? blocks * (juce::uint64) block->frames
                                       : std::numeric_limits<juce::uint64>::max();
            const auto counted = header.countedFrames.value_or (0);
            extent.statedFrames = isRiff (container) && counted + (juce::uint64) block->frames > blockFrames && counted <= blockFrames ? counted : blockFrames;
        }
        return extent;
    }

    const auto width = StatedLength::bytesPerSample (format);

    // CAF and VOC headers were shown to libsndfile mended: what they said is read here.
    if (cut && (container == SF_FORMAT_CAF || container == SF_FORMAT_VOC))
    {
        if (width.has_value())
            extent.statedFrames = *header.dataBytes / (juce::uint64) (*width * channels);
        else if (header.countedFrames.has_value())
            extent.statedFrames = header.countedFrames;
    }

    // libsndfile logs sizes as signed numbers: from 2^63 bytes on, as negative ones.
    if (cut && isRiff (container) && width.has_value() && header.blockAlign > 0
        && *header.dataBytes > (juce::uint64) std::numeric_limits<juce::int64>::max())
        extent.statedFrames = *header.dataBytes / (juce::uint64) header.blockAlign;
    return extent;
}
