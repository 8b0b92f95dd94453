#include "ui/devicesettings/SimpleDeviceManagerInputLevelMeter.h"

#include <cmath>

namespace Tavlen
{
SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& m)
    : manager (m)
{
    startTimerHz (20);
    inputLevelGetter = manager.getInputLevelGetter();
}

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    if (isShowing())
    {
        const auto newLevel = (float) inputLevelGetter->getCurrentLevel();

        // Silence always draws dark. The manager's meter drops to exactly 0 once it has decayed
        // below 0.001, which can be a step smaller than 0.005 from the level last drawn; that
        // level (cube root: up to 0.17 of the scale) would otherwise stay lit.
        if (std::abs (level - newLevel) > 0.005f || (newLevel == 0.0f && level != 0.0f))
        {
            level = newLevel;
            repaint();
        }
    }
    else
    {
        level = 0;
    }
}

void SimpleDeviceManagerInputLevelMeter::paint (juce::Graphics& g)
{
    // The cube root lifts quiet levels so that they still show; a level of 0 stays 0.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), (float) std::exp (std::log (level) / 3.0));
}
} // namespace Tavlen
