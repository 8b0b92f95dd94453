// The drawable icon buttons: the picture each one shows in each state.
#include "ui/widgets/iconbuttons/CopyButton.h"
#include "ui/widgets/iconbuttons/GearButton.h"
#include "ui/widgets/iconbuttons/HamburgerButton.h"
#include "ui/widgets/iconbuttons/LogoButton.h"
#include "ui/widgets/iconbuttons/NextButton.h"
#include "ui/widgets/iconbuttons/PrevButton.h"

#include "ui/lookandfeel/TavlenLookAndFeel.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
enum class Look
{
    grey,        // opaque #a5a4a4
    white,       // opaque white
    faintGrey,   // #a5a4a4 at 40 % opacity
    redOrange,   // opaque, red clearly above green and blue
    greyShades,  // opaque, neutral greys, darker than white
};

using State = juce::Button::ButtonState;

const char* nameOf (State state)
{
    return state == juce::Button::buttonNormal ? "normal" : state == juce::Button::buttonOver ? "over" : "down";
}

// The button drawn at the given size in the given state, with the base look-and-feel.
juce::Image pictureOf (juce::DrawableButton& button, juce::Rectangle<int> size, State state, bool toggledOn,
                       juce::LookAndFeel& lnf)
{
    button.setLookAndFeel (&lnf);
    button.setBounds (size);
    button.setToggleState (toggledOn, juce::dontSendNotification);
    button.setState (state);
    auto picture = UiTest::snapshot (button);
    button.setLookAndFeel (nullptr);
    return picture;
}

void expectLook (const UiTest::Ink& ink, Look look)
{
    ASSERT_GT (ink.count, 30);
    const auto c = ink.strongest;

    switch (look)
    {
        case Look::grey:
            EXPECT_EQ (c.getARGB(), 0xffa5a4a4u) << c.toDisplayString (true);
            break;
        case Look::white:
            EXPECT_EQ (c.getARGB(), 0xffffffffu) << c.toDisplayString (true);
            break;
        case Look::faintGrey:
            EXPECT_NEAR (c.getAlpha(), 102, 2);
            EXPECT_NEAR (c.getRed(), 0xa5, 3);
            EXPECT_NEAR (c.getBlue(), 0xa4, 3);
            break;
        case Look::redOrange:
            EXPECT_EQ (c.getAlpha(), 255);
            EXPECT_GT (c.getRed(), c.getGreen() + 100) << c.toDisplayString (true);
            EXPECT_GT (c.getRed(), c.getBlue() + 100) << c.toDisplayString (true);
            break;
        case Look::greyShades:
            EXPECT_EQ (c.getAlpha(), 255);
            EXPECT_EQ (c.getRed(), c.getGreen());
            EXPECT_EQ (c.getGreen(), c.getBlue());
            EXPECT_LT (c.getRed(), 255);
            break;
    }
}

struct ButtonKind
{
    const char* name;
    std::function<std::unique_ptr<juce::DrawableButton>()> make;
    juce::Rectangle<int> size; // four times the pictures' own size, plus the 3-pixel edge indent
};

const ButtonKind kinds[] = {
    { "Logo", [] { return std::make_unique<Tavlen::Button::Logo>(); }, { 0, 0, 126, 126 } },
    { "Gear", [] { return std::make_unique<Tavlen::Button::Gear>(); }, { 0, 0, 126, 126 } },
    { "Hamburger", [] { return std::make_unique<Tavlen::Button::Hamburger>(); }, { 0, 0, 86, 86 } },
    { "Next", [] { return std::make_unique<Tavlen::Button::Next>(); }, { 0, 0, 54, 62 } },
    { "Prev", [] { return std::make_unique<Tavlen::Button::Prev>(); }, { 0, 0, 54, 62 } },
    { "Copy", [] { return std::make_unique<Tavlen::Button::Copy>(); }, { 0, 0, 54, 62 } },
};
} // namespace

