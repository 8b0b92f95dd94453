#include "host/OggPages.h"

#include <array>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr juce::int64 pageHeaderBytes = 27;

// Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, starting from 0, over the whole page with
// its checksum field taken as 0.
juce::uint32 checksum (const unsigned char* bytes, size_t count)
{
    static const auto table = []
    {
        std::array<juce::uint32, 256> entries {};
        for (juce::uint32 i = 0; i < 256; ++i)
        {
            auto value = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) != 0 ? (value << 1) ^ 0x04C11DB7u : value << 1;
            entries[i] = value;
        }
        return entries;
    }();

    juce::uint32 crc = 0;
    for (size_t i = 0; i < count; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
}

bool readAt (int descriptor, juce::int64 position, void* into, size_t count)
{
    return ::pread (descriptor, into, count, (off_t) position) == (ssize_t) count;
}

// Where the next page's capture pattern begins after from, or nothing.
std::optional<juce::int64> nextCapturePattern (int descriptor, juce::int64 from, juce::int64 fileSize)
{
    std::vector<char> window (65536 + 3);
    for (auto position = from; position + 4 <= fileSize; position += (juce::int64) window.size() - 3)
    {
        const auto count = (size_t) juce::jmin<juce::int64> ((juce::int64) window.size(), fileSize - position);
        if (! readAt (descriptor, position, window.data(), count))
            return {};
        for (size_t i = 0; i + 4 <= count; ++i)
            if (std::memcmp (window.data() + i, "OggS", 4) == 0)
                return position + (juce::int64) i;
    }
    return {};
}
} // namespace

OggPages OggPages::walk (int descriptor)
{
    OggPages pages;
    struct stat status {};
    if (::fstat (descriptor, &status) != 0)
        return pages;
    const auto fileSize = (juce::int64) status.st_size;

    const auto damaged = [&pages] (juce::int64 position, bool checksumFails = false)
    {
        if (pages.damagedAt.has_value())
            return;
        pages.damagedAt = position;
        pages.failsChecksum = checksumFails;
    };

    std::vector<unsigned char> page ((size_t) (pageHeaderBytes + 255 + 255 * 255));
    for (juce::int64 position = 0; position < fileSize;)
    {
        if (fileSize - position < pageHeaderBytes || ! readAt (descriptor, position, page.data(), (size_t) pageHeaderBytes))
        {
            pages.cut = true;
            return pages;
        }

        // Bytes that are no page: the stream goes on at the next one, if there is one.
        if (std::memcmp (page.data(), "OggS", 4) != 0)
        {
            damaged (position);
            const auto next = nextCapturePattern (descriptor, position + 1, fileSize);
            if (! next.has_value())
                break;
            position = *next;
            continue;
        }

        const auto segments = (size_t) page[26];
        auto length = pageHeaderBytes + (juce::int64) segments;
        if (position + length <= fileSize && readAt (descriptor, position + pageHeaderBytes, page.data() + pageHeaderBytes, segments))
            for (size_t i = 0; i < segments; ++i)
                length += page[(size_t) pageHeaderBytes + i];

        // A page that runs past the end is cut, unless another page follows it: then its own
        // lengths are wrong.
        if (position + length > fileSize || ! readAt (descriptor, position, page.data(), (size_t) length))
        {
            const auto next = nextCapturePattern (descriptor, position + 4, fileSize);
            if (! next.has_value())
            {
                pages.cut = true;
                return pages;
            }
            damaged (position);
            position = *next;
            continue;
        }

        const auto stated = (juce::uint32) page[22] | (juce::uint32) page[23] << 8 | (juce::uint32) page[24] << 16 | (juce::uint32) page[25] << 24;
        std::memset (page.data() + 22, 0, 4);
        if (checksum (page.data(), (size_t) length) != stated)
            damaged (position, true);
        else if ((page[5] & 4) != 0)
            return pages; // the page that ends the stream

        position += length;
    }
    pages.cut = true; // no page ends the stream
    return pages;
}
