#pragma once

// Where the device selector's MIDI parts learn which MIDI devices exist and which of them the
// audio device manager uses. By default the system's devices and the manager's own settings;
// a test hands in devices of its own, because a machine without MIDI hardware (or without an
// ALSA sequencer) lists none and the manager cannot open a device that does not exist.
// Message thread only.

#include <juce_audio_devices/juce_audio_devices.h>

namespace Tavlen
{
class MidiDeviceAccess
{
public:
    virtual ~MidiDeviceAccess() = default;

    virtual juce::Array<juce::MidiDeviceInfo> getAvailableInputs();
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableOutputs();

    virtual bool isInputEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier);
    // The manager sends a change message when the input was switched.
    virtual void setInputEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier, bool enabled);

    virtual juce::String getDefaultOutputIdentifier (juce::AudioDeviceManager& manager);
    // An empty identifier chooses no output.
    virtual void setDefaultOutput (juce::AudioDeviceManager& manager, const juce::String& identifier);

    // The system's devices through the framework's calls; lives as long as the program.
    static MidiDeviceAccess& system();
};
} // namespace Tavlen