TEST (IconButtons, EachStateShowsItsPicture)
{
    struct Row
    {
        const char* kind;
        Look normal, over, down;
    };

    const Row rows[] = {
        { "Logo", Look::grey, Look::redOrange, Look::greyShades },
        { "Gear", Look::grey, Look::white, Look::faintGrey },
        { "Hamburger", Look::grey, Look::white, Look::faintGrey },
        { "Next", Look::grey, Look::white, Look::faintGrey },
        { "Prev", Look::grey, Look::white, Look::faintGrey },
        { "Copy", Look::grey, Look::white, Look::faintGrey },
    };

    Tavlen::LookAndFeel lnf;

    // Every picture on one sheet: a row per button, the three states off and then on.
    juce::Image sheet (juce::Image::ARGB, 6 * 130, (int) std::size (rows) * 130, true);
    juce::Graphics sheetGraphics (sheet);
    sheetGraphics.fillAll (juce::Colours::black);
    int sheetRow = 0;

    for (const auto& row : rows)
    {
        const auto& kind = *std::find_if (std::begin (kinds), std::end (kinds),
                                          [&] (const ButtonKind& k) { return juce::String (k.name) == row.kind; });
        const auto button = kind.make();

        // Toggled on, every button shows the same kind of picture as off.
        for (const bool on : { false, true })
            for (const auto& [state, look] : { std::pair (juce::Button::buttonNormal, row.normal),
                                               std::pair (juce::Button::buttonOver, row.over),
                                               std::pair (juce::Button::buttonDown, row.down) })
            {
                SCOPED_TRACE (juce::String (row.kind) + (on ? " on, " : " off, ") + nameOf (state));
                const auto picture = pictureOf (*button, kind.size, state, on, lnf);
                expectLook (UiTest::measureInk (picture), look);

                const int column = (on ? 3 : 0) + (int) state;
                sheetGraphics.setColour (juce::Colours::darkslategrey);
                sheetGraphics.drawRect (column * 130 + 1, sheetRow * 130 + 1, kind.size.getWidth() + 2,
                                        kind.size.getHeight() + 2);
                sheetGraphics.drawImageAt (picture, column * 130 + 2, sheetRow * 130 + 2);
            }

        ++sheetRow;
    }

    UiTest::writeSnapshot (sheet, "icon-buttons-by-state");
}

TEST (IconButtons, ButtonsHaveNoNameAndFitTheirPictures)
{
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        const auto button = kind.make();
        EXPECT_TRUE (button->getName().isEmpty());
        EXPECT_EQ (button->getStyle(), juce::DrawableButton::ImageFitted);
        EXPECT_FALSE (button->getClickingTogglesState());
    }
}

TEST (IconButtons, CopyArrowPointsRightWhenOffAndLeftWhenOnWithoutBackground)
{
    Tavlen::LookAndFeel lnf;
    Tavlen::Button::Copy copy;
    const juce::Rectangle<int> size (0, 0, 54, 62);

    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        SCOPED_TRACE (nameOf (state));
        const auto off = UiTest::measureInk (pictureOf (copy, size, state, false, lnf));
        const auto onPicture = pictureOf (copy, size, state, true, lnf);
        const auto on = UiTest::measureInk (onPicture);

        // A triangle's mass lies towards its base: a right arrow is heavier on the left.
        EXPECT_LT (off.centroidX, off.bounds.toFloat().getCentreX() - 3.0f);
        EXPECT_GT (on.centroidX, on.bounds.toFloat().getCentreX() + 3.0f);

        // Toggled on, nothing fills the button's background.
        EXPECT_EQ (onPicture.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (onPicture.getPixelAt (53, 61).getAlpha(), 0);
    }

    // Under the framework's own colours the toggled-on button would get a filled background.
    juce::LookAndFeel_V4 base;
    EXPECT_GT (pictureOf (copy, size, juce::Button::buttonNormal, true, base).getPixelAt (0, 0).getAlpha(), 0);
}

TEST (IconButtons, PressedRightArrowsNudgeLeft)
{
    Tavlen::LookAndFeel lnf;

    struct Row
    {
        const char* kind;
        int minShiftLeft, maxShiftLeft;
    };

    // At these sizes a document unit is 4 pixels, so the triangle moves about 4 pixels left in
    // the copy arrow's pressed picture; the next arrow's pressed document is one unit narrower and
    // centred, which gives back half of that.
    const Row rows[] = { { "Next", 1, 3 }, { "Copy", 3, 5 }, { "Prev", 0, 0 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.kind);
        const auto& kind = *std::find_if (std::begin (kinds), std::end (kinds),
                                          [&] (const ButtonKind& k) { return juce::String (k.name) == row.kind; });
        const auto button = kind.make();

        const auto normal = UiTest::measureInk (pictureOf (*button, kind.size, juce::Button::buttonNormal, false, lnf));
        const auto down = UiTest::measureInk (pictureOf (*button, kind.size, juce::Button::buttonDown, false, lnf));
        const int shift = normal.bounds.getX() - down.bounds.getX();

        EXPECT_GE (shift, row.minShiftLeft);
        EXPECT_LE (shift, row.maxShiftLeft);
    }
}

