// Drawing helpers shared by the artwork painters: the fonts, printed text, metal parts, glows.
#pragma once

#include "ArtworkLayout.h"

#include <functional>

namespace artwork
{
// Open Sans when its files are found in the given folder, JUCE's default sans-serif otherwise.
class Fonts
{
public:
    static void load (const juce::File& folder);
    static juce::String describe();

    static juce::Font regular (float height);
    static juce::Font semiBold (float height);
    static juce::Font bold (float height);

private:
    static juce::Font make (const juce::Typeface::Ptr& face, float height, int fallbackStyle);
};

// Text laid out as one line with extra letter spacing (a fraction of the font height).
void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Font font, float tracking,
                      juce::Rectangle<float> area, juce::Justification justification);

// Text width with the same spacing.
float trackedTextWidth (const juce::String& text, juce::Font font, float tracking);

// A disc shaded like turned metal: light from the top left.
void fillMetalDisc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour light,
                    juce::Colour dark);

// A ring of brushed metal (a bezel, a nut face).
void fillMetalRing (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius,
                    juce::Colour light, juce::Colour dark);

// A cross-head screw seen from above.
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float angleRadians);

// A soft round glow that fades out at the radius.
void fillGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

// A regular hexagon (a nut) with its corners on the given radius.
juce::Path hexagon (juce::Point<float> centre, float cornerRadius, float angleRadians);

// A blurred shadow of a path, offset down.
void drawPathShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int blurRadius,
                     juce::Point<int> offset);

// An image of the given size with an alpha channel, cleared to transparent.
juce::Image makeCanvas (int width, int height);

// A vertical strip of frames, each drawn on a canvas of its own and copied in unchanged, so that
// equal drawing gives equal pixels in every frame.
juce::Image makeStrip (int frameWidth, int frameHeight, int frames,
                       const std::function<void (juce::Graphics&, int frame)>& drawFrame);
} // namespace artwork
