#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Tavlen::Animation
{
// Shows a list of text lines one after the other, each revealed through random letters: over a
// cycle of 144 ticks at 24 ticks per second, the shown line is overwritten from its end with
// random capital letters while the text fades to alpha 0.444, then the next line is written in
// from its first character. The text is drawn centred with an ellipsis, in the given font and
// colour (transparent until setColour). The lines are held by reference and must outlive the
// component. Lines are treated as narrow (UTF-8) strings. Message thread only.
class ScrambledString : public juce::Component,
                        public juce::Timer
{
public:
    explicit ScrambledString (const juce::StringArray& lines);
    ~ScrambledString() override;

    void setFont (const juce::Font& font);

    using juce::Component::setColour;
    void setColour (juce::Colour colour);

    // The text as it is currently drawn, up to its first unwritten place.
    juce::String getShownText() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // One animation step; the timer calls it every 1000 / 24 ms.
    void timerCallback() override;

private:
    static void putCharacter (std::string& text, int position, char character);

    const juce::StringArray& lines_;
    int framesPerSecond_ = 24;
    int cycleLength_ = 144;
    float alpha_ = 1.0f;
    int currentLineIndex_ = 0;
    int nextLineIndex_ = 0;
    int tick_ = 0;
    int scrambleEnd_ = 0;
    int writePosition_ = 0;
    juce::Colour colour_ { juce::Colours::transparentBlack };
    juce::Font font_;
    std::string currentLine_;
    std::string nextLine_;
    std::string shownText_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrambledString)
};
} // namespace Tavlen::Animation
