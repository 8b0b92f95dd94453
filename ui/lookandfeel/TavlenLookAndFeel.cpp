/*
 * Implements Tavlen::LookAndFeel: the constructor rewrites part of the V4 colour table, and the
 * drawing overrides read those colours back through findColour. The font getters build their fonts
 * from the embedded Open Sans faces through one helper. drawButtonText and drawPopupMenuItem get
 * their font through the virtual getters, so a subclass that overrides getTextButtonFont or
 * getPopupMenuFont changes the text layout as well. createAlertWindow passes message boxes on to
 * MessageBoxWindow, whose button look derives from this class.
 */
#include "ui/lookandfeel/TavlenLookAndFeel.h"

#include "common/TavlenCommon.h"
#include "ui/lookandfeel/MessageBoxWindow.h"

namespace Tavlen
{
namespace
{
// Builds a new Font on each call; extraKerning is a proportion of the height, so 0.05 at height 14
// adds 0.7 px between glyphs.
juce::Font makeFont (const EmbeddedTypeface& typeface, float height, float extraKerning)
{
    return juce::Font (typeface).withHeight (height).withExtraKerningFactor (extraKerning);
}

// One definition shared by the five SemiBold-14 getters (default, popup menu, combo box, label,
// slider popup), so they stay the same font.
juce::Font makeSemiBold14() { return makeFont (Fonts::openSansSemiBold, 14.0f, 0.05f); }
} // namespace

LookAndFeel::LookAndFeel()
{
    // Runs after the LookAndFeel_V4 base constructor, so these entries replace the base scheme's
    // values, and any colour ID not set here keeps its V4 value.
    initialiseColours();
}

LookAndFeel::~LookAndFeel() = default;

void LookAndFeel::initialiseColours()
{
    const auto grey = Colours::grey;
    const auto white = juce::Colours::white;
    // Fully transparent; used below to hide backgrounds and outlines rather than to paint
    // anything.
    const auto transparent = juce::Colour (0x00000000);

    setColour (juce::ComboBox::backgroundColourId, juce::Colours::black.brighter (0.2f));
    setColour (juce::ComboBox::textColourId, grey.brighter (1.0f));
    setColour (juce::PopupMenu::backgroundColourId, Colours::menuBackground);
    setColour (juce::PopupMenu::textColourId, grey);
    setColour (juce::PopupMenu::highlightedTextColourId, white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Colours::highlightGrey);
    setColour (juce::TextButton::textColourOffId, grey);
    // Lets the icon buttons show their toggled state without a filled background.
    setColour (juce::DrawableButton::backgroundOnColourId, transparent);
    setColour (juce::Label::textColourId, grey);
    setColour (juce::Label::backgroundWhenEditingColourId, Colours::highlightGrey);
    setColour (juce::TextEditor::highlightedTextColourId, white);
    setColour (juce::TextEditor::focusedOutlineColourId, transparent);
    setColour (juce::TextEditor::highlightColourId, grey.withAlpha (0.5f));
    setColour (juce::Slider::textBoxBackgroundColourId, transparent);
    setColour (juce::Slider::textBoxHighlightColourId, grey.withAlpha (0.5f));
    setColour (juce::Slider::textBoxOutlineColourId, transparent);
    setColour (juce::Slider::textBoxTextColourId, grey);
    setColour (juce::Slider::thumbColourId, grey);
    setColour (juce::Slider::backgroundColourId, grey.withAlpha (0.15f));
    setColour (juce::Slider::trackColourId, grey.withAlpha (0.5f));
    setColour (juce::BubbleComponent::backgroundColourId, Colours::panelBackground);
    setColour (juce::BubbleComponent::outlineColourId, Colours::pluginBackground);
    setColour (juce::TooltipWindow::textColourId, grey.brighter (0.5f));
    setColour (juce::CaretComponent::caretColourId, white);
    setColour (juce::ListBox::backgroundColourId, juce::Colours::black.brighter (0.15f).withAlpha (0.666f));
    setColour (juce::ListBox::outlineColourId, juce::Colours::black);
}

juce::Font LookAndFeel::makeDefaultFont() { return makeSemiBold14(); }

juce::Font LookAndFeel::makeButtonFont() { return makeFont (Fonts::openSansBold, 17.0f, 0.0f); }

//==============================================================================
std::unique_ptr<juce::DropShadower> LookAndFeel::createDropShadowerForComponent (juce::Component&)
{
    return {};
}

//==============================================================================
void LookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // The button and height are ignored, so text buttons drawn by this class get Bold 17 at any
    // size.
    return makeButtonFont();
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Asked through the virtual getter, so MessageBoxWindow::ButtonLookAndFeel, which overrides
    // the font and the background but not this method, has its own font laid out here.
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    if (button.isMouseOver (false))
        g.setColour (juce::Colours::white);
    else
        g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                : juce::TextButton::textColourOffId)
                         .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // For a 60 x 30 button with the 17-px font that is connected on neither side: yIndent = min(4,
    // 9) = 4, cornerSize = 15, fontHeight = round(10.2) = 10, and each side indent = min(10, 2 +
    // 7) = 9. That leaves text 42 px wide and 22 px high. A side connected to a neighbour uses a
    // quarter of the corner instead: 2 + 3 = 5.
    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (button.getWidth(), button.getHeight()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // A button too narrow for both indents gets no text, instead of being drawn with a negative
    // width; otherwise the caption may wrap to two lines.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth,
                          button.getHeight() - yIndent * 2, juce::Justification::centred, 2);
}

