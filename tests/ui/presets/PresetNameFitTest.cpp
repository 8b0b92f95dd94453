// The preset selector's name when it is too long for the box: the name is shortened, the
// modified marker "*" stays; drawn in the selector as it is fitted.
#include "tests/ui/presets/PresetTestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/presets/PresetNameLookAndFeel.h"

using namespace PresetTest;

namespace
{
const juce::String longName { "A Rather Long Preset Name For A Slow And Deep Vibrato On Strings" };

// The selector's label font and the width of its text area in the top bar (label 247 wide, less
// the label's 5-pixel borders).
juce::Font selectorFont() { return Tavlen::LookAndFeel::makeDefaultFont(); }
constexpr float selectorTextWidth = 237.0f;

bool drawnWhole (const juce::String& text, float width)
{
    return selectorFont().getStringWidthFloat (text) * juce::Font::getDefaultMinimumHorizontalScaleFactor() < width;
}
} // namespace

TEST (PresetNameFit, ALongNameIsShortenedBeforeItsMarker)
{
    struct Case
    {
        const char* what;
        juce::String text;
        float width;
        bool unchanged;
    };

    const Case cases[] = {
        { "a short marked name", "Old Timer*", selectorTextWidth, true },
        { "a short name", "Old Timer", selectorTextWidth, true },
        { "a long name without marker (the framework shortens it)", longName, selectorTextWidth, true },
        { "a long marked name", longName + "*", selectorTextWidth, false },
        { "a long marked name in a narrow box", longName + "*", 60.0f, false },
        { "a marked name that fits when squeezed", "Old Timer Deluxe Edition Two*", 150.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto fitted = Tavlen::List::fitPresetNameKeepingMarker (c.text, selectorFont(), c.width, 0.0f);

        if (c.unchanged)
        {
            EXPECT_EQ (fitted, c.text);
            continue;
        }

        EXPECT_TRUE (fitted.endsWith ("...*")) << fitted;
        EXPECT_TRUE (c.text.startsWith (fitted.dropLastCharacters (4))) << fitted;
        EXPECT_GT (fitted.length(), 5) << "as much of the name as fits is kept";
        EXPECT_TRUE (drawnWhole (fitted, c.width - 1.0f)) << fitted;
        EXPECT_FALSE (drawnWhole (c.text.substring (0, fitted.length() - 3) + "...*", c.width - 1.0f))
            << "one more letter would not fit";
    }

    EXPECT_EQ (Tavlen::List::fitPresetNameKeepingMarker (longName + "*", selectorFont(), 5.0f, 0.0f), "*");
}

class PresetNameInTheSelector : public PresetFolderTest
{
};

// A long preset name in use and modified: the selector shows its shortened name with the marker,
// exactly as a label shows that text when it fits, while the combo box itself holds the full text.
TEST_F (PresetNameInTheSelector, ShowsTheMarkerAfterAShortenedName)
{
    writeDocument (preset (longName + ".twbnp"), presetWithLevel (0.5f));
    Outside outside;
    Editor editor (processor, outside, {});
    auto& list = editor.list();
    list.loadPresetAt (0);
    processor.level_->setValueNotifyingHost (0.9f);
    editor.timerTick();
    ASSERT_EQ (list.comboBox_->getText(), longName + "*");

    auto* label = dynamic_cast<juce::Label*> (list.comboBox_->getChildComponent (0));
    ASSERT_NE (label, nullptr);
    const auto textArea = label->getBorderSize().subtractedFrom (label->getLocalBounds());
    ASSERT_EQ (textArea.getWidth(), static_cast<int> (selectorTextWidth));

    const auto expected = Tavlen::List::fitPresetNameKeepingMarker (longName + "*", label->getFont(), selectorTextWidth, 0.0f);
    ASSERT_TRUE (expected.endsWith ("...*"));

    // The same label with the fitted text, drawn by the base look: it fits, so nothing is cut.
    Tavlen::LookAndFeel base;
    juce::Label reference;
    reference.setLookAndFeel (&base);
    reference.setBounds (label->getLocalBounds());
    reference.setFont (label->getFont());
    reference.setJustificationType (label->getJustificationType());
    for (const auto id : { juce::Label::textColourId, juce::Label::backgroundColourId, juce::Label::outlineColourId })
        reference.setColour (id, label->findColour (id));
    reference.setText (expected, juce::dontSendNotification);

    const auto shown = UiTest::snapshot (*label);
    UiTest::writeSnapshot (shown, "preset-name-long-modified", juce::Colours::black);
    EXPECT_TRUE (UiTest::measureInk (shown).count > 0);
    const auto drawn = UiTest::snapshot (reference);
    bool same = shown.getBounds() == drawn.getBounds();
    for (int y = 0; same && y < shown.getHeight(); ++y)
        for (int x = 0; same && x < shown.getWidth(); ++x)
            same = shown.getPixelAt (x, y) == drawn.getPixelAt (x, y);
    EXPECT_TRUE (same);
    reference.setLookAndFeel (nullptr);
}
