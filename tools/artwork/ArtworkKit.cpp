/*
 * Shared drawing helpers for the artwork painters: font loading with a fallback, letter-spaced
 * text, shaded metal discs and rings, screws, glows, hexagons, path shadows and film strips built
 * frame by frame. Fonts::load fills one function-local set of typefaces that regular, semiBold and
 * bold read afterwards. Load must therefore run before painting if the loaded faces are to be
 * used; any face left null falls back to the default sans-serif. makeStrip draws each frame on its
 * own canvas and copies its rows into one vertical strip.
 */
#include "ArtworkKit.h"

namespace artwork
{
namespace
{
    // A null Ptr means that style was not found or could not be read. files lists, in load order,
    // the names of files whose data was read, for describe.
    struct LoadedFaces
    {
        juce::Typeface::Ptr regular, semiBold, bold;
        juce::StringArray files;
    };

    // Created on first call and shared by every Fonts method.
    LoadedFaces& faces()
    {
        static LoadedFaces loaded;
        return loaded;
    }

    // Returns null for a missing, unreadable or empty file, including the default File that
    // findStyle returns when nothing matches. The name is added before the typeface is created, so
    // it is listed even if creation fails.
    juce::Typeface::Ptr loadFace (const juce::File& file, juce::StringArray& names)
    {
        juce::MemoryBlock data;
        if (! file.existsAsFile() || ! file.loadFileAsData (data) || data.getSize() == 0)
            return {};

        names.add (file.getFileName());
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    // Picks "<family>-<style>.ttf" and tolerates other spellings of the style names.
    juce::File findStyle (const juce::File& folder, const juce::StringArray& styleNames)
    {
        // Only .ttf files directly in the folder are searched. Style names are tried in the order
        // given, and the first Open Sans file whose text after the last "-" matches wins. For
        // example, "OpenSans-Semibold" matches the second spelling for semibold.
        const auto candidates = folder.findChildFiles (juce::File::findFiles, false, "*.ttf");
        for (const auto& style : styleNames)
            for (const auto& file : candidates)
            {
                const auto name = file.getFileNameWithoutExtension();
                if (name.containsIgnoreCase ("OpenSans") || name.containsIgnoreCase ("Open Sans"))
                    if (name.fromLastOccurrenceOf ("-", false, false).equalsIgnoreCase (style))
                        return file;
            }
        return {};
    }
} // namespace

// Each call reassigns all three faces, so a style missing from this folder becomes null even if an
// earlier call found it.
void Fonts::load (const juce::File& folder)
{
    auto& f = faces();
    f.regular = loadFace (findStyle (folder, { "Regular" }), f.files);
    f.semiBold = loadFace (findStyle (folder, { "SemiBold", "Semibold" }), f.files);
    f.bold = loadFace (findStyle (folder, { "Bold" }), f.files);
}

juce::String Fonts::describe()
{
    const auto& f = faces();
    if (f.files.isEmpty())
        return "default sans-serif (" + juce::Font::getDefaultSansSerifFontName() + ")";
    return f.files.joinIntoString (", ");
}

// fallbackStyle applies only to the default font, since a loaded face already carries its own
// weight.
juce::Font Fonts::make (const juce::Typeface::Ptr& face, float height, int fallbackStyle)
{
    if (face != nullptr)
        return juce::Font (face).withHeight (height);
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, fallbackStyle);
}

juce::Font Fonts::regular (float height) { return make (faces().regular, height, juce::Font::plain); }

juce::Font Fonts::semiBold (float height)
{
    // With no semibold file, the bold face is used. With neither, it falls back to the default
    // font in bold.
    return make (faces().semiBold != nullptr ? faces().semiBold : faces().bold, height, juce::Font::bold);
}

juce::Font Fonts::bold (float height) { return make (faces().bold, height, juce::Font::bold); }

void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Font font, float tracking,
                      juce::Rectangle<float> area, juce::Justification justification)
{
    // The extra kerning factor adds that fraction of the font height after every glyph, including
    // the last one.
    font = font.withExtraKerningFactor (tracking);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    // The spacing after the last letter is not part of the word.
    auto box = glyphs.getBoundingBox (0, -1, false);
    // This trims the spacing added after the last glyph. For example, at height 20 and tracking
    // 0.1, 2 px come off the width. jmax keeps the width at zero for empty text.
    box.setWidth (juce::jmax (0.0f, box.getWidth() - font.getHeight() * tracking));

    // By default the box goes at the area's top-left corner. Centred, right and bottom flags then
    // move it along each axis.
    auto target = box.withPosition (area.getPosition());
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        target.setX (area.getCentreX() - box.getWidth() * 0.5f);
    else if (justification.testFlags (juce::Justification::right))
        target.setX (area.getRight() - box.getWidth());
    if (justification.testFlags (juce::Justification::verticallyCentred))
        target.setY (area.getCentreY() - box.getHeight() * 0.5f);
    else if (justification.testFlags (juce::Justification::bottom))
        target.setY (area.getBottom() - box.getHeight());

    // The glyphs were laid out from a baseline at the origin, so the box does not start at zero.
    // Moving them by target minus box puts the trimmed box exactly on the target.
    glyphs.moveRangeOfGlyphs (0, -1, target.getX() - box.getX(), target.getY() - box.getY());
    glyphs.draw (g);
}

