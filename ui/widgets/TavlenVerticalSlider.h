#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical linear slider from 0 to 1 whose only drawing is a handle picture: the picture's top
// edge runs from the bottom of the component (value 0) to the top (value 1); the track belongs to
// the artwork behind the slider. Value changes are the framework slider's.
//
// It remembers the value a mouse gesture began with and, when the gesture has changed the value,
// broadcasts a text message naming the component and both values:
//     "TavlenVerticalSlider paramName:<name> oldValue:0.25000 curValue:0.75000"
// The framework delivers action messages asynchronously; without listeners they go nowhere.
// Message thread only.
class TavlenVerticalSlider : public juce::Slider,
                             public juce::ActionBroadcaster
{
public:
    // The name becomes the component name and is quoted in the messages.
    explicit TavlenVerticalSlider (const juce::String& name);
    ~TavlenVerticalSlider() override = default;

    // The handle, drawn unscaled at the left edge. An invalid image leaves the previous size.
    void setImage (const juce::Image& image);

    // Stored only; nothing draws it.
    void setSecondImage (const juce::Image& image);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The value the current (or last) mouse gesture began with, in single precision.
    virtual void updateOldValue();
    virtual void setOldValue (float value);
    virtual float getOldValue() const;

private:
    void sendValueChangeMessage (float oldValue, float newValue);

    float oldValue_ = 0.0f;
    juce::Image image_;
    juce::Image secondImage_;
    int imageHeight_ = 0;
    int imageWidth_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavlenVerticalSlider)
};
