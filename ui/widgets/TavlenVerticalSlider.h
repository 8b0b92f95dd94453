#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical linear slider from 0 to 1 whose only drawing is a handle picture: the picture's top
// edge runs from the bottom of the component (value 0) to the top (value 1); the track belongs to
// the artwork behind the slider. Value changes are the framework slider's.
//
// The mouse works on the drawn handle: a press on the handle grabs it where it was pressed and
// changes nothing, a press elsewhere on the track brings the handle's centre under the pointer,
// and a drag moves the handle exactly as far as the pointer moves. (The framework maps the pointer
// over its own track, which is shorter than the handle's travel.) All of this is in the slider's
// own coordinates, so it holds at any scale the window draws it at.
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

    // Where the handle's centre stands for a value, in the slider's own coordinates.
    double getHandleCentreY (double value);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The value the current (or last) mouse gesture began with, in single precision.
    virtual void updateOldValue();
    virtual void setOldValue (float value);
    virtual float getOldValue() const;

private:
    void sendValueChangeMessage (float oldValue, float newValue);

    // Pixels the handle can travel: the slider's height less the picture's.
    int getHandleTravel() const;
    // The proportion (0 bottom, 1 top) that puts the grabbed point of the handle at pointer height y.
    double proportionForPointer (float y);
    // The event moved to where the framework's own mapping of its track gives that proportion.
    juce::MouseEvent toFrameworkTrack (const juce::MouseEvent& e);

    float oldValue_ = 0.0f;
    juce::Image image_;
    juce::Image secondImage_;
    int imageHeight_ = 0;
    int imageWidth_ = 0;
    // Distance from the handle's centre to the point the current gesture grabbed it at.
    double grabOffsetY_ = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavlenVerticalSlider)
};
