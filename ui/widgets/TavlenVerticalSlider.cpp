#include "ui/widgets/TavlenVerticalSlider.h"

TavlenVerticalSlider::TavlenVerticalSlider (const juce::String& name)
    : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.00001);
    setSliderStyle (juce::Slider::LinearVertical);
    setWantsKeyboardFocus (false);
}

void TavlenVerticalSlider::setImage (const juce::Image& image)
{
    image_ = image;

    if (image_.isValid())
    {
        imageHeight_ = image_.getHeight();
        imageWidth_ = image_.getWidth();
    }

    repaint();
}

void TavlenVerticalSlider::setSecondImage (const juce::Image& image)
{
    secondImage_ = image;
}

void TavlenVerticalSlider::mouseDown (const juce::MouseEvent& e)
{
    oldValue_ = static_cast<float> (getValue());
    juce::Slider::mouseDown (e);
}

void TavlenVerticalSlider::mouseUp (const juce::MouseEvent& e)
{
    const auto currentValue = static_cast<float> (getValue());

    if (currentValue != oldValue_)
    {
        const auto previousValue = oldValue_;
        oldValue_ = currentValue;
        sendValueChangeMessage (previousValue, currentValue);
    }

    juce::Slider::mouseUp (e);
}

void TavlenVerticalSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The framework returns the slider to its double-click value only when that is enabled, and
    // lands on the nearest step of the range. The message reports that jump, so it goes out only
    // when the jump happens and lands somewhere else than the value the gesture began with.
    const auto returnValue = getDoubleClickReturnValue();
    const juce::NormalisableRange<double> range (getMinimum(), getMaximum(), getInterval());
    const auto landing = static_cast<float> (range.snapToLegalValue (returnValue));

    if (isDoubleClickReturnEnabled() && landing != oldValue_)
    {
        const auto previousValue = oldValue_;
        oldValue_ = static_cast<float> (getValue());
        sendValueChangeMessage (previousValue, static_cast<float> (returnValue));
    }

    juce::Slider::mouseDoubleClick (e);
}

void TavlenVerticalSlider::paint (juce::Graphics& g)
{
    if (! image_.isValid())
        return;

    const auto travel = static_cast<double> (getHeight() - imageHeight_);
    const auto top = juce::roundToInt ((1.0 - getValue()) * travel);

    g.drawImage (image_, 0, top, imageWidth_, imageHeight_, 0, 0, imageWidth_, imageHeight_);
}

void TavlenVerticalSlider::updateOldValue()
{
    oldValue_ = static_cast<float> (getValue());
}

void TavlenVerticalSlider::setOldValue (float value)
{
    oldValue_ = value;
}

float TavlenVerticalSlider::getOldValue() const
{
    return oldValue_;
}

void TavlenVerticalSlider::sendValueChangeMessage (float oldValue, float newValue)
{
    sendActionMessage ("TavlenVerticalSlider paramName:" + getName()
                       + " oldValue:" + juce::String (oldValue, 5)
                       + " curValue:" + juce::String (newValue, 5));
}
