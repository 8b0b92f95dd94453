// The pedal: a die-cast enclosure in dark powder coat on the black panel background, seven fader
// wells, two invert-switch bezels, the foot-switch seat, the printed captions and the name plate.
#include "Artwork.h"
#include "ArtworkKit.h"

namespace artwork
{
namespace
{
    // The pedal's outer casting. Its horizontal centre, 146 + 768 / 2 = 530, is the middle of the
    // 1060-wide background, and the light pool, the name plate and the footnote all centre on that
    // same x.
    const juce::Rectangle<float> enclosureBounds { 146.0f, 134.0f, 768.0f, 1130.0f };
    constexpr float enclosureCorner = 46.0f;
    // The face is the enclosure shrunk by this on every side, and its corner radius is the
    // enclosure's minus this (46 − 14 = 32), so the two outlines stay parallel.
    constexpr float bevelWidth = 14.0f;

    const juce::Colour printGrey = colours::grey;
    const juce::Colour faceTop { 0xff2a2a2d };
    const juce::Colour faceBottom { 0xff1a1a1c };

    // With the values above, the face spans x 160 to 900 and y 148 to 1250. The name plate and the
    // jack labels line up with these edges.
    juce::Rectangle<float> faceBounds() { return enclosureBounds.reduced (bevelWidth); }

    void drawRoomAndShadow (juce::Graphics& g)
    {
        // Painted first; every later step paints over it.
        g.fillAll (colours::panelBackground);

        // A faint pool of light under the pedal.
        const juce::Point<float> centre { 530.0f, 720.0f };
        // A radial gradient (the last argument is true) from the centre out to 760 units, fading
        // to the panel colour.
        juce::ColourGradient pool (juce::Colour (0xff161618), centre.x, centre.y,
                                   colours::panelBackground, centre.x + 760.0f, centre.y, true);
        g.setGradientFill (pool);
        // Starts at the covered rows, since the top bar and the settings strip lie over everything
        // above them.
        g.fillRect (0, coveredTopRows, backgroundWidth, backgroundHeight - coveredTopRows);
        // Black at row 120 fading to clear at row 300, laid over the pool. The pool then rises out
        // of the dark below the covered rows instead of starting at a hard edge.
        juce::ColourGradient fadeIn (colours::panelBackground, 0.0f, (float) coveredTopRows,
                                     colours::panelBackground.withAlpha (0.0f), 0.0f, 300.0f, false);
        g.setGradientFill (fadeIn);
        g.fillRect (0, coveredTopRows, backgroundWidth, 300 - coveredTopRows);

        juce::Path body;
        body.addRoundedRectangle (enclosureBounds, enclosureCorner);
        // Uses the same rounded outline as the body drawn later, blurred by 36 and dropped 20
        // down, so mostly the lower spill of the shadow shows around the enclosure.
        drawPathShadow (g, body, juce::Colours::black.withAlpha (0.95f), 36, { 0, 20 });
    }

    // Output on the left side, input on the right, as on a pedalboard.
    void drawSideJacks (juce::Graphics& g)
    {
        // Runs twice with the same drawing; only the x position differs.
        for (const bool left : { true, false })
        {
            // The left nut spans x 124 to 150 and the right one 910 to 936, each reaching 4 units
            // past the enclosure edge (146 and 914). This runs before drawEnclosure, so the body
            // covers those 4 units and the nuts seem to come out from under it.
            const auto x = left ? enclosureBounds.getX() - 22.0f : enclosureBounds.getRight() - 4.0f;
            // The nut's centre y is 404 + 28 = 432, the height where drawJackLabels puts its
            // arrows.
            const juce::Rectangle<float> nut { x, 404.0f, 26.0f, 56.0f };
            juce::ColourGradient metal (juce::Colour (0xff5c5c60), 0.0f, nut.getY(),
                                        juce::Colour (0xff2a2a2c), 0.0f, nut.getBottom(), false);
            // The extra stops put a bright band about a third of the way down, like a cylinder lit
            // from above.
            metal.addColour (0.3, juce::Colour (0xffcfcfd3));
            metal.addColour (0.55, juce::Colour (0xff8d8d92));
            g.setGradientFill (metal);
            g.fillRoundedRectangle (nut, 3.0f);
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.drawRoundedRectangle (nut, 3.0f, 1.2f);
            // The nut's flats.
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            // Two dark lines, 18 and 36 units down, split the 56-tall nut into three bands.
            g.fillRect (nut.withHeight (2.0f).withY (nut.getY() + 18.0f));
            g.fillRect (nut.withHeight (2.0f).withY (nut.getY() + 36.0f));
        }
    }

