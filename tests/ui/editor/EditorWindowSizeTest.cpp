// The window's size and scale: the size it opens with (the stored default size for a fresh
// instance, otherwise the processor's scale, with the fallbacks and limits), the size a reopened window comes back with, the four
// sizes of the preset menu, and where the controls and panels lie at each scale.
#include "ui/editor/EditorTestSupport.h"

#include <cmath>
#include <limits>
#include <optional>

namespace EditorTest
{
namespace
{
struct OpeningCase
{
    const char* name;
    std::optional<juce::Point<int>> storedDefault; // none: no settings file
    float processorScale;
    juce::Point<int> expectedSize;
};

std::ostream& operator<< (std::ostream& out, const OpeningCase& c) { return out << c.name; }

const float nan = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

const OpeningCase openingCases[] = {
    { "FreshInstance", std::nullopt, 1.0f, { 530, 650 } },
    // 750 x 919 is asked for; the resize limits then hold the proportion 530 : 650, and the
    // framework rounds 750 / (530 / 650) = 919.8 to a height of 920.
    { "StoredDefault750x919", juce::Point<int> (750, 919), 1.0f, { 750, 920 } },
    { "ScaleOfA750WideWindow", std::nullopt, 750.0f / 530.0f, { 750, 920 } },
    { "ScaleOfA538WideWindowTruncates", std::nullopt, 538.0f / 530.0f, { 537, 659 } },
    { "LargestScale", std::nullopt, 2.0f, { 1060, 1300 } },
    // A known scale gives the size on its own: the stored default is a window size, not a base
    // size, and multiplying the two asked for 1061 x 1300.
    { "StoredDefaultIsNotMultipliedByTheScale", juce::Point<int> (750, 919), 1.415f, { 749, 919 } },
    { "ScaleZeroFromAHostState", std::nullopt, 0.0f, { 530, 650 } },
    { "ScaleJustBelowHalf", std::nullopt, 0.49f, { 530, 650 } },
    { "ScaleHalfGivesASizeBelowTheLimit", std::nullopt, 0.5f, { 375, 460 } },
    { "NegativeScale", std::nullopt, -3.0f, { 530, 650 } },
    { "ScaleNotANumber", std::nullopt, nan, { 530, 650 } },
    { "InfiniteScale", std::nullopt, infinity, { 530, 650 } },
    { "NegativeInfiniteScale", std::nullopt, -infinity, { 530, 650 } },
    { "HugeScale", std::nullopt, 1.0e30f, { 1060, 1300 } },
    { "StoredDefaultOfZero", juce::Point<int> (0, 0), 1.0f, { 375, 460 } },
    { "StoredDefaultTooLarge", juce::Point<int> (4000, 4000), 1.0f, { 1060, 1300 } },
    { "StoredDefaultNegative", juce::Point<int> (-2000000000, -5), 1.0f, { 375, 460 } },
    { "StoredDefaultWithAScaleFromAHostState", juce::Point<int> (750, 919), 0.75f, { 397, 487 } },
};

class OpeningSize : public EditorFixture, public ::testing::WithParamInterface<OpeningCase>
{
};
} // namespace

TEST_P (OpeningSize, WindowOpensAtTheStoredDefaultOrAtTheScaleWithinTheLimits)
{
    const auto& c = GetParam();
    if (c.storedDefault.has_value())
        storeDefaultSize (c.storedDefault->x, c.storedDefault->y);
    processor.guiScale_ = c.processorScale;

    OpenWindow window (processor);
    ASSERT_TRUE (window.isOpen());

    EXPECT_EQ (window->getWidth(), c.expectedSize.x);
    EXPECT_EQ (window->getHeight(), c.expectedSize.y);
    EXPECT_FLOAT_EQ (processor.guiScale_, static_cast<float> (c.expectedSize.x) / 530.0f);
}

INSTANTIATE_TEST_SUITE_P (Editor, OpeningSize, ::testing::ValuesIn (openingCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
namespace
{
struct ReopeningCase
{
    int widthBeforeClosing;
    juce::Point<int> sizeAfterReopening;
};

class Reopening : public EditorFixture, public ::testing::WithParamInterface<ReopeningCase>
{
};
} // namespace

// The host (or the corner) resizes the window; the scale it leaves on the processor brings a
// new window of the same instance back at that size, one pixel narrower where the truncation of
// the scaled default loses it (538 wide comes back 537 wide). The height is the proportion's.
TEST_P (Reopening, ReopenedWindowComesBackAtTheSizeItWasClosedWith)
{
    const auto& c = GetParam();
    {
        OpenWindow window (processor);
        window->setBoundsConstrained ({ 0, 0, c.widthBeforeClosing, c.widthBeforeClosing * 650 / 530 });
        ASSERT_EQ (window->getWidth(), c.widthBeforeClosing);
    }

    OpenWindow reopened (processor);
    EXPECT_EQ (reopened->getWidth(), c.sizeAfterReopening.x);
    EXPECT_EQ (reopened->getHeight(), c.sizeAfterReopening.y);
}

INSTANTIATE_TEST_SUITE_P (Editor, Reopening,
                          ::testing::Values (ReopeningCase { 375, { 375, 460 } }, ReopeningCase { 530, { 530, 650 } },
                                             ReopeningCase { 538, { 537, 659 } }, ReopeningCase { 750, { 750, 920 } },
                                             ReopeningCase { 1060, { 1060, 1300 } }),
                          [] (const auto& testInfo) { return "Width" + std::to_string (testInfo.param.widthBeforeClosing); });

//==============================================================================
// A stored default size opens a fresh instance's window; a window of an instance that has had one
// comes back at the size it was closed with. "Set current as default" at one size then gives that
// size to both, and never a product of the default and the scale.
namespace
{
struct DefaultSizeCase
{
    const char* name;
    juce::Point<int> storedDefault;
    int menuSizeBeforeClosing; // a resize item of the preset menu, 0 for none
    bool setAsDefault;         // "Set current as default" before closing
    juce::Point<int> reopened;
    juce::Point<int> freshInstance;
};

std::ostream& operator<< (std::ostream& out, const DefaultSizeCase& c) { return out << c.name; }

constexpr int resizeToMedium = 5, resizeToLarge = 6, resizeToXLarge = 7, setCurrentAsDefault = 8;

const DefaultSizeCase defaultSizeCases[] = {
    { "LargeSetAsDefault", { 530, 650 }, resizeToLarge, true, { 750, 920 }, { 750, 920 } },
    { "XLargeSetAsDefault", { 530, 650 }, resizeToXLarge, true, { 1060, 1300 }, { 1060, 1300 } },
    { "LargeDefaultOpenedAndClosed", { 750, 919 }, 0, false, { 750, 920 }, { 750, 920 } },
    { "LargeDefaultResizedToMedium", { 750, 919 }, resizeToMedium, false, { 530, 650 }, { 750, 920 } },
    { "LargeDefaultResizedToXLarge", { 750, 919 }, resizeToXLarge, false, { 1060, 1300 }, { 750, 920 } },
};

class DefaultSize : public EditorFixture, public ::testing::WithParamInterface<DefaultSizeCase>
{
};
} // namespace

TEST_P (DefaultSize, ReopenedAndFreshWindowsTakeTheSizeTheUserLeftOrSetAsDefault)
{
    const auto& c = GetParam();
    storeDefaultSize (c.storedDefault.x, c.storedDefault.y);

    {
        OpenWindow window (processor);
        auto& menu = *window->topBar_->presetMenu_;
        if (c.menuSizeBeforeClosing != 0)
            menu.handleMenuResult (c.menuSizeBeforeClosing);
        if (c.setAsDefault)
            menu.handleMenuResult (setCurrentAsDefault);
    }

    OpenWindow reopened (processor);
    EXPECT_EQ (reopened->getWidth(), c.reopened.x);
    EXPECT_EQ (reopened->getHeight(), c.reopened.y);
    reopened.close();

    Processor freshInstance;
    OpenWindow fresh (freshInstance);
    EXPECT_EQ (fresh->getWidth(), c.freshInstance.x);
    EXPECT_EQ (fresh->getHeight(), c.freshInstance.y);
}

INSTANTIATE_TEST_SUITE_P (Editor, DefaultSize, ::testing::ValuesIn (defaultSizeCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
class WindowScale : public EditorFixture
{
};

TEST_F (WindowScale, HostResizesAreHeldWithinTheLimitsAndTheProportion)
{
    OpenWindow window (processor);

    const struct
    {
        juce::Rectangle<int> asked;
        juce::Point<int> given;
    } cases[] = {
        { { 0, 0, 100, 100 }, { 375, 460 } },
        { { 0, 0, 5000, 5000 }, { 1060, 1300 } },
        { { 0, 0, 800, 650 }, { 800, 981 } },
        { { 0, 0, 1061, 1300 }, { 1060, 1300 } },
    };

    for (const auto& c : cases)
    {
        window->setBoundsConstrained (c.asked);
        EXPECT_EQ (window->getWidth(), c.given.x) << c.asked.toString();
        EXPECT_EQ (window->getHeight(), c.given.y) << c.asked.toString();
        EXPECT_FLOAT_EQ (processor.guiScale_, static_cast<float> (c.given.x) / 530.0f);
    }
}

// The preset menu's four sizes; at each the pedal fills the window, the bar and the strip keep
// their 530-wide layout drawn at the window's scale, and the controls stay on their slots.
TEST_F (WindowScale, PresetMenuSizesScaleEverythingWithTheWindow)
{
    using Menu = Editor::TopBar::PresetMenu;
    processor.settingsVisible_ = true;
    OpenWindow window (processor);
    auto& editor = window.editor();
    auto& menu = *editor.topBar_->presetMenu_;

    const struct
    {
        int item;
        juce::Point<int> size;
    } cases[] = {
        { Menu::resizeToSmallId, { 375, 460 } },
        { Menu::resizeToMediumId, { 530, 650 } },
        { Menu::resizeToLargeId, { 750, 919 } },
        { Menu::resizeToXLargeId, { 1060, 1300 } },
    };

    for (const auto& c : cases)
    {
        menu.handleMenuResult (c.item);
        SCOPED_TRACE (c.size.toString());

        ASSERT_EQ (editor.getWidth(), c.size.x);
        ASSERT_EQ (editor.getHeight(), c.size.y);
        const auto scale = static_cast<float> (c.size.x) / 530.0f;
        EXPECT_FLOAT_EQ (processor.guiScale_, scale);

        const auto pedal = editor.effectContainer_->getBoundsInParent();
        EXPECT_EQ (pedal.getPosition(), juce::Point<int>());
        EXPECT_NEAR (pedal.getWidth(), c.size.x, 1);
        EXPECT_NEAR (pedal.getHeight(), c.size.y, 2);

        EXPECT_EQ (editor.topBar_->getBounds(), juce::Rectangle<int> (0, 0, 530, 30));
        EXPECT_EQ (editor.settingsStrip_->getBounds(), juce::Rectangle<int> (0, 29, 530, 31));
        EXPECT_NEAR (editor.topBar_->getBoundsInParent().getWidth(), c.size.x, 1);
        EXPECT_NEAR (editor.settingsStrip_->getBoundsInParent().getBottom(), 60.0f * scale, 1.0f);

        // The level slider's slot in the window: (755, 260, 72, 395) of the 1060-wide pedal.
        const auto level = editor.getLocalArea (editor.levelKnob_.get(), editor.levelKnob_->getLocalBounds().toFloat());
        EXPECT_NEAR (level.getX(), 755.0f * scale / 2.0f, 0.01f);
        EXPECT_NEAR (level.getY(), 260.0f * scale / 2.0f, 0.01f);
        EXPECT_NEAR (level.getHeight(), 395.0f * scale / 2.0f, 0.01f);
    }
}

TEST_F (WindowScale, ControlsKeepTheirPlacesOnThePedalAcrossResizes)
{
    OpenWindow window (processor);
    auto& editor = window.editor();

    const struct
    {
        juce::Component* control;
        juce::Rectangle<int> slot;
    } controls[] = {
        { editor.onSwitch_.get(), { 478, 950, 200, 170 } },
        { editor.rateInvertOnSwitch_.get(), { 353, 695, 92, 92 } },
        { editor.depthInvertOnSwitch_.get(), { 615, 695, 92, 92 } },
        { editor.rateSensitivityKnob_.get(), { 232, 260, 72, 395 } },
        { editor.rateRiseKnob_.get(), { 319, 260, 72, 395 } },
        { editor.rateFreqKnob_.get(), { 407, 260, 72, 395 } },
        { editor.rateFreqSyncKnob_.get(), { 407, 260, 72, 395 } },
        { editor.depthSensitivityKnob_.get(), { 494, 260, 72, 395 } },
        { editor.depthRiseKnob_.get(), { 581, 260, 72, 395 } },
        { editor.depthAmountKnob_.get(), { 668, 260, 72, 395 } },
        { editor.levelKnob_.get(), { 755, 260, 72, 395 } },
    };

    for (const auto width : { 530, 1060, 375, 700 })
    {
        window->setBoundsConstrained ({ 0, 0, width, width * 650 / 530 });

        EXPECT_EQ (editor.effectContainer_->getBounds(), juce::Rectangle<int> (0, 0, 1060, 1300));
        for (const auto& c : controls)
        {
            EXPECT_EQ (c.control->getBounds(), c.slot) << c.control->getName() << " at width " << width;
            EXPECT_EQ (c.control->getParentComponent(), editor.effectContainer_.get()) << c.control->getName();
        }
    }
}
} // namespace EditorTest
