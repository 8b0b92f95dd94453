/*
 * Runs the optional callback, which may refill the box, before the framework's popup opens.
 */
#include "ui/devicesettings/DeviceComboBox.h"

namespace Tavlen
{
void DeviceComboBox::showPopup()
{
    if (onListAboutToOpen != nullptr)
        onListAboutToOpen();

    juce::ComboBox::showPopup();
}
} // namespace Tavlen