TEST (IconButtons, LogoGrowsAndFillsUnderTheMouse)
{
    Tavlen::LookAndFeel lnf;
    Tavlen::Button::Logo logo;
    const juce::Rectangle<int> size (0, 0, 126, 126);

    const auto normalPicture = pictureOf (logo, size, juce::Button::buttonNormal, false, lnf);
    const auto overPicture = pictureOf (logo, size, juce::Button::buttonOver, false, lnf);
    const auto downPicture = pictureOf (logo, size, juce::Button::buttonDown, false, lnf);
    const auto normal = UiTest::measureInk (normalPicture);
    const auto over = UiTest::measureInk (overPicture);
    const auto down = UiTest::measureInk (downPicture);

    // About 1.14 times larger around the centre when hovered; the pressed mark keeps its size.
    EXPECT_NEAR ((float) over.bounds.getHeight() / (float) down.bounds.getHeight(), 1.14f, 0.04f);
    EXPECT_NEAR (over.centroidX, 63.0f, 2.0f);
    EXPECT_NEAR (normal.bounds.getHeight(), down.bounds.getHeight(), 5);

    // The normal mark is an outline: the middle of a face is empty; hovered and pressed, filled.
    const juce::Point<int> middleOfLeftFace (40, 75);
    EXPECT_EQ (normalPicture.getPixelAt (middleOfLeftFace.x, middleOfLeftFace.y).getAlpha(), 0);
    EXPECT_EQ (overPicture.getPixelAt (middleOfLeftFace.x, middleOfLeftFace.y).getAlpha(), 255);
    EXPECT_EQ (downPicture.getPixelAt (middleOfLeftFace.x, middleOfLeftFace.y).getAlpha(), 255);
}

TEST (IconButtons, GearHasAHoleAndTurnsHalfAToothUnderTheMouse)
{
    Tavlen::LookAndFeel lnf;
    Tavlen::Button::Gear gear;
    const juce::Rectangle<int> size (0, 0, 126, 126); // 4 pixels per unit from (3, 3)

    const auto normal = pictureOf (gear, size, juce::Button::buttonNormal, false, lnf);
    const auto over = pictureOf (gear, size, juce::Button::buttonOver, false, lnf);

    const auto at = [] (const juce::Image& image, float ux, float uy)
    { return image.getPixelAt ((int) (3 + ux * 4), (int) (3 + uy * 4)).getAlpha(); };

    // The hole at the centre, the body between hole and roots.
    EXPECT_EQ (at (normal, 15.0f, 15.0f), 0);
    EXPECT_EQ (at (normal, 15.0f, 9.0f), 255);

    // A tooth points straight up at rest; turned, that place lies between two teeth.
    EXPECT_EQ (at (normal, 15.0f, 5.0f), 255);
    EXPECT_EQ (at (over, 15.0f, 5.0f), 0);

    // The resting gear spans 4 to 26 units on both axes.
    const auto ink = UiTest::measureInk (normal);
    EXPECT_NEAR (ink.bounds.getX(), 3 + 4 * 4, 1);
    EXPECT_NEAR (ink.bounds.getRight(), 3 + 26 * 4, 1);
    EXPECT_NEAR (ink.bounds.getY(), 3 + 4 * 4, 1);
    EXPECT_NEAR (ink.bounds.getBottom(), 3 + 26 * 4, 1);
}

TEST (IconButtons, HamburgerShowsThreeBars)
{
    Tavlen::LookAndFeel lnf;
    Tavlen::Button::Hamburger hamburger;
    const auto picture = pictureOf (hamburger, { 0, 0, 86, 86 }, juce::Button::buttonNormal, false, lnf);

    // Rows of the 20-unit document at 4 pixels per unit from (3, 3): bars at 0, 8.276 and
    // 16.552, each 3.448 high.
    int bars = 0;
    bool inBar = false;
    for (int y = 0; y < 86; ++y)
    {
        const bool filled = picture.getPixelAt (43, y).getAlpha() > 128;
        if (filled && ! inBar)
            ++bars;
        inBar = filled;
    }

    EXPECT_EQ (bars, 3);
    EXPECT_EQ (picture.getPixelAt (43, (int) (3 + 1.7f * 4)).getAlpha(), 255);
    EXPECT_EQ (picture.getPixelAt (43, (int) (3 + 6.0f * 4)).getAlpha(), 0);
    EXPECT_EQ (picture.getPixelAt (43, (int) (3 + 18.2f * 4)).getAlpha(), 255);
}