// Subtracts the same trailing spacing that drawTrackedText trims, so the two stay in step.
float trackedTextWidth (const juce::String& text, juce::Font font, float tracking)
{
    font = font.withExtraKerningFactor (tracking);
    return font.getStringWidthFloat (text) - font.getHeight() * tracking;
}

void fillMetalDisc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour light,
                    juce::Colour dark)
{
    const auto disc = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    // A diagonal gradient runs from light at the upper left to dark at the lower right, at 0.7
    // radius from the centre. The middle stop sits 55% of the way toward dark.
    juce::ColourGradient shade (light, centre.x - radius * 0.7f, centre.y - radius * 0.7f,
                                dark, centre.x + radius * 0.7f, centre.y + radius * 0.7f, false);
    shade.addColour (0.5, light.interpolatedWith (dark, 0.55f));
    g.setGradientFill (shade);
    g.fillEllipse (disc);

    // A soft specular spot on the upper left.
    juce::ColourGradient spot (juce::Colours::white.withAlpha (0.35f), centre.x - radius * 0.35f,
                               centre.y - radius * 0.45f, juce::Colours::white.withAlpha (0.0f),
                               centre.x - radius * 0.35f + radius * 0.8f, centre.y - radius * 0.45f, true);
    // A radial spot of radius 0.8r. Filling the same ellipse keeps it inside the disc.
    g.setGradientFill (spot);
    g.fillEllipse (disc);
}

void fillMetalRing (juce::Graphics& g, juce::Point<float> centre, float outerRadius, float innerRadius,
                    juce::Colour light, juce::Colour dark)
{
    juce::Path ring;
    ring.addEllipse (juce::Rectangle<float> (outerRadius * 2.0f, outerRadius * 2.0f).withCentre (centre));
    ring.addEllipse (juce::Rectangle<float> (innerRadius * 2.0f, innerRadius * 2.0f).withCentre (centre));
    // Even-odd filling turns the inner ellipse into a hole, so only the band between the two radii
    // is painted.
    ring.setUsingNonZeroWinding (false);

    juce::ColourGradient shade (light, centre.x - outerRadius, centre.y - outerRadius,
                                dark, centre.x + outerRadius, centre.y + outerRadius, false);
    // Two stops close together around the middle give a sharp change of shade across the diagonal,
    // like a turned metal edge.
    shade.addColour (0.45, light.interpolatedWith (dark, 0.35f));
    shade.addColour (0.55, dark.interpolatedWith (light, 0.25f));
    g.setGradientFill (shade);
    g.fillPath (ring);

    // A dark line marks the inner edge. A faint light line sits just inside the outer edge, 1 px
    // less in diameter.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (juce::Rectangle<float> (innerRadius * 2.0f, innerRadius * 2.0f).withCentre (centre), 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawEllipse (juce::Rectangle<float> (outerRadius * 2.0f - 1.0f, outerRadius * 2.0f - 1.0f).withCentre (centre), 1.0f);
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float angleRadians)
{
    // The shadow is drawn first and 2 px lower, so the screw head covers all but its lower fringe.
    fillGlow (g, centre.translated (0.0f, 2.0f), radius * 1.5f, juce::Colours::black.withAlpha (0.8f));
    fillMetalDisc (g, centre, radius, juce::Colour (0xffd8d8da), juce::Colour (0xff4a4a4e));
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), 1.0f);

    // Cross recess: dark slots with a light lower edge.
    const auto slotLength = radius * 1.25f;
    const auto slotWidth = radius * 0.28f;
    // Two slots 90 degrees apart form the cross. Each is filled in white 0.8 px lower, then in
    // dark at its place, which leaves a light lower edge.
    for (int i = 0; i < 2; ++i)
    {
        juce::Path slot;
        slot.addRoundedRectangle (-slotLength * 0.5f, -slotWidth * 0.5f, slotLength, slotWidth, slotWidth * 0.4f);
        // Each slot is built centred on the origin, so the rotation turns it about its own middle
        // before it is moved to the screw's centre.
        const auto placement = juce::AffineTransform::rotation (angleRadians + (float) i * juce::MathConstants<float>::halfPi)
                                   .translated (centre);
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.fillPath (slot, placement.translated (0.0f, 0.8f));
        g.setColour (juce::Colour (0xff1c1c1e));
        g.fillPath (slot, placement);
    }
}

void fillGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    // A radial gradient runs from the full colour at the centre to transparent at the radius. The
    // stops at 0.35 and 0.7 make it fall off quickly and then fade.
    juce::ColourGradient glow (colour, centre.x, centre.y, colour.withAlpha (0.0f), centre.x + radius, centre.y, true);
    glow.addColour (0.35, colour.withMultipliedAlpha (0.55f));
    glow.addColour (0.7, colour.withMultipliedAlpha (0.15f));
    g.setGradientFill (glow);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

juce::Path hexagon (juce::Point<float> centre, float cornerRadius, float angleRadians)
{
    juce::Path hex;
    // cornerRadius is the distance from the centre to each corner, and the angle turns the whole
    // hexagon.
    hex.addPolygon (centre, 6, cornerRadius, angleRadians);
    return hex;
}

void drawPathShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int blurRadius,
                     juce::Point<int> offset)
{
    juce::DropShadow (colour, blurRadius, offset).drawForPath (g, path);
}

juce::Image makeCanvas (int width, int height)
{
    // The true argument clears the image to transparent. A software image keeps the pixels in
    // memory for the BitmapData copies in makeStrip.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    return image;
}

juce::Image makeStrip (int frameWidth, int frameHeight, int frames,
                       const std::function<void (juce::Graphics&, int frame)>& drawFrame)
{
    // A single tall image, where frame k takes rows k * frameHeight up to (k + 1) * frameHeight.
    auto strip = makeCanvas (frameWidth, frameHeight * frames);
    const juce::Image::BitmapData stripPixels (strip, juce::Image::BitmapData::writeOnly);

    for (int frame = 0; frame < frames; ++frame)
    {
        // Each frame gets a fresh transparent canvas, so nothing carries over between frames. The
        // inner scope ends the Graphics before its pixels are read.
        auto canvas = makeCanvas (frameWidth, frameHeight);
        {
            juce::Graphics g (canvas);
            drawFrame (g, frame);
        }
        const juce::Image::BitmapData framePixels (canvas, juce::Image::BitmapData::readOnly);
        // Rows are copied as raw bytes, so both images must share a pixel format.
        jassert (framePixels.pixelStride == stripPixels.pixelStride);
        // Copies width times pixelStride bytes per row, not the line stride, so row padding is
        // never copied. For example, with a frameHeight of 60, row 0 of frame 2 lands on strip row
        // 120.
        for (int y = 0; y < frameHeight; ++y)
            std::memcpy (stripPixels.getLinePointer (frame * frameHeight + y), framePixels.getLinePointer (y),
                         (size_t) (frameWidth * framePixels.pixelStride));
    }
    return strip;
}
} // namespace artwork
