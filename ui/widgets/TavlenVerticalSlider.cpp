/*
 * Draws the slider as one handle picture and reworks the mouse events so the framework's value
 * handling follows that drawn handle. mouseDown records the starting value and where the handle
 * was grabbed. mouseDown and mouseDrag then pass each event through toFrameworkTrack, which uses
 * proportionForPointer and the look-and-feel's track bounds. mouseUp and mouseDoubleClick compare
 * the value with the recorded one before sending the text message. getHandleTravel,
 * getHandleCentreY, mouseDown and paint all work from the same geometry, built on imageHeight_.
 */
#include "ui/widgets/TavlenVerticalSlider.h"

TavlenVerticalSlider::TavlenVerticalSlider (const juce::String& name)
    : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // A 0 to 1 range lets paint use the value directly as the proportion of travel; the step
    // matches the five decimals the message prints.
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

int TavlenVerticalSlider::getHandleTravel() const
{
    // Zero or negative when the picture is at least as tall as the component; proportionForPointer
    // guards against that before dividing.
    return getHeight() - imageHeight_;
}

double TavlenVerticalSlider::getHandleCentreY (double value)
{
    // For example, a height of 200 and a picture of 40 give a travel of 160, so value 0.25 puts
    // the centre at 20 + 0.75 × 160 = 140.
    return imageHeight_ * 0.5 + (1.0 - valueToProportionOfLength (value)) * getHandleTravel();
}

double TavlenVerticalSlider::proportionForPointer (float y)
{
    const auto travel = getHandleTravel();

    // A handle as tall as the slider has nowhere to go.
    if (travel <= 0)
        return valueToProportionOfLength (getValue());

    // The handle's centre measured from the top of its travel. With y = 100, no grab offset and a
    // picture of 40, this is 80; over a travel of 160 that gives 1 − 0.5 = 0.5.
    const auto centre = static_cast<double> (y) - grabOffsetY_ - imageHeight_ * 0.5;
    return juce::jlimit (0.0, 1.0, 1.0 - centre / travel);
}

juce::MouseEvent TavlenVerticalSlider::toFrameworkTrack (const juce::MouseEvent& e)
{
    const auto track = getLookAndFeel().getSliderLayout (*this).sliderBounds;
    // The framework maps its track bottom to top, so the proportion is turned back into a height
    // on that track; its own mapping then lands on the same proportion.
    const auto y = track.getY() + (1.0 - proportionForPointer (e.position.y)) * track.getHeight();
    return e.withNewPosition (juce::Point<float> (e.position.x, static_cast<float> (y)));
}

void TavlenVerticalSlider::mouseDown (const juce::MouseEvent& e)
{
    // Recorded before the framework can move the value, so mouseUp can tell whether the gesture
    // changed anything.
    oldValue_ = static_cast<float> (getValue());

    // The rows the handle is drawn on (see paint); a press there keeps the handle where it is.
    const auto top = juce::roundToInt ((1.0 - valueToProportionOfLength (getValue())) * getHandleTravel());
    const auto onHandle = e.position.y >= static_cast<float> (top) && e.position.y < static_cast<float> (top + imageHeight_);
    // On the handle, the offset keeps the grabbed point under the pointer, so the press maps back
    // to the current value. Elsewhere it is 0, so the handle's centre jumps to the pointer.
    grabOffsetY_ = onHandle ? e.position.y - getHandleCentreY (getValue()) : 0.0;

    juce::Slider::mouseDown (toFrameworkTrack (e));
}

void TavlenVerticalSlider::mouseDrag (const juce::MouseEvent& e)
{
    juce::Slider::mouseDrag (toFrameworkTrack (e));
}

void TavlenVerticalSlider::mouseUp (const juce::MouseEvent& e)
{
    const auto currentValue = static_cast<float> (getValue());

    // Compared in single precision, the same precision oldValue_ is kept in; a gesture that leaves
    // the value unchanged sends nothing.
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
    // Snapped the way the framework snaps, so a return value between steps is compared where it
    // will actually land.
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
    // Rounded the same way as mouseDown's top, so the rows drawn are the rows counted as the
    // handle.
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
    // Five decimals in each value, matching the range's step.
    sendActionMessage ("TavlenVerticalSlider paramName:" + getName()
                       + " oldValue:" + juce::String (oldValue, 5)
                       + " curValue:" + juce::String (newValue, 5));
}
