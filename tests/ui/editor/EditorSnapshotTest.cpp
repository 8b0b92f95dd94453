// Pictures of the whole window at the smallest, standard and largest sizes, with and without the
// settings strip, written as PNG files to the test build tree's snapshot folder for looking at;
// and what must hold in them: the pedal fills the window, the bar is black, the strip halves the
// artwork beneath it.
#include "ui/editor/EditorTestSupport.h"

namespace EditorTest
{
namespace
{
// Mean brightness (0..1) of an area of an opaque picture.
double meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    return sum / area.getWidth() / area.getHeight();
}

// An area given in the 530 x 650 space, at the window's scale.
juce::Rectangle<int> scaled (juce::Rectangle<float> area, float scale) { return (area * scale).toNearestInt(); }

class EditorSnapshot : public EditorFixture, public ::testing::WithParamInterface<int>
{
};
} // namespace

TEST_P (EditorSnapshot, WindowDrawsPedalBarAndStrip)
{
    const auto width = GetParam();
    processor.guiScale_ = static_cast<float> (width) / 530.0f;
    processor.linkOn_->setValueNotifyingHost (1.0f); // one toggle on, two off
    PresetTest::writeDocument (preset ("Init.twbnp"), processor.buildStateXml (true));
    activePresetPath() = "Init.twbnp";

    OpenWindow window (processor);
    auto& editor = window.editor();
    ASSERT_EQ (editor.getWidth(), width);
    const auto scale = processor.guiScale_;

    juce::Image pictures[2];
    for (const auto strip : { false, true })
    {
        if (editor.settingsStrip_->isVisible() != strip)
            window.click (*editor.topBar_->gearButton_);
        window.desktop().moveMouseAway();

        auto& picture = pictures[strip ? 1 : 0];
        picture = UiTest::snapshot (editor);
        const auto file = UiTest::writeSnapshot (picture, "editor-" + juce::String (width) + (strip ? "-strip" : ""));
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();

        // Every pixel is drawn (the editor paints black under everything).
        EXPECT_EQ (UiTest::measureInk (picture, {}, 254).count, picture.getWidth() * picture.getHeight());

        // The bar: black, with the logo, the preset name and the A/B captions on it.
        const auto bar = scaled ({ 0.0f, 0.0f, 530.0f, 30.0f }, scale);
        EXPECT_LT (meanBrightness (picture, bar), 0.15);
        EXPECT_GT (meanBrightness (picture, scaled ({ 130.0f, 5.0f, 277.0f, 20.0f }, scale)), 0.01) << "preset name";
    }

    // Below the bar and the strip the two pictures are the same pedal; in the strip's empty middle
    // the strip halves the artwork's brightness.
    const auto pedal = scaled ({ 0.0f, 70.0f, 530.0f, 560.0f }, scale);
    EXPECT_NEAR (meanBrightness (pictures[1], pedal), meanBrightness (pictures[0], pedal), 1.0e-6);
    EXPECT_GT (meanBrightness (pictures[0], pedal), 0.1);

    const auto stripMiddle = scaled ({ 140.0f, 31.0f, 310.0f, 27.0f }, scale);
    EXPECT_NEAR (meanBrightness (pictures[1], stripMiddle), 0.5 * meanBrightness (pictures[0], stripMiddle), 0.02);
}

INSTANTIATE_TEST_SUITE_P (Editor, EditorSnapshot, ::testing::Values (375, 530, 1060));
} // namespace EditorTest
