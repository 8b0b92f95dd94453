#pragma once

// A device choice that reads its device list again just before it opens: a device (or a JACK
// server) that came back since the list was filled is offered without reopening the panel.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tavlen
{
class DeviceComboBox : public juce::ComboBox
{
public:
    // Called before the list opens; it may refill the box.
    std::function<void()> onListAboutToOpen;

    void showPopup() override;
};
} // namespace Tavlen
