#include "common/TextFromBytes.h"

#include <cstring>
#include <vector>

namespace Tavlen
{
namespace
{
constexpr char32_t replacementCharacter = 0xFFFD;

bool isContinuation (unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character that starts at bytes[0], if it is well formed (shortest form, no surrogate, at
// most U+10FFFF), with the number of bytes it takes.
bool decodeOne (const unsigned char* bytes, size_t available, char32_t& character, size_t& length)
{
    const auto lead = bytes[0];

    if (lead < 0x80)
    {
        character = lead;
        length = 1;
        return true;
    }

    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF)      { length = 2; character = lead & 0x1Fu; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; character = lead & 0x0Fu; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; character = lead & 0x07u; minimum = 0x10000; }
    else return false;

    if (length > available)
        return false;

    for (size_t i = 1; i < length; ++i)
    {
        if (! isContinuation (bytes[i]))
            return false;
        character = (character << 6) | (bytes[i] & 0x3Fu);
    }

    return character >= minimum && character <= 0x10FFFF && ! (character >= 0xD800 && character <= 0xDFFF);
}
} // namespace

juce::String textFromBytes (const char* bytes, size_t size)
{
    if (bytes == nullptr)
        return {};

    const auto* data = reinterpret_cast<const unsigned char*> (bytes);
    if (const auto* zero = std::memchr (data, 0, size))
        size = (size_t) (static_cast<const unsigned char*> (zero) - data);

    // Decoded to UTF-32 first: the framework converts that into its own form by counting and
    // writing the same characters.
    std::vector<juce::juce_wchar> characters;
    characters.reserve (size + 1);

    for (size_t position = 0; position < size;)
    {
        char32_t character = 0;
        size_t length = 0;

        if (decodeOne (data + position, size - position, character, length))
        {
            characters.push_back ((juce::juce_wchar) character);
            position += length;
        }
        else
        {
            characters.push_back ((juce::juce_wchar) replacementCharacter);
            ++position;
        }
    }

    characters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (characters.data()));
}

juce::String textFromBytes (const char* zeroTerminated)
{
    return zeroTerminated == nullptr ? juce::String() : textFromBytes (zeroTerminated, std::strlen (zeroTerminated));
}
} // namespace Tavlen