    void drawEnclosure (juce::Graphics& g)
    {
        juce::Path body;
        // Same bounds and corner as the shadow path in drawRoomAndShadow, so the shadow and the
        // body match.
        body.addRoundedRectangle (enclosureBounds, enclosureCorner);

        // The cast bevel: lit from above.
        juce::ColourGradient bevel (juce::Colour (0xff6a6a6f), 0.0f, enclosureBounds.getY(),
                                    juce::Colour (0xff101011), 0.0f, enclosureBounds.getBottom(), false);
        // Stops close to both ends keep the bright top and the dark bottom to thin bands, so most
        // of the bevel sits in the mid tones.
        bevel.addColour (0.04, juce::Colour (0xff47474b));
        bevel.addColour (0.5, juce::Colour (0xff2c2c2f));
        bevel.addColour (0.96, juce::Colour (0xff19191a));
        g.setGradientFill (bevel);
        g.fillPath (body);

        // Side light on the left edge, shade on the right.
        juce::ColourGradient sides (juce::Colours::white.withAlpha (0.10f), enclosureBounds.getX(), 0.0f,
                                    juce::Colours::black.withAlpha (0.25f), enclosureBounds.getRight(), 0.0f, false);
        // Clear from 4% to 96% of the width, so the side light and the shade reach only the outer
        // edges.
        sides.addColour (0.04, juce::Colours::white.withAlpha (0.0f));
        sides.addColour (0.96, juce::Colours::black.withAlpha (0.0f));
        g.setGradientFill (sides);
        g.fillPath (body);

        g.setColour (juce::Colours::black);
        // The outline comes after both fills so that neither gradient covers it.
        g.strokePath (body, juce::PathStrokeType (2.0f));

        // The face, a shallow step inside the bevel.
        const auto face = faceBounds();
        juce::Path facePath;
        facePath.addRoundedRectangle (face, enclosureCorner - bevelWidth);
        juce::ColourGradient coat (faceTop, 0.0f, face.getY(), faceBottom, 0.0f, face.getBottom(), false);
        g.setGradientFill (coat);
        g.fillPath (facePath);

        // A broad, soft sheen across the upper left.
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.045f), face.getX(), face.getY(),
                                    juce::Colours::white.withAlpha (0.0f), face.getCentreX() + 80.0f, face.getCentreY() - 120.0f, false);
        g.setGradientFill (sheen);
        g.fillPath (facePath);

