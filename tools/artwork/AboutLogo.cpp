// The emblem and its animation: a ring that closes around a vibrato line whose swing swells in,
// as the effect's vibrato does after a note starts.
#include "Artwork.h"
#include "ArtworkKit.h"

namespace artwork
{
namespace
{
    float clamp01 (float x) { return juce::jlimit (0.0f, 1.0f, x); }
    float easeInOut (float x) { x = clamp01 (x); return x * x * (3.0f - 2.0f * x); }
    float easeOut (float x) { x = clamp01 (x); return 1.0f - (1.0f - x) * (1.0f - x); }

    // The line across the emblem: amplitude rises from nothing on the left to full on the right.
    juce::Path vibratoLine (juce::Rectangle<float> area, float visibleFraction, float swing, float phase)
    {
        const auto left = area.getX() + area.getWidth() * 0.16f;
        const auto width = area.getWidth() * 0.68f;
        const auto centreY = area.getCentreY();
        const auto amplitude = area.getHeight() * 0.27f * swing;
        constexpr float cycles = 3.75f;

        juce::Path line;
        const int steps = 160;
        const auto lastStep = juce::roundToInt ((float) steps * clamp01 (visibleFraction));
        for (int i = 0; i <= lastStep; ++i)
        {
            const auto t = (float) i / (float) steps;
            // Flat at first, then the swing swells in; towards the right it keeps inside the ring.
            const auto fromCentre = 2.0f * t - 1.0f;
            const auto ringRoom = std::sqrt (juce::jmax (0.0f, 1.0f - fromCentre * fromCentre));
            const auto envelope = easeInOut ((t - 0.12f) / 0.6f) * std::pow (ringRoom, 0.8f);
            const auto y = centreY - amplitude * envelope
                                         * std::sin (juce::MathConstants<float>::twoPi * cycles * t + phase);
            const juce::Point<float> p { left + width * t, y };
            if (i == 0)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
        }
        return line;
    }
} // namespace

void drawEmblem (juce::Graphics& g, juce::Rectangle<float> area, float progress, bool neutral)
{
    area = area.withSizeKeepingCentre (juce::jmin (area.getWidth(), area.getHeight()),
                                       juce::jmin (area.getWidth(), area.getHeight()));
    const auto size = area.getWidth();
    const auto centre = area.getCentre();
    const auto ringRadius = size * 0.43f;
    const auto ringThickness = size * 0.035f;
    const auto lineThickness = size * 0.045f;

    const auto ringSweep = neutral ? 1.0f : easeInOut (progress / 0.45f);
    const auto lineShown = neutral ? 1.0f : easeOut ((progress - 0.12f) / 0.55f);
    const auto swing = neutral ? 1.0f : easeInOut ((progress - 0.2f) / 0.7f);
    const auto phase = neutral ? 0.0f : (1.0f - easeOut (progress)) * juce::MathConstants<float>::twoPi * 1.5f;
    const auto glow = neutral ? 0.0f : easeInOut ((progress - 0.7f) / 0.3f);

    const auto ringColour = neutral ? colours::grey.withAlpha (0.35f) : colours::grey;
    const auto lineColour = neutral ? colours::grey.withAlpha (0.5f) : colours::accentOrange;

    // Ring, drawn clockwise from twelve o'clock.
    if (ringSweep > 0.0f)
    {
        juce::Path ring;
        ring.addCentredArc (centre.x, centre.y, ringRadius, ringRadius, 0.0f, 0.0f,
                            juce::MathConstants<float>::twoPi * ringSweep, true);
        g.setColour (ringColour);
        g.strokePath (ring, juce::PathStrokeType (ringThickness, juce::PathStrokeType::curved,
                                                  ringSweep < 1.0f ? juce::PathStrokeType::rounded
                                                                   : juce::PathStrokeType::butt));
    }

    if (lineShown > 0.0f)
    {
        const auto line = vibratoLine (area, lineShown, swing, phase);
        const juce::PathStrokeType stroke (lineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        if (glow > 0.0f)
        {
            g.setColour (lineColour.withAlpha (0.3f * glow));
            g.strokePath (line, juce::PathStrokeType (lineThickness * 2.2f, juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded));
        }
        g.setColour (lineColour);
        g.strokePath (line, stroke);
    }
}

juce::Image drawAboutLogoStrip()
{
    const auto frameArea = juce::Rectangle<float> ((float) logoFrameSize, (float) logoFrameSize).reduced (8.0f);

    // Frame 0 is a still in grey; frames 1 .. 36 animate the emblem in over that grey still, so
    // that the logo is there from the first frame the dialog shows (frame 1) and never blinks
    // out when the animation turns back at frame 1.
    return makeStrip (logoFrameSize, logoFrameSize, logoFrames, [frameArea] (juce::Graphics& g, int frame)
    {
        drawEmblem (g, frameArea, 1.0f, true);

        if (frame > 0)
            drawEmblem (g, frameArea, (float) (frame - 1) / (float) (logoFrames - 2), false);
    });
}
} // namespace artwork
