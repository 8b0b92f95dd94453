/*
 * Is the default MIDI device access. Each virtual call passes straight to the framework's
 * MidiInput or MidiOutput device lists, or to the given AudioDeviceManager, so a subclass that
 * overrides a call replaces only that source.
 */
#include "ui/devicesettings/MidiDeviceAccess.h"

namespace Tavlen
{
juce::Array<juce::MidiDeviceInfo> MidiDeviceAccess::getAvailableInputs()
{
    return juce::MidiInput::getAvailableDevices();
}

juce::Array<juce::MidiDeviceInfo> MidiDeviceAccess::getAvailableOutputs()
{
    return juce::MidiOutput::getAvailableDevices();
}

bool MidiDeviceAccess::isInputEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier)
{
    return manager.isMidiInputDeviceEnabled (identifier);
}

void MidiDeviceAccess::setInputEnabled (juce::AudioDeviceManager& manager, const juce::String& identifier, bool enabled)
{
    manager.setMidiInputDeviceEnabled (identifier, enabled);
}

juce::String MidiDeviceAccess::getDefaultOutputIdentifier (juce::AudioDeviceManager& manager)
{
    return manager.getDefaultMidiOutputIdentifier();
}

void MidiDeviceAccess::setDefaultOutput (juce::AudioDeviceManager& manager, const juce::String& identifier)
{
    manager.setDefaultMidiOutputDevice (identifier);
}

MidiDeviceAccess& MidiDeviceAccess::system()
{
    // A function-local static is built on the first call, and every later call returns that same
    // object.
    static MidiDeviceAccess systemDevices;
    return systemDevices;
}
} // namespace Tavlen
