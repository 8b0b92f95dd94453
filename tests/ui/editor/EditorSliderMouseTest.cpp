// The window's sliders under the mouse, at each of the four window sizes: a click on a handle
// changes nothing, and a drag moves the handle on screen exactly as far as the pointer moves.
// The handles are measured in pictures of the whole window; each slider gets a handle picture
// of one flat colour, so that it can be found there.
#include "ui/editor/EditorTestSupport.h"

namespace EditorTest
{
namespace
{
const juce::Colour flatHandle { 0xff20e040 };

bool isHandlePixel (juce::Colour pixel)
{
    return std::abs (pixel.getRed() - flatHandle.getRed()) <= 2 && std::abs (pixel.getGreen() - flatHandle.getGreen()) <= 2
           && std::abs (pixel.getBlue() - flatHandle.getBlue()) <= 2;
}

// First and last rows of the handle in a picture of the window, in the column x.
juce::Range<int> handleRows (const juce::Image& window, int x)
{
    int first = -1, last = -1;
    for (int y = 0; y < window.getHeight(); ++y)
        if (isHandlePixel (window.getPixelAt (x, y)))
        {
            if (first < 0)
                first = y;
            last = y;
        }
    return { first, last + 1 };
}

struct WindowSize
{
    int width, height;
};

const WindowSize windowSizes[] { { 375, 460 }, { 530, 650 }, { 750, 919 }, { 1060, 1300 } };

class EditorSliderMouse : public EditorFixture
{
protected:
    // The stand-in desktop keeps the pointer in one place on screen, so clicks in quick succession
    // would count as double clicks (which return a slider to its middle): here every click is single.
    void SetUp() override
    {
        EditorFixture::SetUp();
        juce::MouseEvent::setDoubleClickTimeout (0);
    }

    void TearDown() override
    {
        juce::MouseEvent::setDoubleClickTimeout (400);
        EditorFixture::TearDown();
    }

    // The window at a size, with the sync slider shown when asked, every slider wearing the flat
    // handle.
    std::unique_ptr<OpenWindow> openAt (WindowSize size, bool sync)
    {
        processor.getParameters()[syncOn]->setValueNotifyingHost (sync ? 1.0f : 0.0f);
        auto window = std::make_unique<OpenWindow> (processor);
        auto& editor = window->editor();
        editor.setSize (size.width, size.height);

        for (auto* slider : sliders (editor))
            slider->setImage (flatImage());

        host.parameterChanges.clear();
        return window;
    }

    static juce::Image flatImage()
    {
        juce::Image image (juce::Image::ARGB, 72, 96, true);
        image.clear (image.getBounds(), flatHandle);
        return image;
    }

    static std::vector<TavlenVerticalSlider*> sliders (Editor& e)
    {
        return { e.rateSensitivityKnob_.get(), e.rateRiseKnob_.get(), e.rateFreqKnob_.get(), e.rateFreqSyncKnob_.get(),
                 e.depthSensitivityKnob_.get(), e.depthRiseKnob_.get(), e.depthAmountKnob_.get(), e.levelKnob_.get() };
    }

    // The handle's rows on screen and the column through its middle.
    static juce::Range<int> handleOnScreen (OpenWindow& window, TavlenVerticalSlider& slider, int& column)
    {
        column = juce::roundToInt (window.pointOf (slider, { 36.0f, 0.0f }).x);
        return handleRows (UiTest::snapshot (window.editor()), column);
    }
};
} // namespace

TEST_F (EditorSliderMouse, AClickOnAHandleChangesNothingAtAnyWindowSize)
{
    for (const auto size : windowSizes)
        for (const auto sync : { false, true })
        {
            auto window = openAt (size, sync);
            auto& editor = window->editor();

            for (auto* slider : sliders (editor))
            {
                if (! slider->isShowing())
                    continue;

                SCOPED_TRACE (slider->getName() + " at " + juce::String (size.width) + " x " + juce::String (size.height));
                slider->setValue (0.3 + 0.05 * slider->getX() / 100.0, juce::sendNotificationSync);
                host.parameterChanges.clear();
                const auto valueBefore = slider->getValue();

                int column = 0;
                const auto rows = handleOnScreen (*window, *slider, column);
                ASSERT_FALSE (rows.isEmpty());

                // Near its top, in its middle and near its bottom, as the user sees it.
                for (const auto y : { rows.getStart() + 1, (rows.getStart() + rows.getEnd()) / 2, rows.getEnd() - 2 })
                    window->click ({ static_cast<float> (column), static_cast<float> (y) + 0.5f });

                EXPECT_EQ (slider->getValue(), valueBefore);
                EXPECT_TRUE (host.parameterChanges.empty());
            }

            window->close();
        }
}

TEST_F (EditorSliderMouse, ADragMovesTheHandleOnScreenAsFarAsThePointerAtAnyWindowSize)
{
    for (const auto size : windowSizes)
        for (const auto sync : { false, true })
        {
            auto window = openAt (size, sync);
            auto& editor = window->editor();
            auto& slider = sync ? static_cast<TavlenVerticalSlider&> (*editor.rateFreqSyncKnob_) : *editor.rateFreqKnob_;
            const auto scale = static_cast<float> (size.width) / 1060.0f; // screen pixels per slider pixel

            // The free slider follows to the pixel; the sync slider to the nearest of its steps.
            const auto tolerance = sync ? 299.0f / 18.0f / 2.0f * scale + 2.0f : 1.5f;

            for (const auto travel : { -0.25f, 0.2f, -0.1f }) // of the handle's travel on screen
            {
                SCOPED_TRACE (slider.getName() + " at " + juce::String (size.width) + ", moved by " + juce::String (travel));
                slider.setValue (0.5, juce::sendNotificationSync);
                // Not a whole number of pixels: the stand-in desktop tells the framework only
                // where the pointer is on screen, to the pixel, and two points of one fraction
                // would look like the same place.
                const auto pointerTravel = std::round (travel * 299.0f * scale) + 0.3f;

                int column = 0;
                const auto before = handleOnScreen (*window, slider, column);
                const juce::Point<float> from { static_cast<float> (column), static_cast<float> (before.getStart()) + 3.5f };
                window->drag (from, from.translated (0.0f, pointerTravel));

                const auto after = handleOnScreen (*window, slider, column);
                EXPECT_NEAR (static_cast<float> (after.getStart() - before.getStart()), pointerTravel, tolerance);
                EXPECT_NEAR (static_cast<float> (after.getLength()), static_cast<float> (before.getLength()), 1.0f);
            }

            if (size.width == 1060 || size.width == 375)
                UiTest::writeSnapshot (UiTest::snapshot (editor), "slider-drag-" + juce::String (size.width) + (sync ? "-sync" : ""));

            window->close();
        }
}
} // namespace EditorTest
