/*
 * Draws the balance knob: drawRotarySlider builds the ten tick arcs into two paths, strokes each
 * at the alpha groupAlphas gives it, then paints the knob and pointer on top. groupAlphas is fed
 * slider.getValue(), not sliderPos.
 */
#include "ui/panels/LookAndFeelLR.h"

#include "common/TavlenCommon.h"

#include <utility>

namespace Tavlen
{
std::pair<float, float> LookAndFeelLR::groupAlphas (double v) const
{
    // With v = 0.25: leftAmount = 0.5 and rightAmount = 0, so the alphas are 0.333 + 0.3335 ≈
    // 0.667 and 0.333.
    const auto leftAmount = v < 0.5 ? 1.0 - 2.0 * v : 0.0;
    const auto rightAmount = v > 0.5 ? 2.0 * (v - 0.5) : 0.0;

    const auto alpha = [this] (double amount)
    {
        return static_cast<float> (invertAlpha_ ? 1.0 - 0.667 * amount : 0.333 + 0.667 * amount);
    };

    return { alpha (leftAmount), alpha (rightAmount) };
}

void LookAndFeelLR::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // For a 60 x 60 area the radius is 24 and the ticks run at 28, so their 2.5-px stroke ends
    // just inside the bounds.
    const auto radius = static_cast<float> (juce::jmin (width / 2, height / 2) - 6);
    const auto centreX = static_cast<float> (x) + static_cast<float> (width) * 0.5f;
    const auto centreY = static_cast<float> (y) + static_cast<float> (height) * 0.5f;
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // Ten ticks, 30 degrees apart from -135 degrees, each 11.4 degrees to either side.
    constexpr float halfTick = 0.19896755f;
    juce::Path groups[2];

    for (int i = 0; i < 10; ++i)
    {
        // Angles run clockwise from twelve o'clock, so i = 0..4 (-135 to -15 degrees) make the
        // left group and i = 5..9 the right.
        const auto middle = juce::degreesToRadians (static_cast<float> (i * 30 - 135));
        groups[i < 5 ? 0 : 1].addCentredArc (centreX, centreY, radius + 4.0f, radius + 4.0f, 0.0f,
                                             middle - halfTick, middle + halfTick, true);
    }

    const auto [leftAlpha, rightAlpha] = groupAlphas (slider.getValue());
    const juce::PathStrokeType stroke (2.5f);

    g.setColour (Tavlen::Colours::grey.withAlpha (leftAlpha));
    g.strokePath (groups[0], stroke);
    g.setColour (Tavlen::Colours::grey.withAlpha (rightAlpha));
    g.strokePath (groups[1], stroke);

    g.setColour (highlight_ || slider.isMouseOver() ? juce::Colours::white : Tavlen::Colours::grey);
    g.fillEllipse (centreX - radius, centreY - radius, radius * 2.0f, radius * 2.0f);

    juce::Path pointer;
    pointer.addRectangle (-1.25f, -radius, 2.5f, radius);
    g.setColour (juce::Colours::black);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centreX, centreY));
}
} // namespace Tavlen
