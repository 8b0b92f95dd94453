#pragma once

// A device type that can tell why it lists no device, in words the user can act on ("JACK server
// not running"); the device boxes show it in brackets in place of "(no devices found)".

#include <juce_core/juce_core.h>

namespace Tavlen
{
class DeviceListExplanation
{
public:
    virtual ~DeviceListExplanation() = default;

    // The untranslated text; empty when the type has nothing to add.
    virtual juce::String whyNoDevices() const = 0;
};
} // namespace Tavlen
