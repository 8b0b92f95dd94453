#pragma once

#include <juce_core/juce_core.h>

namespace Tavlen
{
// Text from bytes that come from outside (a file's header, a command line, another program), meant
// as UTF-8. The framework's own conversion trusts its input: an overlong or broken sequence makes it
// write past the string it allocates. Here every byte that does not belong to a well-formed
// character becomes U+FFFD, and the text ends at the first zero byte or after `size` bytes.
juce::String textFromBytes (const char* bytes, size_t size);

// The same for a zero-terminated string; a null pointer gives an empty text.
juce::String textFromBytes (const char* zeroTerminated);
} // namespace Tavlen
