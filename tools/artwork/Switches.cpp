// The two switch strips. Frames from the top: 0 off, 1 off and pressed, 2 on, 3 on and pressed.
#include "Artwork.h"
#include "ArtworkKit.h"

namespace artwork
{
namespace
{
    // Frames 2 and 3 are on, and frames 1 and 3 are pressed, following the order of the strip.
    bool isOn (int frame) { return frame >= 2; }
    bool isPressed (int frame) { return frame % 2 == 1; }

    // The foot switch seen from above: hex nut, threaded bushing and the chrome plunger.
    void drawFootSwitch (juce::Graphics& g, juce::Point<float> centre, bool pressed)
    {
        // Layers run back to front: shadow, washer, nut, bushing, then the plunger.
        fillGlow (g, centre.translated (0.0f, 6.0f), 62.0f, juce::Colours::black.withAlpha (0.9f));

        // Washer under the nut.
        fillMetalRing (g, centre, 47.0f, 30.0f, juce::Colour (0xff9a9a9f), juce::Colour (0xff2a2a2d));

        // The corners sit at radius 44, inside the washer's outer 47, so a thin rim of washer
        // shows around the nut.
        const auto nut = hexagon (centre, 44.0f, juce::MathConstants<float>::pi / 6.0f);
        drawPathShadow (g, nut, juce::Colours::black.withAlpha (0.7f), 6, { 0, 3 });
        juce::ColourGradient steel (juce::Colour (0xffe4e4e8), centre.x - 40.0f, centre.y - 40.0f,
                                    juce::Colour (0xff3c3c40), centre.x + 40.0f, centre.y + 40.0f, false);
        steel.addColour (0.42, juce::Colour (0xffa9a9ae));
        steel.addColour (0.58, juce::Colour (0xff6e6e73));
        g.setGradientFill (steel);
        g.fillPath (nut);

        // Facets of the nut: each flat gets its own light.
        for (int i = 0; i < 6; ++i)
        {
            // Each facet covers one side of the hexagon, between corner angles 60 degrees apart
            // that start at π/6, the angle passed to hexagon. The band runs from radius 44 in to
            // 36.
            const auto a0 = juce::MathConstants<float>::pi / 6.0f + (float) i * juce::MathConstants<float>::pi / 3.0f;
            const auto a1 = a0 + juce::MathConstants<float>::pi / 3.0f;
            juce::Path facet;
            facet.startNewSubPath (centre.getPointOnCircumference (44.0f, a0));
            facet.lineTo (centre.getPointOnCircumference (44.0f, a1));
            facet.lineTo (centre.getPointOnCircumference (36.0f, a1));
            facet.lineTo (centre.getPointOnCircumference (36.0f, a0));
            facet.closeSubPath();
            const auto mid = (a0 + a1) * 0.5f;
            // A positive value lightens and a negative one darkens. For the facet centred at 2π/3,
            // light = −cos(11π/12) ≈ 0.97, giving white at alpha ≈ 0.21. At 5π/3 it is ≈ −0.97,
            // giving black at alpha ≈ 0.34.
            const auto light = -std::cos (mid + juce::MathConstants<float>::pi / 4.0f); // lit from the top left
            g.setColour (light > 0.0f ? juce::Colours::white.withAlpha (0.22f * light)
                                      : juce::Colours::black.withAlpha (-0.35f * light));
            g.fillPath (facet);
        }
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (nut, juce::PathStrokeType (1.2f));

        // Threaded bushing.
        fillMetalRing (g, centre, 33.0f, 22.0f, juce::Colour (0xffc4c4c8), juce::Colour (0xff36363a));
        g.setColour (juce::Colours::black.withAlpha (0.28f));
        // Thread lines fall at radius 24.5, 27.1, 29.7 and 32.3. The next step, 34.9, passes the
        // bushing's outer 33 and stops the loop.
        for (float r = 24.5f; r < 33.0f; r += 2.6f)
            g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre), 0.9f);

