/*
 * Lays out the device selector under an optional mute row and keeps its own height equal to the
 * selector's plus that row. When the selector changes its own height, childBoundsChanged resizes
 * this component to fit. Resizing calls resized, which sets the selector's bounds again, and the
 * isLayingOut flag keeps that from starting another resize.
 */
#include "standalone/StandaloneAudioSettingsComponent.h"

namespace Tavlen
{
StandaloneAudioSettingsComponent::StandaloneAudioSettingsComponent (juce::AudioDeviceManager& deviceManager,
                                                                    juce::Value& muteInput, bool showMute,
                                                                    int maxInputChannels, int maxOutputChannels,
                                                                    bool showMidiOutput)
    : deviceSelector (deviceManager, 0, maxInputChannels, 0, maxOutputChannels,
                      true, showMidiOutput, true, false),
      showMuteSwitch (showMute)
{
    setOpaque (true);

    muteButton.setClickingTogglesState (true);
    // The toggle shares the Standalone's Value, so a click changes that value and a change made
    // elsewhere shows on the switch.
    muteButton.getToggleStateValue().referTo (muteInput);

    addAndMakeVisible (deviceSelector);

    if (showMuteSwitch)
    {
        addAndMakeVisible (muteButton);
        addAndMakeVisible (muteLabel);
        // The label sits to the left of the switch.
        muteLabel.attachToComponent (&muteButton, true);
    }
}

void StandaloneAudioSettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

int StandaloneAudioSettingsComponent::switchRowHeight() const
{
    const auto itemHeight = deviceSelector.getItemHeight();
    // One and a half rows: an item height of 24 gives 36, and the row is 0 when there is no
    // switch.
    return showMuteSwitch ? itemHeight + itemHeight / 2 : 0;
}

void StandaloneAudioSettingsComponent::resized()
{
    const juce::ScopedValueSetter<bool> layingOut (isLayingOut, true);
    auto r = getLocalBounds();

    if (showMuteSwitch)
    {
        const auto itemHeight = deviceSelector.getItemHeight();
        // The switch starts at 35% of the width and half an item down, inside that row.
        muteButton.setBounds (proportionOfWidth (0.35f), itemHeight / 2, proportionOfWidth (0.6f), itemHeight);
    }

    r.removeFromTop (switchRowHeight());
    deviceSelector.setBounds (r);
}

void StandaloneAudioSettingsComponent::childBoundsChanged (juce::Component* child)
{
    // The selector sets its own height; the dialog grows and shrinks with it.
    if (! isLayingOut && child == &deviceSelector)
        setToRecommendedSize();
}

void StandaloneAudioSettingsComponent::setToRecommendedSize()
{
    // The width is kept; only the height follows the selector.
    setSize (getWidth(), deviceSelector.getHeight() + switchRowHeight());
}
} // namespace Tavlen
