// The settings panel's button look: the maker's base look with a faint grey, rounded, outline-free
// background whose colour follows the button's state, and the semi-bold 14-pixel font.
#include "ui/devicesettings/AudioDeviceSettingsPanel.h"

#include "common/TavlenCommon.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using ButtonLook = Tavlen::AudioDeviceSettingsPanel::TextButtonLookAndFeel;

namespace
{
// The colour handed to drawButtonBackground; every expected colour below is derived from it.
const juce::Colour fill (0xff3060c0);

// Draws onto a fully transparent image the size of the button, so any pixel the background leaves
// unpainted keeps alpha 0, which the corner test relies on.
juce::Image drawBackground (ButtonLook& look, juce::TextButton& button, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    look.drawButtonBackground (g, button, fill, highlighted, down);
    return image;
}

// Pixels are stored premultiplied: a half-transparent colour reads back a few steps off.
void expectColourNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    // Both colours are printed with every failed channel check, so a failure shows the whole
    // mismatch.
    const auto both = actual.toString() + " vs " + expected.toString();
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << both;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << both;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << both;
    // Alpha is always held to 2, while the colour channels take the caller's tolerance.
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 2) << both;
}
} // namespace

TEST (DeviceButtonLook, IsTheBaseLookWithAFaintGreyButtonAndTheSemiBoldFont)
{
    ButtonLook look;
    Tavlen::LookAndFeel base;

    // The button colour differs from the base look, while the three other ids checked stay as the
    // base look has them.
    EXPECT_EQ (look.findColour (juce::TextButton::buttonColourId), Tavlen::Colours::grey.withAlpha (0.2f));
    for (int id : { (int) juce::ComboBox::backgroundColourId, (int) juce::TextButton::textColourOffId,
                    (int) juce::ListBox::backgroundColourId })
        EXPECT_EQ (look.findColour (id), base.findColour (id));

    juce::TextButton button ("TEST");
    // The height asked for is ignored: 10, 24 and 60 all give a 14-pixel font.
    for (int height : { 10, 24, 60 })
    {
        const auto font = look.getTextButtonFont (button, height);
        EXPECT_EQ (font.getTypefacePtr()->getName(), Tavlen::Fonts::openSansSemiBold->getName()) << height;
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.05f);
    }
}

TEST (DeviceButtonLook, BackgroundColourFollowsTheButtonsState)
{
    struct Case
    {
        const char* what;
        bool enabled, highlighted, down;
        juce::Colour expected;
    };

    // The look desaturates the fill by 0.9 before use, and each case's colour is built from that:
    // disabled halves the alpha, highlighted contrasts by 0.05, and down contrasts by 0.2.
    const auto base = fill.withMultipliedSaturation (0.9f);
    const Case cases[] = {
        { "normal", true, false, false, base },
        { "disabled", false, false, false, base.withMultipliedAlpha (0.5f) },
        { "highlighted", true, true, false, base.contrasting (0.05f) },
        { "down", true, true, true, base.contrasting (0.2f) },
    };

    ButtonLook look;
    juce::TextButton button;
    button.setSize (80, 24);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        button.setEnabled (c.enabled);
        const auto image = drawBackground (look, button, c.highlighted, c.down);
        // A disabled button is half transparent, so premultiplied rounding drifts further and the
        // allowance doubles to 4.
        const int tolerance = c.enabled ? 2 : 4;
        expectColourNear (image.getPixelAt (40, 12), c.expected, tolerance);
        // No outline: the middle of the top edge is the fill colour, half covered.
        const auto edge = image.getPixelAt (40, 0);
        // Antialiasing covers the top row by about half, so an opaque fill gives alpha near 255 /
        // 2 = 127, within 3.
        EXPECT_NEAR (edge.getAlpha(), c.expected.getAlpha() / 2, 3);
        // Setting both alphas to opaque compares only the hue; un-premultiplying a half-covered
        // pixel magnifies rounding, hence twice the tolerance.
        expectColourNear (edge.withAlpha (1.0f), c.expected.withAlpha (1.0f), 2 * tolerance);
    }
}

TEST (DeviceButtonLook, IsBrighterWhileTheMouseIsOverTheButton)
{
    ButtonLook look;
    juce::TextButton button;
    UiTest::DesktopHost host ({ 0, 0, 100, 40 });
    host.addAndMakeVisible (button);
    button.setBounds (0, 0, 80, 24);

    // The call below still passes highlighted as false, so any brightening must come from the look
    // reading the mouse-over state from the button itself.
    host.moveMouseTo ({ 40.0f, 12.0f });
    // Without a real mouse-over, the brighter expectation below would test nothing.
    ASSERT_TRUE (button.isMouseOver (false));
    expectColourNear (drawBackground (look, button, false, false).getPixelAt (40, 12),
                      fill.withMultipliedSaturation (0.9f).brighter (0.4f));

    host.moveMouseAway();
    expectColourNear (drawBackground (look, button, false, false).getPixelAt (40, 12), fill.withMultipliedSaturation (0.9f));
    host.removeChildComponent (&button);
}

TEST (DeviceButtonLook, CornersOnConnectedEdgesAreSquare)
{
    struct Case
    {
        const char* what;
        int connectedEdges;
        bool topLeft, topRight, bottomLeft, bottomRight;  // square (filled) corners
    };

    using B = juce::Button;
    // Each connected edge squares the two corners on that side; left and right together square all
    // four.
    const Case cases[] = {
        { "none", 0, false, false, false, false },
        { "left", B::ConnectedOnLeft, true, false, true, false },
        { "right", B::ConnectedOnRight, false, true, false, true },
        { "top", B::ConnectedOnTop, true, true, false, false },
        { "bottom", B::ConnectedOnBottom, false, false, true, true },
        { "left and right", B::ConnectedOnLeft | B::ConnectedOnRight, true, true, true, true },
    };

    ButtonLook look;
    juce::TextButton button;
    button.setSize (80, 24);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        button.setConnectedEdges (c.connectedEdges);
        const auto image = drawBackground (look, button, false, false);

        // Pixel (1, 1) lies inside a square corner and outside a corner rounded by 4.
        const auto filled = [&] (int x, int y) { return image.getPixelAt (x, y).getAlpha() > 200; };
        // In an 80 by 24 button the corner probes sit one pixel in from each edge: x = 80 - 2 = 78
        // and y = 24 - 2 = 22.
        EXPECT_EQ (filled (1, 1), c.topLeft);
        EXPECT_EQ (filled (78, 1), c.topRight);
        EXPECT_EQ (filled (1, 22), c.bottomLeft);
        EXPECT_EQ (filled (78, 22), c.bottomRight);
        // The centre is painted in every case, so an unfilled corner means rounding, not a missing
        // background.
        EXPECT_TRUE (filled (40, 12));
    }
}
