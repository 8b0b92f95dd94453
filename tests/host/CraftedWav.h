#pragma once

// Small WAV files built byte by byte, including the broken and unusual ones real files turn out
// to be: any chunk, any declared size, any field value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wobbleton::test::wav
{
using Bytes = std::string;

Bytes u16 (std::uint16_t value);
Bytes u32 (std::uint32_t value);

// A chunk: id, size (the body's length unless declared), body, pad byte if odd.
Bytes chunk (const char* id, const Bytes& body, std::optional<std::uint32_t> declaredSize = {});

struct Format
{
    std::uint16_t tag = 1; // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 48000;
    std::uint16_t bitsPerSample = 16;
    std::optional<std::uint16_t> blockAlign; // default: channels × whole bytes per sample
};

Bytes fmt (const Format& format);

// An extensible fmt chunk (40 bytes) with the given channel mask and sub-format tag.
Bytes extensibleFmt (std::uint16_t channels, std::uint16_t bitsPerSample, std::uint32_t channelMask, std::uint16_t subFormat = 1);

// RIFF ... WAVE around the chunks.
Bytes riff (const std::vector<Bytes>& chunks);

// Little-endian 16-bit PCM samples, as a data chunk body.
Bytes pcm16 (const std::vector<std::int16_t>& samples);
Bytes float32 (const std::vector<float>& samples);

// A plain 16-bit PCM file.
Bytes pcm16File (std::uint16_t channels, std::uint32_t sampleRate, const std::vector<std::int16_t>& interleaved);
} // namespace wobbleton::test::wav