//==============================================================================
void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (0, 0, width, height);

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                     bool hasSubMenu, const juce::String& text,
                                     const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                     const juce::Colour* textColourToUse)
{
    // A separator is a 1-px line at 30 % of the menu text colour, inset 5 px on each side. For a
    // 9-px item, 9 * 0.5 - 0.5 = 4 rows are skipped, so the line sits on the middle row of 0..8.
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A colour the caller passes for this item overrides the menu text colour, except when the
    // item is highlighted: highlighted items take highlightedTextColourId below.
    const auto textColour = textColourToUse != nullptr ? *textColourToUse
                                                       : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // A disabled item is dimmed to half alpha and gets no highlight fill, even if it is
    // highlighted.
    if (! isActive)
    {
        g.setColour (textColour.withMultipliedAlpha (0.5f));
    }
    else if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour);
    }

    // Inset of 5 px, or a twentieth of the width for items narrower than 100 px: a 60-px item gets
    // 3.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    // The font keeps its own height even when the item is lower than it.
    const auto font = getPopupMenuFont();
    g.setFont (font);

    // This column, one font height wide (14 px with the default font), is cut from every
    // non-separator item, with or without an icon or tick, so the captions line up.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (font.getHeight())).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea,
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (font.getHeight() * 0.5f));
    }
    else if (isTicked)
    {
        // Placed from the item's own origin, not from the icon column's.
        juce::Path triangle;
        triangle.addPolygon ({ 0.75f * iconArea.getWidth(), 0.55f * iconArea.getHeight() }, 3,
                             0.2f * iconArea.getHeight(), -0.5f);
        g.fillPath (triangle);
    }

    if (hasSubMenu)
    {
        // The arrow is 60 % of the font ascent high. A strip of that width is cut from the right
        // of r, and the chevron starts at the strip's left edge and points 0.6 of its height to
        // the right. It is stroked 2 px wide in the current text colour.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto y = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, y - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, y);
        arrow.lineTo (x, y + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    // The shortcut shares r with the caption but is right-aligned, at 75 % height (10.5 px from
    // 14) and 95 % width, and is cut with an ellipsis if it does not fit.
    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font LookAndFeel::getPopupMenuFont() { return makeSemiBold14(); }

//==============================================================================
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&) { return makeSemiBold14(); }

juce::Font LookAndFeel::getLabelFont (juce::Label&) { return makeSemiBold14(); }

//==============================================================================
juce::Font LookAndFeel::getSliderPopupFont (juce::Slider&) { return makeSemiBold14(); }

int LookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above | juce::BubbleComponent::below;
}

//==============================================================================
void LookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // For a 16 x 16 resizer, s = (16 - 2 * 1.618) / 3 ≈ 4.25. The right column sits at x ≈ 11.75
    // with rows at y 0, 5.87 and 11.75. The bottom row adds x 0 and 5.87 at y 11.75, and the
    // middle cell lands at (5.87, 5.87): six cells in a triangle.
    const auto width = (float) w;
    const auto height = (float) h;
    const auto gap = goldenRatio;
    const auto s = (height - 2.0f * gap) / 3.0f; // the cells follow the height only

    const juce::Rectangle<float> box (0.0f, 0.0f, width, height);
    juce::Path cells;

    const auto addCell = [&] (float x, float y)
    {
        // The clip matters when the resizer is narrower than it is high: s follows only the
        // height, so cells could otherwise extend past the left or right edge.
        const auto cell = juce::Rectangle<float> (x, y, s, s).getIntersection (box);
        cells.addRoundedRectangle (cell.getX(), cell.getY(), cell.getWidth(), cell.getHeight(), 1.0f, 1.0f);
    };

    for (int row = 0; row < 3; ++row)
        addCell (width - s, (float) row * (s + gap)); // right column, from the top

    addCell (0.0f, height - s); // bottom row, from the left
    addCell (s + gap, height - s);
    addCell (width - 2.0f * s - gap, height - 2.0f * s - gap); // the one in the middle

    cells.applyTransform (juce::AffineTransform::scale (0.8f));

    const auto dots = greyResizerDots_ ? Colours::grey : juce::Colours::black;

    // Dragging takes precedence over hover: orange while dragging, full-strength dots under the
    // mouse, and 30 % alpha otherwise.
    if (isMouseDragging)
        g.setColour (Colours::accentOrange);
    else
        g.setColour (isMouseOver ? dots : dots.withAlpha (0.3f));

    g.fillPath (cells);
}

//==============================================================================
void LookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                            juce::Image& cachedImage)
{
    // The box keeps cachedImage between paints, so the shadow (radius 8, 2 px down, in the plug-in
    // background colour) is rendered only while the image is still empty.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (Colours::pluginBackground, 8, { 0, 2 }).drawForPath (shadowGraphics, path);
    }

    // Opaque black is set because drawImageAt draws the image at the current colour's opacity; the
    // hue does not tint the ARGB image.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);

    // The body is filled after the shadow, so the shadow shows only outside the path.
    g.setColour (box.findColour (juce::PopupMenu::backgroundColourId));
    g.fillPath (path);

    g.setColour (Colours::pluginBackground);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
//==============================================================================
juce::AlertWindow* LookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    // numButtons is clamped to 1..3 before the unused texts are removed: 2 keeps button1 and
    // button2, 0 still keeps button1, and 5 removes nothing.
    juce::StringArray buttonTexts { button1, button2, button3 };
    buttonTexts.removeRange (juce::jlimit (1, 3, numButtons), 3);
    return new MessageBoxWindow (title, message, iconType, buttonTexts, associatedComponent);
}
} // namespace Tavlen