        // Plunger: a chrome dome that sinks and darkens when pressed.
        const auto capCentre = centre.translated (0.0f, pressed ? 1.5f : 0.0f);
        // When pressed, the dome drops 1.5 and shrinks from 21 to 19. Its shadow also tightens, to
        // radius 23 at 1 down instead of 29 at 4 down.
        const auto capRadius = pressed ? 19.0f : 21.0f;
        g.setColour (juce::Colours::black.withAlpha (0.9f));
        // A black disc of radius 22, the bushing's inner radius, at the unmoved centre. The bore
        // stays in place while the dome moves inside it.
        g.fillEllipse (juce::Rectangle<float> (44.0f, 44.0f).withCentre (centre));
        fillGlow (g, capCentre.translated (0.0f, pressed ? 1.0f : 4.0f), capRadius + (pressed ? 4.0f : 8.0f),
                  juce::Colours::black);
        fillMetalDisc (g, capCentre, capRadius,
                       pressed ? juce::Colour (0xffb8b8bc) : juce::Colour (0xfffafafc),
                       pressed ? juce::Colour (0xff2a2a2e) : juce::Colour (0xff505056));
        // Reflection of the room across the dome.
        juce::Path band;
        // An arc between angles −2.2 and −0.6 at 72% of the dome radius, on the left side of the
        // dome.
        band.addCentredArc (capCentre.x, capCentre.y, capRadius * 0.72f, capRadius * 0.72f, 0.0f,
                            -2.2f, -0.6f, true);
        g.setColour (juce::Colours::white.withAlpha (pressed ? 0.3f : 0.6f));
        g.strokePath (band, juce::PathStrokeType (pressed ? 2.0f : 3.0f, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (juce::Rectangle<float> (capRadius * 2.0f, capRadius * 2.0f).withCentre (capCentre), 1.0f);
    }

    // The lamp: a chrome bezel around a red lens.
    void drawLamp (juce::Graphics& g, juce::Point<float> centre, bool lit)
    {
        // The red glow comes first, so the bezel and its shadow sit on top of it.
        if (lit)
            fillGlow (g, centre, 46.0f, colours::red.withAlpha (0.55f));

        fillGlow (g, centre.translated (0.0f, 3.0f), 24.0f, juce::Colours::black.withAlpha (0.8f));
        fillMetalRing (g, centre, 17.0f, 11.5f, juce::Colour (0xffe0e0e4), juce::Colour (0xff3a3a3e));

        // Radius 11.5, the ring's inner radius, so the lens fills the bezel's opening.
        const auto lens = juce::Rectangle<float> (23.0f, 23.0f).withCentre (centre);
        if (lit)
        {
            // A radial gradient (true) from a pale centre, through orange-red at 35%, to the theme
            // red at the rim.
            juce::ColourGradient hot (juce::Colour (0xffffd8c8), centre.x, centre.y,
                                      colours::red, centre.x + 11.5f, centre.y, true);
            hot.addColour (0.35, juce::Colour (0xffff5a45));
            g.setGradientFill (hot);
        }
        else
        {
            // When unlit, the radial gradient starts 5 up and 5 left of centre, so the lens is a
            // little lighter toward the upper left.
            juce::ColourGradient dark (juce::Colour (0xff5a1416), centre.x - 5.0f, centre.y - 5.0f,
                                       juce::Colour (0xff1a0506), centre.x + 11.5f, centre.y + 11.5f, true);
            g.setGradientFill (dark);
        }
        g.fillEllipse (lens);

        // Highlight on the lens.
        g.setColour (juce::Colours::white.withAlpha (lit ? 0.7f : 0.35f));
        g.fillEllipse (juce::Rectangle<float> (7.0f, 4.5f).withCentre (centre.translated (-3.5f, -5.0f)));
    }

    void drawOnSwitchFrame (juce::Graphics& g, int frame)
    {
        // The switch sits at (50, 85): the middle of the 100-wide clickable left part and the
        // frame's vertical middle. drawFootSwitchSeat uses the same point on the background.
        const juce::Point<float> switchCentre { footSwitchHitWidth * 0.5f, onSwitchFrameHeight * 0.5f };
        const juce::Point<float> lampCentre { 150.0f, 82.0f };
        // The lamp follows only the on state, not the press.
        drawLamp (g, lampCentre, isOn (frame));
        // Drawn after the lamp, so its 62-radius shadow lies over the lamp's glow where the two
        // meet.
        drawFootSwitch (g, switchCentre, isPressed (frame));
    }

    // Two arrows, up and down: the sign of the modulation flips.
    juce::Path invertSymbol (juce::Point<float> centre)
    {
        juce::Path arrows;
        const auto half = 14.0f, spread = 8.0f;
        // The left arrow points up and the right arrow points down. They are 16 apart and each is
        // 28 long.
        arrows.addArrow ({ centre.x - spread, centre.y + half, centre.x - spread, centre.y - half }, 3.6f, 12.0f, 10.0f);
        arrows.addArrow ({ centre.x + spread, centre.y - half, centre.x + spread, centre.y + half }, 3.6f, 12.0f, 10.0f);
        return arrows;
    }

    void drawInvertSwitchFrame (juce::Graphics& g, int frame)
    {
        const bool pressed = isPressed (frame);
        const bool on = isOn (frame);
        const juce::Point<float> centre { invertSwitchFrameSize * 0.5f, invertSwitchFrameSize * 0.5f };
        // The cap drops 1.5 and shrinks by 1.5 when pressed. Its shadow shrinks from radius 42.5
        // at 5 down to 37 at 2 down.
        const auto capCentre = centre.translated (0.0f, pressed ? 1.5f : 0.0f);
        const auto capRadius = pressed ? 32.0f : 33.5f;

        fillGlow (g, capCentre.translated (0.0f, pressed ? 2.0f : 5.0f), capRadius + (pressed ? 5.0f : 9.0f),
                  juce::Colours::black);

        // Cap body with a rolled rim, then a shallow dish on top.
        const auto cap = juce::Rectangle<float> (capRadius * 2.0f, capRadius * 2.0f).withCentre (capCentre);
        juce::ColourGradient body (pressed ? juce::Colour (0xff3a3a3e) : juce::Colour (0xff55555a), cap.getX(), cap.getY(),
                                   juce::Colour (0xff0e0e0f), cap.getRight(), cap.getBottom(), false);
        g.setGradientFill (body);
        g.fillEllipse (cap);

        // Leaves a 5-unit rim between the cap edge and the dish. The dish's gradient runs opposite
        // to the body's, dark at the upper left, so the dish reads as hollow.
        const auto dish = cap.reduced (5.0f);
        juce::ColourGradient dishShade (juce::Colour (0xff121213), dish.getX(), dish.getY(),
                                        pressed ? juce::Colour (0xff262629) : juce::Colour (0xff303034),
                                        dish.getRight(), dish.getBottom(), false);
        g.setGradientFill (dishShade);
        g.fillEllipse (dish);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawEllipse (cap, 1.2f);

        // Built at the moved centre, so the arrows sink with the cap.
        const auto symbol = invertSymbol (capCentre);
        // Four looks: red with a glow when on, grey when off, and each darker when pressed. The
        // glow is also weaker when pressed.
        if (on)
        {
            fillGlow (g, capCentre, 30.0f, colours::red.withAlpha (pressed ? 0.25f : 0.35f));
            g.setColour (pressed ? colours::red.darker (0.25f) : colours::red);
        }
        else
        {
            g.setColour (pressed ? colours::grey.darker (0.4f) : colours::grey);
        }
        g.fillPath (symbol);
    }

} // namespace

juce::Image drawOnSwitchStrip()
{
    // makeStrip calls drawOnSwitchFrame once for each frame index 0 to 3, each on its own 200 ×
    // 170 canvas.
    return makeStrip (onSwitchFrameWidth, onSwitchFrameHeight, stripFrames, drawOnSwitchFrame);
}

juce::Image drawInvertSwitchStrip()
{
    // The same four-frame layout at 92 × 92, so composePreview can draw both invert switches from
    // one strip.
    return makeStrip (invertSwitchFrameSize, invertSwitchFrameSize, stripFrames, drawInvertSwitchFrame);
}
} // namespace artwork
