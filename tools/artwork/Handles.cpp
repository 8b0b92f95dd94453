// Fader handles: a ribbed cap with a value line across its middle, on a soft shadow.
#include "Artwork.h"
#include "ArtworkKit.h"

namespace artwork
{
namespace
{
    struct Finish
    {
        juce::Colour light, base, dark, line;
        float shine; // how strongly the metal reflects
    };

    Finish finishFor (HandleFinish finish)
    {
        switch (finish)
        {
            case HandleFinish::red:    return { juce::Colour (0xffe8575a), colours::red, juce::Colour (0xff6e0f13), juce::Colours::white, 0.25f };
            case HandleFinish::silver: return { juce::Colour (0xfff4f4f6), juce::Colour (0xffb4b4ba), juce::Colour (0xff5c5c62), juce::Colour (0xff141416), 0.6f };
            case HandleFinish::gold:   return { juce::Colour (0xfff8e29a), juce::Colour (0xffcf9f3a), juce::Colour (0xff6e4e12), juce::Colour (0xff1c1406), 0.55f };
        }
        return {};
    }
} // namespace

juce::Image drawHandle (HandleFinish which)
{
    const auto finish = finishFor (which);
    auto image = makeCanvas (handleWidth, handleHeight);
    juce::Graphics g (image);

    const juce::Rectangle<float> cap { 9.0f, 4.0f, 54.0f, 87.0f };
    const auto corner = 6.0f;
    const auto centreY = handleHeight * 0.5f;

    juce::Path capPath;
    capPath.addRoundedRectangle (cap, corner);
    drawPathShadow (g, capPath, juce::Colours::black.withAlpha (0.85f), 8, { 0, 3 });

    // Body: lit from above, with the sides rolling away.
    juce::ColourGradient body (finish.light, 0.0f, cap.getY(), finish.dark, 0.0f, cap.getBottom(), false);
    body.addColour (0.48, finish.base);
    body.addColour (0.52, finish.base.darker (0.15f));
    g.setGradientFill (body);
    g.fillPath (capPath);

    juce::ColourGradient sides (juce::Colours::black.withAlpha (0.35f), cap.getX(), 0.0f,
                                juce::Colours::black.withAlpha (0.35f), cap.getRight(), 0.0f, false);
    sides.addColour (0.18, juce::Colours::black.withAlpha (0.0f));
    sides.addColour (0.35, juce::Colours::white.withAlpha (finish.shine * 0.35f));
    sides.addColour (0.5, juce::Colours::black.withAlpha (0.0f));
    sides.addColour (0.82, juce::Colours::black.withAlpha (0.0f));
    g.setGradientFill (sides);
    g.fillPath (capPath);

    // Grip ribs on both halves, each a dark groove with a lit lower edge.
    const auto ribLeft = cap.getX() + 6.0f, ribWidth = cap.getWidth() - 12.0f;
    for (const auto start : { cap.getY() + 10.0f, centreY + 10.0f })
        for (int i = 0; i < 7; ++i)
        {
            const auto y = start + (float) i * 4.5f;
            g.setColour (juce::Colours::black.withAlpha (0.32f));
            g.fillRect (juce::Rectangle<float> (ribLeft, y, ribWidth, 1.6f));
            g.setColour (juce::Colours::white.withAlpha (0.10f + finish.shine * 0.2f));
            g.fillRect (juce::Rectangle<float> (ribLeft, y + 1.6f, ribWidth, 1.0f));
        }

    // The value line across the middle, in a groove.
    const auto groove = juce::Rectangle<float> (cap.getX() + 1.0f, centreY - 3.5f, cap.getWidth() - 2.0f, 7.0f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (groove);
    g.setColour (finish.line);
    g.fillRect (juce::Rectangle<float> (cap.getX() + 1.0f, centreY - 1.5f, cap.getWidth() - 2.0f, 3.0f));

    // Rim: a bright top edge and a dark outline.
    g.setColour (juce::Colours::white.withAlpha (0.35f + finish.shine * 0.3f));
    g.drawLine (cap.getX() + corner, cap.getY() + 1.0f, cap.getRight() - corner, cap.getY() + 1.0f, 1.5f);
    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.strokePath (capPath, juce::PathStrokeType (1.2f));
    return image;
}
} // namespace artwork
