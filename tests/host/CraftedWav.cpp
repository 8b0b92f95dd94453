/*
 * Builds WAV files byte by byte as strings: u16 and u32 write little-endian integers, chunk frames
 * a body with its id and a size that may be declared falsely, the fmt builders make format chunks
 * and riff wraps chunks in a RIFF WAVE header. Nothing checks a size or field against the bytes.
 */
#include "CraftedWav.h"

#include <cstring>

namespace wobbleton::test::wav
{
Bytes u16 (std::uint16_t value)
{
    return { (char) (value & 0xff), (char) (value >> 8) };
}

Bytes u32 (std::uint32_t value)
{
    // Low half first, so u32 (0x12345678) gives the bytes 78 56 34 12.
    return u16 ((std::uint16_t) (value & 0xffff)) + u16 ((std::uint16_t) (value >> 16));
}

Bytes chunk (const char* id, const Bytes& body, std::optional<std::uint32_t> declaredSize)
{
    auto bytes = Bytes (id, 4) + u32 (declaredSize.value_or ((std::uint32_t) body.size())) + body;
    // The pad byte is written but left out of the size: a body "abc" gives a size of 3 and 12
    // bytes in all.
    if (body.size() % 2 != 0)
        bytes += '\0';
    return bytes;
}

Bytes fmt (const Format& format)
{
    // Bits round up to whole bytes: 12 bits mono gives 2, 20 bits gives 3; an explicit block align
    // of 0 also makes the byte rate 0.
    const auto blockAlign = format.blockAlign.value_or ((std::uint16_t) (format.channels * ((format.bitsPerSample + 7) / 8)));
    return chunk ("fmt ", u16 (format.tag) + u16 (format.channels) + u32 (format.sampleRate) + u32 (format.sampleRate * blockAlign)
                              + u16 (blockAlign) + u16 (format.bitsPerSample));
}

Bytes extensibleFmt (std::uint16_t channels, std::uint16_t bitsPerSample, std::uint32_t channelMask, std::uint16_t subFormat)
{
    const auto blockAlign = (std::uint16_t) (channels * (bitsPerSample / 8));
    const Bytes guidTail ("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    return chunk ("fmt ", u16 (0xFFFE) + u16 (channels) + u32 (48000) + u32 (48000u * blockAlign) + u16 (blockAlign) + u16 (bitsPerSample)
                              + u16 (22) + u16 (bitsPerSample) + u32 (channelMask) + u16 (subFormat) + guidTail);
}

Bytes riff (const std::vector<Bytes>& chunks)
{
    Bytes body = "WAVE";
    for (const auto& each : chunks)
        body += each;
    // The RIFF size counts "WAVE" and the chunks, not the 8 bytes of "RIFF" and the size field
    // itself.
    return "RIFF" + u32 ((std::uint32_t) body.size()) + body;
}

Bytes pcm16 (const std::vector<std::int16_t>& samples)
{
    Bytes bytes;
    for (const auto sample : samples)
        bytes += u16 ((std::uint16_t) sample);
    return bytes;
}

Bytes float32 (const std::vector<float>& samples)
{
    Bytes bytes;
    for (const auto sample : samples)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &sample, sizeof (bits));
        bytes += u32 (bits);
    }
    return bytes;
}

Bytes pcm16File (std::uint16_t channels, std::uint32_t sampleRate, const std::vector<std::int16_t>& interleaved)
{
    return riff ({ fmt ({ 1, channels, sampleRate, 16, {} }), chunk ("data", pcm16 (interleaved)) });
}
} // namespace wobbleton::test::wav
