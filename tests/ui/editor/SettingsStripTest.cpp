// The settings strip's text toggles and their look-and-feel, the strip's and the bar's
// backgrounds, and the balance-knob look-and-feel the strip keeps.
#include "ui/editor/EditorTestSupport.h"

#include "common/TavlenCommon.h"
#include "ui/panels/LookAndFeelLR.h"

namespace EditorTest
{
namespace
{
using Toggle = Tavlen::Control::Toggle<Processor>;

bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 4)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// A 60 x 30 toggle on a desktop window of its own.
struct ToggleOnDesktop
{
    explicit ToggleOnDesktop (Processor& processor) : toggle (processor)
    {
        toggle.button_->setButtonText ("SYNC");
        desktop.addAndMakeVisible (toggle);
        toggle.setBounds (0, 0, 60, 30);
    }

    ~ToggleOnDesktop() { desktop.moveMouseAway(); }

    UiTest::DesktopHost desktop { { 0, 0, 60, 30 } };
    Toggle toggle;
};

class SettingsStrip : public EditorFixture
{
};
} // namespace

TEST_F (SettingsStrip, ToggleBandHoldsCaptionGapAndBar)
{
    const struct
    {
        juce::Rectangle<int> button, indicator, caption;
    } cases[] = {
        { { 0, 0, 60, 30 }, { 1, 20, 58, 2 }, { 0, 8, 60, 10 } },
        { { 5, 3, 60, 30 }, { 6, 23, 58, 2 }, { 5, 11, 60, 10 } },
        { { 0, 0, 60, 19 }, { 1, 9, 58, 2 }, { 0, 8, 60, 0 } },
        { { 0, 0, 60, 17 }, { 1, 8, 58, 1 }, { 0, 8, 60, 0 } },
        { { 0, 0, 60, 10 }, { 1, 8, 58, 0 }, { 0, 8, 60, 0 } },
        { { 0, 0, 1, 30 }, { 1, 20, 0, 2 }, { 0, 8, 1, 10 } },
    };

    for (const auto& c : cases)
    {
        const auto layout = Tavlen::Control::ToggleLookAndFeel::layoutFor (c.button);
        EXPECT_EQ (layout.indicator, c.indicator) << c.button.toString();
        EXPECT_EQ (layout.caption, c.caption) << c.button.toString();
    }
}

// The bar under the caption shows the state: orange while on, dark grey while off; the caption
// is grey, white under the mouse and darker grey while pressed. Nothing is drawn outside the band.
TEST_F (SettingsStrip, ToggleDrawsItsStateAndTheMouse)
{
    ToggleOnDesktop t (processor);
    auto& button = *t.toggle.button_;

    const struct
    {
        bool on;
        bool mouseOver, mouseDown;
        juce::Colour bar, caption;
    } cases[] = {
        { true, false, false, Tavlen::Colours::accentOrange, Tavlen::Colours::grey },
        { false, false, false, Tavlen::Colours::grey.darker (1.0f), Tavlen::Colours::grey },
        { false, true, false, Tavlen::Colours::grey.darker (1.0f), juce::Colours::white },
        { true, true, true, Tavlen::Colours::accentOrange, Tavlen::Colours::grey.darker (0.5f) },
    };

    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        if (c.mouseOver)
            t.desktop.moveMouseTo ({ 30.0f, 15.0f }, c.mouseDown);
        else
            t.desktop.moveMouseAway();

        const auto image = UiTest::snapshot (t.toggle);
        const auto bar = image.getPixelAt (30, 20);
        EXPECT_TRUE (closeTo (bar, c.bar)) << bar.toDisplayString (true);
        EXPECT_EQ (image.getPixelAt (30, 21), bar);

        const auto caption = UiTest::measureInk (image, { 0, 8, 60, 10 }, 200);
        EXPECT_GT (caption.count, 20);
        EXPECT_TRUE (closeTo (caption.strongest, c.caption, 8)) << caption.strongest.toDisplayString (true);

        EXPECT_EQ (UiTest::measureInk (image, { 0, 0, 60, 8 }).count, 0);
        EXPECT_EQ (UiTest::measureInk (image, { 0, 22, 60, 8 }).count, 0);

        t.desktop.moveMouseTo ({ 30.0f, 15.0f }, false);
        t.desktop.moveMouseAway();
        button.setToggleState (false, juce::dontSendNotification);
    }
}

