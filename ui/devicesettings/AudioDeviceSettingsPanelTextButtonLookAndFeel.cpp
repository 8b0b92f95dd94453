// The settings panel's button look-and-feel (declared with the panel, whose member it is).
#include "ui/devicesettings/AudioDeviceSettingsPanel.h"

#include "common/TavlenCommon.h"

namespace Tavlen
{
using ButtonLookAndFeel = AudioDeviceSettingsPanel::TextButtonLookAndFeel;

// Buttons drawn with this look start with a faint translucent grey face unless a button sets its
// own colour.
ButtonLookAndFeel::TextButtonLookAndFeel()
{
    setColour (juce::TextButton::buttonColourId, Colours::grey.withAlpha (0.2f));
}

void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Every corner is rounded by 4 pixels unless an edge joins a neighbouring button.
    const auto cornerSize = 4.0f;
    // Half a pixel is taken off each side so that the fill stays inside the button's own bounds.
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f, 0.5f);

    // A button with keyboard focus draws more saturated (1.3×) than one without (0.9×), and a
    // disabled button draws at half the alpha.
    auto baseColour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                                      .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // Pressed contrasts the colour more strongly (0.2) than highlighted (0.05).
    if (shouldDrawButtonAsDown)
        baseColour = baseColour.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        baseColour = baseColour.contrasting (0.05f);

    // Mouse-over brightens on top of the pressed or highlighted shift, so a pressed button under
    // the mouse gets both changes.
    g.setColour (button.isMouseOver (false) ? baseColour.brighter (0.4f) : baseColour);

    const bool flatOnLeft = button.isConnectedOnLeft();
    const bool flatOnRight = button.isConnectedOnRight();
    const bool flatOnTop = button.isConnectedOnTop();
    const bool flatOnBottom = button.isConnectedOnBottom();

    // An edge joined to a neighbour squares both corners on that edge. Joined on the left only,
    // for example, the top-left and bottom-left corners are square and the right ones stay round.
    if (flatOnLeft || flatOnRight || flatOnTop || flatOnBottom)
    {
        juce::Path path;
        // The four flags are, in order, top-left, top-right, bottom-left and bottom-right; each
        // corner stays round only when neither of its two edges is joined.
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                  cornerSize, cornerSize,
                                  ! (flatOnLeft || flatOnTop),
                                  ! (flatOnRight || flatOnTop),
                                  ! (flatOnLeft || flatOnBottom),
                                  ! (flatOnRight || flatOnBottom));
        g.fillPath (path);
    }
    else
    {
        // A free-standing button has all four corners rounded.
        g.fillRoundedRectangle (bounds, cornerSize);
    }
}

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // Open Sans SemiBold 14 with extra kerning 0.05, whatever the button's height.
    return LookAndFeel::makeDefaultFont();
}
} // namespace Tavlen
