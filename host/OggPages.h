#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// An Ogg stream's pages as the file holds them, walked from its start up to the page that ends
// the stream: whether it is cut short (a page runs past the end of the file, or no page ends the
// stream) and whether it is damaged (a page whose bytes fail its checksum, or bytes where a page
// should begin that are none). libogg leaves a damaged page out without a word, and libsndfile
// with it the samples it held; it refuses a stream damaged or cut inside its headers as malformed.
// A page has a 27-byte header, then a table of its segments' lengths, then the segments.
struct OggPages
{
    bool cut = false;
    std::optional<juce::int64> damagedAt; // where the first damaged page begins (or should)
    bool failsChecksum = false;           // that page is whole, but its bytes are not the ones written

    static OggPages walk (int descriptor);
};