TEST_F (SettingsStrip, ClickingAToggleFlipsItsButton)
{
    ToggleOnDesktop t (processor);
    for (const auto expected : { true, false, true })
    {
        t.desktop.moveMouseTo ({ 30.0f, 15.0f }, true);
        t.desktop.moveMouseTo ({ 30.0f, 15.0f }, false);
        EXPECT_EQ (t.toggle.button_->getToggleState(), expected);
    }
    EXPECT_EQ (&t.toggle.button_->getLookAndFeel(), &t.toggle.lookAndFeel_);
    EXPECT_EQ (t.toggle.indicator_, nullptr);
}

// The strip is black at half opacity over the pedal, the bar opaque black.
TEST_F (SettingsStrip, StripDarkensThePedalToHalfAndTheBarCoversIt)
{
    OpenWindow window (processor);
    auto& editor = window.editor();

    const auto stripImage = UiTest::snapshot (*editor.settingsStrip_);
    const auto empty = stripImage.getPixelAt (300, 15);
    EXPECT_NEAR (empty.getAlpha(), 128, 1);
    EXPECT_EQ (empty.getRed(), 0);

    const auto barImage = UiTest::snapshot (*editor.topBar_);
    EXPECT_EQ (barImage.getPixelAt (60, 15), juce::Colours::black);
}

TEST_F (SettingsStrip, BalanceKnobTickGroupsBrightenTowardsTheirEnds)
{
    Tavlen::LookAndFeelLR lookAndFeel;

    const struct
    {
        bool invert;
        double value;
        float left, right;
    } cases[] = {
        { false, 0.0, 1.0f, 0.333f },   { false, 0.25, 0.6665f, 0.333f }, { false, 0.5, 0.333f, 0.333f },
        { false, 0.75, 0.333f, 0.6665f }, { false, 1.0, 0.333f, 1.0f },   { true, 0.0, 0.333f, 1.0f },
        { true, 0.5, 1.0f, 1.0f },      { true, 1.0, 1.0f, 0.333f },
    };

    for (const auto& c : cases)
    {
        lookAndFeel.invertAlpha_ = c.invert;
        const auto [left, right] = lookAndFeel.groupAlphas (c.value);
        EXPECT_NEAR (left, c.left, 1.0e-5f) << c.value << (c.invert ? " inverted" : "");
        EXPECT_NEAR (right, c.right, 1.0e-5f) << c.value << (c.invert ? " inverted" : "");
    }
}

// A 100 x 100 knob (radius 44): a grey disc (white when highlighted) with a black pointer from
// the centre towards the value's angle, and the ticks outside the disc.
TEST_F (SettingsStrip, BalanceKnobDrawsDiscPointerAndTicks)
{
    Tavlen::LookAndFeelLR lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.0);

    for (const auto highlight : { false, true })
    {
        lookAndFeel.highlight_ = highlight;
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        {
            juce::Graphics g (image);
            // Start at 9 o'clock, end at 3 o'clock: value 0 points left.
            lookAndFeel.drawRotarySlider (g, 0, 0, 100, 100, 0.0f, -juce::MathConstants<float>::halfPi,
                                          juce::MathConstants<float>::halfPi, slider);
        }

        const auto disc = highlight ? juce::Colours::white : Tavlen::Colours::grey;
        EXPECT_TRUE (closeTo (image.getPixelAt (80, 50), disc)) << "disc right of the centre";
        EXPECT_TRUE (closeTo (image.getPixelAt (50, 20), disc)) << "disc above the centre";
        EXPECT_TRUE (closeTo (image.getPixelAt (20, 50), juce::Colours::black)) << "pointer left of the centre";
        EXPECT_EQ (image.getPixelAt (97, 97).getAlpha(), 0) << "nothing in the corner";

        // The outermost ticks beyond the disc: the left group's (at -135 degrees) at full
        // strength for value 0, the right group's (at +135 degrees) at a third.
        const auto leftTick = UiTest::measureInk (image, { 12, 12, 5, 5 });
        const auto rightTick = UiTest::measureInk (image, { 83, 83, 5, 5 });
        EXPECT_GT (leftTick.strongest.getAlpha(), 200);
        EXPECT_GT (rightTick.count, 0);
        EXPECT_LT (rightTick.strongest.getAlpha(), 100);
    }
}
} // namespace EditorTest