        // Step edges: a dark line where the face meets the bevel above, a light one below.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (facePath, juce::PathStrokeType (1.5f));
        g.saveState();
        // Limits the next stroke to the lower half of the face. The light line, shifted 1 down,
        // then shows only along the bottom and the lower sides, on top of the dark outline drawn
        // just before it.
        g.reduceClipRegion (face.withTrimmedTop (face.getHeight() * 0.5f).toNearestInt());
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.strokePath (facePath, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.0f, 1.0f));
        g.restoreState();

        // Powder-coat grain: a sparse, fixed scatter of lighter and darker specks.
        juce::Random grain (0x5eed);
        // The fixed seed gives the same specks on every render. Each candidate uses two floats
        // and, when it lands inside, one bool from the generator, so changing the count, the order
        // of these calls or the face size moves every speck.
        for (int i = 0; i < 2600; ++i)
        {
            const auto x = face.getX() + grain.nextFloat() * face.getWidth();
            const auto y = face.getY() + grain.nextFloat() * face.getHeight();
            // Points inside the bounding rectangle but outside the rounded corners are skipped, so
            // fewer than 2600 specks are drawn.
            if (! facePath.contains (x, y))
                continue;
            const bool light = grain.nextBool();
            g.setColour (light ? juce::Colours::white.withAlpha (0.05f) : juce::Colours::black.withAlpha (0.18f));
            g.fillRect (juce::Rectangle<float> (x, y, 1.0f, 1.0f));
        }

        // Each screw sits 30 in from a face corner, for example the top left at (190, 178). Each
        // gets its own slot angle.
        const auto inset = 30.0f;
        drawScrew (g, { face.getX() + inset, face.getY() + inset }, 11.0f, 0.35f);
        drawScrew (g, { face.getRight() - inset, face.getY() + inset }, 11.0f, 1.1f);
        drawScrew (g, { face.getX() + inset, face.getBottom() - inset }, 11.0f, 0.8f);
        drawScrew (g, { face.getRight() - inset, face.getBottom() - inset }, 11.0f, 0.15f);
    }

    // A heading over a group of controls: orange caps between two bracket arms.
    void drawGroupHeading (juce::Graphics& g, const juce::String& text, float left, float right, float y)
    {
        const auto font = Fonts::bold (24.0f);
        const auto tracking = 0.16f;
        // Measured with the same font and tracking as the drawing, so the arms end 12 units from
        // the text on both sides.
        const auto textWidth = trackedTextWidth (text, font, tracking);
        const auto centreX = (left + right) * 0.5f;
        const auto gap = 12.0f;

        g.setColour (colours::accentOrange);
        // The text box is centred on y, 32 tall, and spans the whole group.
        drawTrackedText (g, text, font, tracking, { left, y - 16.0f, right - left, 32.0f },
                         juce::Justification::centred);

        const auto armY = y + 1.0f;
        const auto armLeftEnd = centreX - textWidth * 0.5f - gap;
        const auto armRightStart = centreX + textWidth * 0.5f + gap;
        // The arms are drawn only when the left one would be longer than 6 units. The right one is
        // its mirror image, so one check covers both. Over a single 72-wide column, armLeftEnd −
        // left = 36 − textWidth / 2 − 12, so arms appear only for text narrower than 36 units.
        if (armLeftEnd - left > 6.0f)
        {
            juce::Path arms;
            // Each arm starts 12 units below the line and turns inward, like a bracket. The 1.5
            // inset keeps the 3-unit stroke inside left..right.
            arms.startNewSubPath (left + 1.5f, armY + 12.0f);
            arms.lineTo (left + 1.5f, armY);
            arms.lineTo (armLeftEnd, armY);
            arms.startNewSubPath (armRightStart, armY);
            arms.lineTo (right - 1.5f, armY);
            arms.lineTo (right - 1.5f, armY + 12.0f);
            // Butt caps end the strokes exactly at the computed ends instead of running past them.
            g.strokePath (arms, juce::PathStrokeType (3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
    }

    void drawFaderWell (juce::Graphics& g, juce::Rectangle<int> bounds)
    {
        const auto well = bounds.toFloat();
        const auto corner = 12.0f;

        // Chamfer around the recess: shaded at the top, catching light at the bottom.
        const auto chamfer = well.expanded (3.0f);
        // A gradient over the chamfer, which is the well grown by 3 with its corner also grown by
        // 3 so the two stay concentric. The floor drawn next covers everything except the 3-unit
        // border.
        juce::ColourGradient rim (juce::Colour (0xff050505), 0.0f, chamfer.getY(),
                                  juce::Colour (0xff4a4a4e), 0.0f, chamfer.getBottom(), false);
        rim.addColour (0.9, juce::Colour (0xff1e1e20));
        g.setGradientFill (rim);
        g.fillRoundedRectangle (chamfer, corner + 3.0f);

        juce::ColourGradient floor (juce::Colour (0xff0b0b0c), 0.0f, well.getY(),
                                    juce::Colour (0xff161618), 0.0f, well.getBottom(), false);
        g.setGradientFill (floor);
        g.fillRoundedRectangle (well, corner);

        // Shadow cast by the top edge into the recess.
        g.saveState();
        juce::Path wellPath;
        wellPath.addRoundedRectangle (well, corner);
        // Clipping to the rounded well keeps the shadow band out of the corners.
        g.reduceClipRegion (wellPath);
        juce::ColourGradient lip (juce::Colours::black.withAlpha (0.8f), 0.0f, well.getY(),
                                  juce::Colours::black.withAlpha (0.0f), 0.0f, well.getY() + 22.0f, false);
        g.setGradientFill (lip);
        g.fillRect (well.withHeight (22.0f));
        g.restoreState();

        // Scale: eleven marks on either side of the slot, at the handle's centre line.
        const auto left = well.getX();
        const auto right = well.getRight();
        // i / 10 runs from value 0 to value 1. valueMarkY gives y 607 at 0 and 308 at 1 (260, plus
        // 299 units of travel times 1 − value, plus the 48 half-handle), which is where the
        // handle's value line sits.
        for (int i = 0; i <= 10; ++i)
        {
            const auto y = valueMarkY ((float) i / 10.0f);
            // The marks at values 0, 0.5 and 1 are longer (9 against 6) and brighter.
            const bool major = i % 5 == 0;
            const auto length = major ? 9.0f : 6.0f;
            g.setColour (printGrey.withAlpha (major ? 0.95f : 0.6f));
            // Each mark is 2 tall, centred on its y.
            g.fillRect (juce::Rectangle<float> (left + 2.0f, y - 1.0f, length, 2.0f));
            g.fillRect (juce::Rectangle<float> (right - 2.0f - length, y - 1.0f, length, 2.0f));
        }

        // The slot the handle runs in, a little longer than its travel.
        const auto centreX = well.getCentreX();
        // Runs from 16 above the top mark to 16 below the bottom one: y 292, height 299 + 32 =
        // 331.
        const auto slot = juce::Rectangle<float> (centreX - 4.0f, valueMarkY (1.0f) - 16.0f,
                                                  8.0f, valueMarkY (0.0f) - valueMarkY (1.0f) + 32.0f);
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        // The faint outline sits 1 lower and half a unit wider than the slot. The black fill on
        // top hides all of it except a thin lit lower lip.
        g.drawRoundedRectangle (slot.translated (0.0f, 1.0f).expanded (0.5f), 4.5f, 1.0f);
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (slot, 4.0f);
    }

    void drawCaption (juce::Graphics& g, const juce::String& text, float centreX, float y, float height = 19.0f)
    {
        g.setColour (printGrey);
        // A box 160 wide, centred on centreX, starting at y and 1.4 times the text height tall.
        drawTrackedText (g, text, Fonts::semiBold (height), 0.12f, { centreX - 80.0f, y, 160.0f, height * 1.4f },
                         juce::Justification::centred);
    }

    // The seat of a push switch: a knurled chrome bezel around a dark bore.
    void drawInvertSocket (juce::Graphics& g, juce::Rectangle<int> bounds)
    {
        const auto centre = bounds.toFloat().getCentre();
        // The shadow comes first; it sits 4 lower than the ring and is wider, so it shows beyond
        // it.
        fillGlow (g, centre.translated (0.0f, 4.0f), 56.0f, juce::Colours::black.withAlpha (0.9f));
        fillMetalRing (g, centre, 45.0f, 37.0f, juce::Colour (0xffd6d6da), juce::Colour (0xff2e2e32));

        // Knurling on the bezel.
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        // 72 radial strokes, one every 5 degrees, from radius 39.5 to 44, inside the ring's 37 to
        // 45 band.
        for (int i = 0; i < 72; ++i)
        {
            const auto angle = (float) i * juce::MathConstants<float>::twoPi / 72.0f;
            const auto a = centre.getPointOnCircumference (39.5f, angle);
            const auto b = centre.getPointOnCircumference (44.0f, angle);
            g.drawLine ({ a, b }, 1.0f);
        }

        // The bore is 74 across, radius 37, which is the ring's inner radius, so it fills the hole
        // exactly.
        const auto bore = juce::Rectangle<float> (74.0f, 74.0f).withCentre (centre);
        // Black at the top, dark grey at the bottom, so the upper wall reads as shaded.
        juce::ColourGradient depth (juce::Colour (0xff000000), centre.x, bore.getY(),
                                    juce::Colour (0xff1b1b1d), centre.x, bore.getBottom(), false);
        g.setGradientFill (depth);
        g.fillEllipse (bore);
    }

    void drawFootSwitchSeat (juce::Graphics& g)
    {
        const auto frame = onSwitchBounds.toFloat();
        // x = 478 + 50 = 528 and y = 950 + 85 = 1035. drawOnSwitchFrame puts the switch centre at
        // the same point in its frame, so the seat lands under the drawn switch.
        const juce::Point<float> switchCentre { frame.getX() + footSwitchHitWidth * 0.5f, frame.getCentreY() };
        fillGlow (g, switchCentre.translated (0.0f, 8.0f), 84.0f, juce::Colours::black.withAlpha (0.85f));

        // A stamped ring around the seat.
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        // A 128-wide dark ring with a faint light copy 1.5 lower reads as a groove.
        g.drawEllipse (juce::Rectangle<float> (128.0f, 128.0f).withCentre (switchCentre), 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawEllipse (juce::Rectangle<float> (128.0f, 128.0f).withCentre (switchCentre.translated (0.0f, 1.5f)), 1.0f);

        // Lamp caption, under the lamp on the right of the frame.
        g.setColour (printGrey);
        // The box is centred on x = frame.x + 150, the lamp's x in the switch frame. It runs from
        // 103 to 127 below the frame top, under the lamp at 82 and its bezel, which reaches down
        // to 99.
        drawTrackedText (g, "ON", Fonts::semiBold (18.0f), 0.14f,
                         { frame.getX() + 150.0f - 40.0f, frame.getY() + 103.0f, 80.0f, 24.0f },
                         juce::Justification::centred);
    }

    void drawJackLabels (juce::Graphics& g)
    {
        const auto face = faceBounds();
        const auto font = Fonts::semiBold (15.0f);
        g.setColour (printGrey.withAlpha (0.85f));
        // The labels sit just inside the face edges, above the nuts' centre height.
        drawTrackedText (g, "OUT", font, 0.14f, { face.getX() + 4.0f, 396.0f, 64.0f, 18.0f }, juce::Justification::centred);
        drawTrackedText (g, "IN", font, 0.14f, { face.getRight() - 68.0f, 396.0f, 64.0f, 18.0f }, juce::Justification::centred);

        // Arrows pointing out of and into the box.
        juce::Path arrows;
        // addArrow points toward its second point. The left arrow runs from 52 in toward the left
        // face edge (out of the box), and the right one from the right edge inward (into it). Both
        // are at y 432, the nut centre.
        arrows.addArrow ({ face.getX() + 52.0f, 432.0f, face.getX() + 16.0f, 432.0f }, 2.5f, 10.0f, 8.0f);
        arrows.addArrow ({ face.getRight() - 16.0f, 432.0f, face.getRight() - 52.0f, 432.0f }, 2.5f, 10.0f, 8.0f);
        g.fillPath (arrows);
    }

    void drawNamePlate (juce::Graphics& g)
    {
        // The plate spans the face's width (x 160 to 900), so its centre x is 530.
        const juce::Rectangle<float> plate { 160.0f, 826.0f, 740.0f, 110.0f };

        // Emblem on the left, the name beside it; the pair is centred on the pedal.
        const auto nameFont = Fonts::bold (62.0f);
        const auto nameTracking = 0.04f;
        const auto emblemSize = 100.0f, gap = 24.0f;
        const auto nameWidth = trackedTextWidth ("WOBBLETON", nameFont, nameTracking);
        // The emblem, the gap and the measured name are centred as one group: left = 530 − (124 +
        // nameWidth) / 2.
        const auto left = plate.getCentreX() - (emblemSize + gap + nameWidth) * 0.5f;

        const auto emblem = juce::Rectangle<float> (left, plate.getCentreY() - emblemSize * 0.5f, emblemSize, emblemSize);
        drawEmblem (g, emblem, 1.0f, false);

        const auto textLeft = emblem.getRight() + gap;
        // The text box is exactly the name's width, so the maker line can be fitted to it.
        const auto textArea = juce::Rectangle<float> (textLeft, plate.getY(), nameWidth, plate.getHeight());

        // "BRENVIK" spaced out over the full width of the name.
        const auto makerFont = Fonts::semiBold (29.0f);
        const auto plainWidth = trackedTextWidth ("BRENVIK", makerFont, 0.0f);
        // Spreads the missing width over the six gaps between the maker line's seven letters, then
        // divides by the font height because drawTrackedText takes tracking as a fraction of the
        // height. For example, with nameWidth 400, plainWidth 136 and a height of 29, each gap
        // gets 44 and the tracking is 44 / 29 ≈ 1.52.
        const auto makerTracking = (nameWidth - plainWidth) / (6.0f * makerFont.getHeight());
        g.setColour (printGrey);
        drawTrackedText (g, "BRENVIK", makerFont, makerTracking,
                         { textArea.getX() + 2.0f, plate.getY() + 6.0f, textArea.getWidth(), 34.0f },
                         juce::Justification::centredLeft);

        g.setColour (colours::accentOrange);
        // Left-aligned in the same box as the maker line above, so the two lines share a left edge
        // apart from the maker line's 2-unit nudge.
        drawTrackedText (g, "WOBBLETON", nameFont, nameTracking,
                         { textArea.getX(), plate.getY() + 38.0f, textArea.getWidth(), 66.0f },
                         juce::Justification::centredLeft);
    }

    void drawFootnote (juce::Graphics& g)
    {
        const auto y = 1178.0f;
        const auto font = Fonts::semiBold (16.0f);
        const auto tracking = 0.42f;
        const juce::String text ("AUTOMATIC VIBRATO");
        // Measured so the orange rules can start 18 units clear of the text at either end.
        const auto width = trackedTextWidth (text, font, tracking);

        g.setColour (printGrey.withAlpha (0.8f));
        // The box from 330 to 730 is centred on 530, the same centre the rules use.
        drawTrackedText (g, text, font, tracking, { 330.0f, y - 12.0f, 400.0f, 24.0f }, juce::Justification::centred);

        g.setColour (colours::accentOrange);
        const auto gap = 18.0f, arm = 60.0f;
        // Each rule is 60 long and 2.5 tall. With a width of 300, the left rule spans 302 to 362
        // and the right one 698 to 758.
        g.fillRect (juce::Rectangle<float> (530.0f - width * 0.5f - gap - arm, y - 1.0f, arm, 2.5f));
        g.fillRect (juce::Rectangle<float> (530.0f + width * 0.5f + gap, y - 1.0f, arm, 2.5f));
    }
} // namespace

juce::Image drawBackground()
{
    auto image = makeCanvas (backgroundWidth, backgroundHeight);
    // Every helper paints over what came before, so the order of the calls below is the stacking
    // order.
    juce::Graphics g (image);

    drawRoomAndShadow (g);
    // Drawn before the enclosure so the body hides the nuts' inner ends.
    drawSideJacks (g);
    drawEnclosure (g);
    // Drawn after the enclosure so the text lies on the face.
    drawJackLabels (g);

    // Group spans by slider index: 0 to 2 (x 232 to 479), 3 to 5 (494 to 740), and 6 alone (755 to
    // 827).
    const auto rateLeft = (float) sliderLefts[0], rateRight = (float) (sliderLefts[2] + sliderWidth);
    const auto depthLeft = (float) sliderLefts[3], depthRight = (float) (sliderLefts[5] + sliderWidth);
    const auto levelLeft = (float) sliderLefts[6], levelRight = (float) (sliderLefts[6] + sliderWidth);
    // The heading box runs from 206 to 238, above the wells that start at 260.
    const auto headingY = 222.0f;
    drawGroupHeading (g, "RATE", rateLeft, rateRight, headingY);
    drawGroupHeading (g, "DEPTH", depthLeft, depthRight, headingY);
    drawGroupHeading (g, "OUT", levelLeft, levelRight, headingY);

    // One caption per slider, by index, so the list must be as long as sliderLefts.
    const juce::StringArray captions { "SENS", "RISE", "RATE", "SENS", "RISE", "DEPTH", "LEVEL" };
    for (int i = 0; i < (int) sliderLefts.size(); ++i)
    {
        const auto bounds = sliderBounds (i);
        drawFaderWell (g, bounds);
        // Each caption starts 6 below its well, at y 661.
        drawCaption (g, captions[i], (float) bounds.getCentreX(), (float) bounds.getBottom() + 6.0f);
    }

    for (const auto& bounds : { rateInvertBounds, depthInvertBounds })
    {
        drawInvertSocket (g, bounds);
        // A smaller caption, 1 below the 92-tall switch frame, at y 788.
        drawCaption (g, "INV", (float) bounds.getCentreX(), (float) bounds.getBottom() + 1.0f, 17.0f);
    }

    drawNamePlate (g);
    drawFootSwitchSeat (g);
    drawFootnote (g);
    return image;
}
} // namespace artwork
