#include "ui/widgets/TavlenAnimationScrambledString.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Tavlen::Animation
{
namespace
{
int wrap (int position, int length)
{
    return length > 0 ? ((position % length) + length) % length : 0;
}
} // namespace

ScrambledString::ScrambledString (const juce::StringArray& lines)
    : lines_ (lines),
      currentLineIndex_ (juce::jmax (0, lines.size() - 1))
{
    startTimerHz (framesPerSecond_);
}

ScrambledString::~ScrambledString()
{
    stopTimer();
}

void ScrambledString::setFont (const juce::Font& font)
{
    font_ = font;
}

void ScrambledString::setColour (juce::Colour colour)
{
    colour_ = colour;
}

juce::String ScrambledString::getShownText() const
{
    // Up to the first place not yet written. A random letter may have replaced one byte of a
    // multi-byte character: such a text is shown byte by byte instead.
    const auto* text = shownText_.c_str();
    const auto length = static_cast<int> (std::strlen (text));

    if (juce::CharPointer_UTF8::isValidString (text, length))
        return juce::String::fromUTF8 (text, length);

    juce::String bytes;

    for (int i = 0; i < length; ++i)
        bytes += static_cast<juce::juce_wchar> (static_cast<unsigned char> (text[i]));

    return bytes;
}

void ScrambledString::putCharacter (std::string& text, int position, char character)
{
    if (position >= 0 && position < static_cast<int> (text.size()))
        text[static_cast<size_t> (position)] = character;
}

void ScrambledString::paint (juce::Graphics& g)
{
    g.setFont (font_);
    g.setColour (colour_.withAlpha (alpha_));
    g.drawText (getShownText(), getLocalBounds(), juce::Justification::centred, true);
}

void ScrambledString::resized()
{
}

void ScrambledString::timerCallback()
{
    const auto numLines = lines_.size();

    if (numLines == 0)
        return;

    const auto t = tick_;

    if (t == 0)
    {
        currentLine_ = lines_[currentLineIndex_].toStdString();
        nextLine_ = lines_[nextLineIndex_].toStdString();
        shownText_ = currentLine_;
        scrambleEnd_ = static_cast<int> (nextLine_.size()) - 1;
        writePosition_ = static_cast<int> (shownText_.size()) - 1;
        repaint();
    }

    const auto currentLength = static_cast<int> (currentLine_.size());
    const auto nextLength = static_cast<int> (nextLine_.size());

    // Scramble: overwrite the current line from its end with random capitals while fading.
    if (t >= 0 && t < scrambleEnd_)
    {
        const auto progress = static_cast<float> (t) / static_cast<float> (scrambleEnd_);
        alpha_ = juce::jlimit (0.444f, 1.0f, 1.0f - std::pow (progress, 1.618034f) * 0.556f);

        std::srand (static_cast<unsigned int> (t));
        putCharacter (shownText_, writePosition_, static_cast<char> ('A' + std::rand() % 26));
        writePosition_ = wrap (writePosition_ - 1, currentLength);
        repaint();
    }
    else
    {
        alpha_ = 1.0f;
    }

    // Make room for the next line. A next line of one character or none has no scramble phase;
    // its switch then happens at the first tick of the cycle.
    if (t == juce::jmax (scrambleEnd_ - 1, 0))
    {
        shownText_.resize (static_cast<size_t> (nextLength), '\0');
        writePosition_ = 0;
    }

    // Reveal: write the next line in from its first character.
    if (t > scrambleEnd_ && t < 2 * nextLength)
    {
        putCharacter (shownText_, writePosition_, nextLine_[static_cast<size_t> (writePosition_)]);
        writePosition_ = wrap (writePosition_ + 1, nextLength);
        repaint();
    }

    if (t == juce::jmax (scrambleEnd_, 0))
    {
        currentLineIndex_ = (currentLineIndex_ + 1) % numLines;
        nextLineIndex_ = (nextLineIndex_ + 1) % numLines;
        repaint();
    }

    tick_ = (t + 1) % cycleLength_;
}
} // namespace Tavlen::Animation
