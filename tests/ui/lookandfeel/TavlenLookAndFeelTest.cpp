// The base look-and-feel: its colour table and fonts, and what its drawing operations put where.
#include "ui/lookandfeel/TavlenLookAndFeel.h"

#include "common/TavlenCommon.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr juce::uint32 greyArgb = 0xffa5a4a4;

// Compares only red, green and blue, each within the tolerance, and ignores alpha. Checks that
// need alpha test it separately. The slack absorbs the few steps that anti-aliased edges and
// blending shift a channel.
bool sameRgb (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Draws one popup-menu item into a new, fully transparent ARGB image sized to the item, with the
// item's rectangle at the origin. The text colour argument is null, so the look-and-feel picks the
// colour from the item's state; the image's untouched pixels stay at alpha 0.
juce::Image drawMenuItem (Tavlen::LookAndFeel& lnf, int width, int height, bool isSeparator, bool isActive,
                          bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                          const juce::Drawable* icon = nullptr, const juce::String& shortcut = {})
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    lnf.drawPopupMenuItem (g, { 0, 0, width, height }, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                           text, shortcut, icon, nullptr);
    return image;
}
} // namespace

// Every listed colour id must be set by the look-and-feel itself and match the exact ARGB value. A
// handful of unlisted ids must still equal what a plain LookAndFeel_V4 returns.
TEST (TavlenLookAndFeel, ColourTableReplacesTheBaseSchemeColours)
{
    struct Row
    {
        int colourId;
        juce::uint32 argb;
    };

    // Several entries reuse the grey's RGB at lower alpha: 0x1a is about 10 % (26 of 255), 0x26
    // about 15 %, 0x80 about half. Entries of 0x00000000 make that part fully transparent rather
    // than absent.
    const Row rows[] = {
        { juce::ComboBox::backgroundColourId, 0xff2a2a2a },
        { juce::ComboBox::textColourId, 0xffd2d1d1 },
        { juce::PopupMenu::backgroundColourId, 0xff171717 },
        { juce::PopupMenu::textColourId, greyArgb },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x1aa5a4a4 },
        { juce::TextButton::textColourOffId, greyArgb },
        { juce::DrawableButton::backgroundOnColourId, 0x00000000 },
        { juce::Label::textColourId, greyArgb },
        { juce::Label::backgroundWhenEditingColourId, 0x1aa5a4a4 },
        { juce::TextEditor::highlightedTextColourId, 0xffffffff },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        { juce::TextEditor::highlightColourId, 0x80a5a4a4 },
        { juce::Slider::textBoxBackgroundColourId, 0x00000000 },
        { juce::Slider::textBoxHighlightColourId, 0x80a5a4a4 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::Slider::textBoxTextColourId, greyArgb },
        { juce::Slider::thumbColourId, greyArgb },
        { juce::Slider::backgroundColourId, 0x26a5a4a4 },
        { juce::Slider::trackColourId, 0x80a5a4a4 },
        { juce::BubbleComponent::backgroundColourId, 0xff000000 },
        { juce::BubbleComponent::outlineColourId, 0xff000000 },
        { juce::TooltipWindow::textColourId, 0xffc3c2c2 },
        { juce::CaretComponent::caretColourId, 0xffffffff },
        { juce::ListBox::backgroundColourId, 0xaa212121 },
        { juce::ListBox::outlineColourId, 0xff000000 },
    };

    Tavlen::LookAndFeel lnf;

    for (const auto& row : rows)
    {
        // Names the failing row by its colour id in hex, since the rows carry no other label.
        SCOPED_TRACE (juce::String::toHexString (row.colourId).toStdString());
        // True only if the id was set on this look-and-feel; a fallback to the base scheme would
        // fail here even if the value matched.
        EXPECT_TRUE (lnf.isColourSpecified (row.colourId));
        EXPECT_EQ (lnf.findColour (row.colourId).getARGB(), row.argb);
    }

    // Everything else keeps the framework's default dark scheme.
    juce::LookAndFeel_V4 base;
    // The ids come from different enums, so each is cast to int to fit one initialiser list.
    for (const int kept : { (int) juce::ResizableWindow::backgroundColourId, (int) juce::TextButton::buttonColourId,
                            (int) juce::TextButton::textColourOnId, (int) juce::PopupMenu::headerTextColourId,
                            (int) juce::AlertWindow::backgroundColourId })
        EXPECT_EQ (lnf.findColour (kept), base.findColour (kept)) << juce::String::toHexString (kept);
}

TEST (TavlenLookAndFeel, FontsComeFromTheEmbeddedOpenSansFaces)
{
    Tavlen::LookAndFeel lnf;
    juce::TextButton button;
    juce::ComboBox comboBox;
    juce::Label label;
    juce::Slider slider;

    // The typefaces are compared by address, so every font must share the one embedded typeface
    // object; a separately loaded face with the same name would fail.
    const juce::Typeface* semiBold = Tavlen::Fonts::openSansSemiBold.get().get();
    const juce::Typeface* bold = Tavlen::Fonts::openSansBold.get().get();

    struct Row
    {
        const char* what;
        juce::Font font;
        const juce::Typeface* typeface;
        const char* style;
        float height;
        float kerning;
    };

    // Button fonts are bold at 17 pixels with no extra kerning. The other fonts are semi-bold at
    // 14 with 0.05 extra kerning. The text button is asked for height 40, and later for 8, to show
    // the requested height is ignored.
    const Row rows[] = {
        { "text button", lnf.getTextButtonFont (button, 40), bold, "Bold", 17.0f, 0.0f },
        { "button font", Tavlen::LookAndFeel::makeButtonFont(), bold, "Bold", 17.0f, 0.0f },
        { "popup menu", lnf.getPopupMenuFont(), semiBold, "SemiBold", 14.0f, 0.05f },
        { "combo box", lnf.getComboBoxFont (comboBox), semiBold, "SemiBold", 14.0f, 0.05f },
        { "label", lnf.getLabelFont (label), semiBold, "SemiBold", 14.0f, 0.05f },
        { "slider bubble", lnf.getSliderPopupFont (slider), semiBold, "SemiBold", 14.0f, 0.05f },
        { "default font", Tavlen::LookAndFeel::makeDefaultFont(), semiBold, "SemiBold", 14.0f, 0.05f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (row.font.getTypefacePtr().get(), row.typeface);
        EXPECT_EQ (row.font.getTypefaceName(), "Open Sans");
        EXPECT_EQ (row.font.getTypefaceStyle(), row.style);
        EXPECT_FLOAT_EQ (row.font.getHeight(), row.height);
        EXPECT_FLOAT_EQ (row.font.getExtraKerningFactor(), row.kerning);
    }

    // The button's height does not change its font.
    EXPECT_FLOAT_EQ (lnf.getTextButtonFont (button, 8).getHeight(), 17.0f);
}

TEST (TavlenLookAndFeel, SliderValueBubbleMayGoAboveOrBelowButNotBeside)
{
    Tavlen::LookAndFeel lnf;
    juce::Slider slider;
    // The two placement flags are OR-ed together. Any other bit, such as left or right, would make
    // the value unequal.
    EXPECT_EQ (lnf.getSliderPopupPlacement (slider), juce::BubbleComponent::above | juce::BubbleComponent::below);
}

TEST (TavlenLookAndFeel, AttachesNoDropShadowToAnyWindow)
{
    Tavlen::LookAndFeel lnf;
    juce::Component window;
    // A null shadower means no shadow component is created for the window.
    EXPECT_EQ (lnf.createDropShadowerForComponent (window), nullptr);

    // The framework's own look-and-feel would attach one.
    juce::LookAndFeel_V4 base;
    // The baseline returns one, so the null above comes from this look-and-feel's own override.
    EXPECT_NE (base.createDropShadowerForComponent (window), nullptr);
}

TEST (TavlenLookAndFeel, TextButtonTextColourFollowsMouseToggleAndEnablement)
{
    struct Row
    {
        const char* what;
        bool enabled, toggledOn, mouseOver;
        juce::uint32 rgb;
        int alpha;
    };

    // Set on the button itself, so the on-state text colour is taken from the button's colour id,
    // not from the look-and-feel's table.
    constexpr juce::uint32 onColour = 0xff6fbe44;

    // The rows fix the precedence. Mouse-over gives opaque white even when the button is disabled
    // and on. Otherwise the toggle picks on-colour or grey, and disabling halves alpha: 255
    // becomes 128.
    const Row rows[] = {
        { "enabled, off", true, false, false, greyArgb, 255 },
        { "enabled, on", true, true, false, onColour, 255 },
        { "disabled, off", false, false, false, greyArgb, 128 },
        { "disabled, on", false, true, false, onColour, 128 },
        { "under the mouse", true, false, true, 0xffffffff, 255 },
        { "under the mouse, on", true, true, true, 0xffffffff, 255 },
        { "under the mouse, disabled and on", false, true, true, 0xffffffff, 255 },
    };

    Tavlen::LookAndFeel lnf;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);

        // A fresh host and button for each row, so hover, toggle and enablement from one row
        // cannot carry into the next.
        UiTest::DesktopHost host ({ 0, 0, 120, 40 });
        juce::TextButton button ("SAVE");
        button.setLookAndFeel (&lnf);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (onColour));
        button.setBounds (10, 5, 80, 30);
        host.addAndMakeVisible (button);
        button.setToggleState (row.toggledOn, juce::dontSendNotification);
        button.setEnabled (row.enabled);

        if (row.mouseOver)
            host.moveMouseTo ({ 50.0f, 20.0f });

        // Stops the row if the simulated mouse did not land on the button; the colour checks would
        // otherwise test the wrong state.
        ASSERT_EQ (button.isMouseOver (false), row.mouseOver);

        const auto picture = UiTest::snapshot (button);
        const auto ink = UiTest::measureInk (picture);
        ASSERT_GT (ink.count, 20);
        EXPECT_NEAR (ink.strongest.getAlpha(), row.alpha, 1);
        EXPECT_TRUE (sameRgb (ink.strongest, juce::Colour (row.rgb)))
            << ink.strongest.toDisplayString (true) << " instead of " << juce::Colour (row.rgb).toDisplayString (true);

        // No background: only the text is drawn, in the middle of the button.
        EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0);
        // The bottom-right pixel of the 80 x 30 button is also empty, so no frame or fill is
        // drawn.
        EXPECT_EQ (picture.getPixelAt (79, 29).getAlpha(), 0);
        // 40 is half the 80-pixel width, so the caption is centred horizontally.
        EXPECT_NEAR (ink.centroidX, 40.0f, 3.0f);

        // Detaches the look-and-feel before the button is destroyed at the end of the row.
        button.setLookAndFeel (nullptr);
    }
}

TEST (TavlenLookAndFeel, TextButtonUsesTheFontOfTheVirtualCall)
{
    // A subclass that changes the button font changes the drawn text too.
    struct SmallButtons : Tavlen::LookAndFeel
    {
        // Returns the default font shrunk to 9 pixels, about half the 17-pixel button font.
        juce::Font getTextButtonFont (juce::TextButton&, int) override { return makeDefaultFont().withHeight (9.0f); }
    };

    Tavlen::LookAndFeel base;
    SmallButtons small;
    juce::TextButton button ("PRESET");
    button.setBounds (0, 0, 120, 30);

    button.setLookAndFeel (&base);
    const auto large = UiTest::measureInk (UiTest::snapshot (button));
    button.setLookAndFeel (&small);
    const auto reduced = UiTest::measureInk (UiTest::snapshot (button));
    button.setLookAndFeel (nullptr);

    ASSERT_GT (reduced.count, 0);
    // 9 / 17 is about 0.53, well under the 0.7 limit, so the check passes only if drawing asks the
    // virtual function for its font.
    EXPECT_LT (reduced.bounds.getHeight(), large.bounds.getHeight() * 0.7);
    EXPECT_LT (reduced.bounds.getWidth(), large.bounds.getWidth() * 0.7);
}

TEST (TavlenLookAndFeel, PopupMenuSeparatorIsOneRowAtTheRoundedMiddle)
{
    // The row is the nearest integer of height / 2 - 0.5, halves going to the even neighbour.
    struct Row
    {
        int itemHeight, row;
    };
    // Worked: 10 gives 4.5, which rounds to 4; 11 gives exactly 5; 14 gives 6.5, which rounds to
    // 6; 22 gives 10.5, which rounds to 10; 23 gives 11.
    const Row rows[] = { { 10, 4 }, { 11, 5 }, { 14, 6 }, { 22, 10 }, { 23, 11 } };

    Tavlen::LookAndFeel lnf;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.itemHeight);
        // Every other flag is on and there is text, yet only one line may appear, so the separator
        // flag overrides text, tick, arrow and highlight.
        const auto picture = drawMenuItem (lnf, 200, row.itemHeight, true, true, true, true, true, "ignored");
        const auto ink = UiTest::measureInk (picture, {}, 0);

        // x 5 and width 190 leave 5 pixels at each end of the 200-pixel item.
        EXPECT_EQ (ink.bounds, juce::Rectangle<int> (5, row.row, 190, 1));
        // 0.3 x 255 = 76.5, stored as 76.
        EXPECT_EQ (ink.strongest.getAlpha(), 76); // the text colour at alpha 0.3
        EXPECT_TRUE (sameRgb (ink.strongest, juce::Colour (greyArgb)));
    }
}

TEST (TavlenLookAndFeel, PopupMenuItemKeepsItsFontAndIconColumnWhenLowerThanTheFont)
{
    Tavlen::LookAndFeel lnf;

    const auto tall = UiTest::measureInk (drawMenuItem (lnf, 200, 30, false, true, false, false, false, "Save Preset"));
    // At 10 pixels the item is lower than the 14-pixel font, so the text may be clipped vertically
    // but must not be scaled down.
    const auto low = UiTest::measureInk (drawMenuItem (lnf, 200, 10, false, true, false, false, false, "Save Preset"));

    // Same 14-pixel font: the text is as wide as in a tall item, and it starts after the
    // 14-pixel icon column (1 pixel border + 5 pixels indent + 14).
    ASSERT_GT (low.count, 0);
    EXPECT_NEAR (low.bounds.getWidth(), tall.bounds.getWidth(), 1);
    EXPECT_GE (low.bounds.getX(), 20);
    // A two-pixel window just past the column's end at 1 + 5 + 14 = 20.
    EXPECT_LE (low.bounds.getX(), 22);
    EXPECT_EQ (low.bounds.getX(), tall.bounds.getX());

    // A square icon fills what the 14-pixel column leaves of the item's height, centred in it.
    juce::DrawablePath square;
    square.setPath ([]
                    {
                        juce::Path p;
                        p.addRectangle (0.0f, 0.0f, 100.0f, 100.0f);
                        return p;
                    }());
    square.setFill (juce::Colours::red);

    for (const int height : { 10, 30 })
    {
        SCOPED_TRACE (height);
        const auto picture = drawMenuItem (lnf, 200, height, false, true, false, false, false, "", &square);
        const auto icon = UiTest::measureInk (picture);
        // Worked: height 10 gives side min(14, 8) = 8, so the bounds are (9, 1, 8, 8). Height 30
        // gives side 14, so the bounds are (6, 8, 14, 14), centred in the 28 pixels inside the
        // border.
        const int side = juce::jmin (14, height - 2);
        EXPECT_EQ (icon.bounds, juce::Rectangle<int> (6 + (14 - side) / 2, 1 + (height - 2 - side) / 2, side, side));
    }
}

TEST (TavlenLookAndFeel, PopupMenuItemTextStartsAfterTheIconColumnAndTheIconGap)
{
    Tavlen::LookAndFeel lnf;
    // A composite with no children draws no ink. Its presence alone is what moves the text, so the
    // two measurements differ only by that shift.
    juce::DrawableComposite emptyIcon;

    const auto plain = UiTest::measureInk (drawMenuItem (lnf, 200, 22, false, true, false, false, false, "User Manual"));
    const auto withIcon = UiTest::measureInk (
        drawMenuItem (lnf, 200, 22, false, true, false, false, false, "User Manual", &emptyIcon));

    ASSERT_GT (plain.count, 0);
    EXPECT_EQ (withIcon.bounds.getX() - plain.bounds.getX(), 7); // half the font height
}

TEST (TavlenLookAndFeel, TickedItemShowsATriangleOnlyWithoutAnIcon)
{
    Tavlen::LookAndFeel lnf;
    // 20 pixels wide covers the border, the indent and the 14-pixel icon column, where the tick
    // would be drawn.
    const juce::Rectangle<int> iconColumn (0, 0, 20, 22);

    const auto ticked = drawMenuItem (lnf, 200, 22, false, true, false, true, false, "Resize to Small");
    const auto triangle = UiTest::measureInk (ticked, iconColumn);

    // Centre (0.75 x 14, 0.55 x 20) from the item's origin, radius 0.2 x 20.
    ASSERT_GT (triangle.count, 10);
    // 0.75 x 14 = 10.5 and 0.55 x 20 = 11, with the radius 0.2 x 20 = 4 bounding the triangle to
    // about 6.5 to 14.5 horizontally.
    EXPECT_NEAR (triangle.centroidX, 10.5f, 0.5f);
    EXPECT_NEAR (triangle.centroidY, 11.0f, 0.5f);
    EXPECT_LE (triangle.bounds.getRight(), 16);
    EXPECT_GE (triangle.bounds.getX(), 7);
    EXPECT_TRUE (sameRgb (triangle.strongest, juce::Colour (greyArgb)));

    juce::DrawableComposite emptyIcon;
    const auto tickedWithIcon = drawMenuItem (lnf, 200, 22, false, true, false, true, false, "Resize to Small", &emptyIcon);
    // Any icon, even one that draws nothing, suppresses the tick triangle.
    EXPECT_EQ (UiTest::measureInk (tickedWithIcon, iconColumn).count, 0);

    const auto unticked = drawMenuItem (lnf, 200, 22, false, true, false, false, false, "Resize to Small");
    EXPECT_EQ (UiTest::measureInk (unticked, iconColumn).count, 0);
}

TEST (TavlenLookAndFeel, PopupMenuItemColoursByState)
{
    Tavlen::LookAndFeel lnf;
    // Read back from the table, so the fill check follows any change to the highlight colour.
    const auto highlightArgb = lnf.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB();

    // Active and highlighted: the highlight fills the item less a 1-pixel border; white text.
    const auto highlighted = drawMenuItem (lnf, 200, 22, false, true, true, false, false, "Visit Tavlen");
    // The transparent corner pixels show the fill stops one pixel inside each edge, while (1, 1)
    // and (198, 20) are covered.
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (highlighted.getPixelAt (199, 21).getAlpha(), 0);
    EXPECT_EQ (highlighted.getPixelAt (1, 1).getAlpha(), juce::Colour (highlightArgb).getAlpha());
    EXPECT_EQ (highlighted.getPixelAt (198, 20).getAlpha(), juce::Colour (highlightArgb).getAlpha());
    const auto highlightedText = UiTest::measureInk (highlighted, {}, 64);
    EXPECT_EQ (highlightedText.strongest.getARGB(), 0xffffffffu);

    // Inactive: no highlight even when highlighted, and the text colour at half alpha.
    const auto inactive = drawMenuItem (lnf, 200, 22, false, false, true, false, false, "Visit Tavlen");
    EXPECT_EQ (inactive.getPixelAt (1, 1).getAlpha(), 0);
    const auto inactiveText = UiTest::measureInk (inactive);
    EXPECT_NEAR (inactiveText.strongest.getAlpha(), 128, 1);
    EXPECT_TRUE (sameRgb (inactiveText.strongest, juce::Colour (greyArgb)));

    // Active, not highlighted: the plain text colour; a given colour replaces it.
    const auto normal = UiTest::measureInk (drawMenuItem (lnf, 200, 22, false, true, false, false, false, "Visit Tavlen"));
    EXPECT_EQ (normal.strongest.getARGB(), greyArgb);

    juce::Image coloured (juce::Image::ARGB, 200, 22, true);
    {
        juce::Graphics g (coloured);
        const juce::Colour given (0xffed562b);
        // The last argument is a text colour. When given, it wins over the state-chosen grey.
        lnf.drawPopupMenuItem (g, { 0, 0, 200, 22 }, false, true, false, false, false, "Visit Tavlen", {}, nullptr, &given);
    }
    EXPECT_EQ (UiTest::measureInk (coloured).strongest.getARGB(), 0xffed562bu);

    // A whole menu to look at: background, then the items of the preset menu's kinds.
    juce::Image menu (juce::Image::ARGB, 220, 6 * 22 + 10 + 4, true);
    {
        juce::Graphics g (menu);
        lnf.drawPopupMenuBackground (g, menu.getWidth(), menu.getHeight());
        int y = 2;
        const auto item = [&] (int height, bool separator, bool active, bool isHighlighted, bool ticked, bool sub,
                               const juce::String& text)
        {
            // setOrigin is relative to the current origin. Restoring the state after each item
            // keeps y absolute; without it the offsets would accumulate.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin ({ 0, y });
            lnf.drawPopupMenuItem (g, { 0, 0, 220, height }, separator, active, isHighlighted, ticked, sub, text, {},
                                   nullptr, nullptr);
            y += height;
        };
        item (22, false, true, false, false, false, "Save Preset");
        item (22, false, true, true, false, false, "Save Preset As...");
        item (10, true, true, false, false, false, {});
        item (22, false, false, false, false, false, "Go to Preset Folder...");
        item (22, false, true, false, true, false, "Resize to Medium");
        item (22, false, true, false, false, true, "User Interface Size");
        item (22, false, true, false, false, false, "Visit Tavlen");
    }
    // A three-times enlarged copy with low-quality resampling is written out for viewing; nothing
    // asserts on it.
    UiTest::writeSnapshot (menu.rescaled (660, menu.getHeight() * 3, juce::Graphics::lowResamplingQuality),
                           "lookandfeel-popup-menu");
}

TEST (TavlenLookAndFeel, SubMenuArrowSitsAtTheRightEndOfTheItem)
{
    Tavlen::LookAndFeel lnf;
    const int width = 200, height = 22;
    const juce::Rectangle<int> rightEnd (150, 0, 50, height);

    const auto withArrow = drawMenuItem (lnf, width, height, false, true, false, false, true, "Size");
    const auto arrow = UiTest::measureInk (withArrow, rightEnd);

    // The arrow's size is derived from the popup font's ascent, so the expected position tracks
    // the font rather than a fixed pixel count.
    const auto arrowH = 0.6f * lnf.getPopupMenuFont().getAscent();
    // Worked: 200 - 1 - 5 = 194, minus the arrow height truncated to whole pixels.
    const int arrowX = width - 1 - 5 - (int) arrowH; // item less border and indent, less the arrow

    ASSERT_GT (arrow.count, 5);
    EXPECT_NEAR (arrow.bounds.getX(), arrowX - 1, 1);               // 2-pixel stroke around x
    EXPECT_NEAR (arrow.bounds.getRight(), arrowX + 0.6f * arrowH + 1.5f, 1.5f);
    // 1 + (22 - 2) / 2 = 11, the middle of the area inside the border.
    EXPECT_NEAR (arrow.centroidY, 1 + (height - 2) / 2, 1.0f);
    EXPECT_NEAR (arrow.bounds.getHeight(), arrowH + 2.0f, 2.0f);

    const auto withoutArrow = drawMenuItem (lnf, width, height, false, true, false, false, false, "Size");
    EXPECT_EQ (UiTest::measureInk (withoutArrow, rightEnd).count, 0);
}

TEST (TavlenLookAndFeel, ShortcutTextIsRightAlignedInASmallerFont)
{
    Tavlen::LookAndFeel lnf;
    const auto picture = drawMenuItem (lnf, 200, 22, false, true, false, false, false, "", nullptr, "Ctrl+S");
    const auto shortcut = UiTest::measureInk (picture);

    ASSERT_GT (shortcut.count, 0);
    // 200 - 1 - 5 - 3 = 191: border, indent and a further 3-pixel margin from the item's right
    // edge.
    EXPECT_NEAR (shortcut.bounds.getRight(), 200 - 1 - 5 - 3, 2); // right edge of the text area

    const auto sameTextAsItem = UiTest::measureInk (drawMenuItem (lnf, 200, 22, false, true, false, false, false, "Ctrl+S"));
    // Drawn as ordinary item text, the same string must be at least a quarter wider, which shows
    // the shortcut uses a smaller font.
    EXPECT_LT (shortcut.bounds.getWidth(), sameTextAsItem.bounds.getWidth() * 0.8);
}

TEST (TavlenLookAndFeel, PopupMenuBackgroundHasAFaintOutline)
{
    Tavlen::LookAndFeel lnf;
    juce::Image picture (juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g (picture);
        lnf.drawPopupMenuBackground (g, 60, 40);
    }

    // The interior is the popup background colour from the table, fully opaque.
    EXPECT_EQ (picture.getPixelAt (30, 20).getARGB(), 0xff171717u);
    EXPECT_EQ (picture.getPixelAt (1, 1).getARGB(), 0xff171717u);

    // Black at alpha 0.2 over the background, on the outermost pixels only.
    const auto edge = juce::Colour (0xff171717).overlaidWith (juce::Colour (0x33000000));
    // One point on each of the four edges. Together with the untouched (1, 1), this shows the
    // outline is exactly one pixel wide.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (59, 20), juce::Point<int> (30, 39), juce::Point<int> (0, 20) })
        EXPECT_TRUE (sameRgb (picture.getPixelAt (p.x, p.y), edge, 1)) << p.toString();
}

TEST (TavlenLookAndFeel, CornerResizerDrawsSixCellsAtEightyPercent)
{
    struct Row
    {
        const char* what;
        bool over, dragging;
        juce::uint32 argb;
    };
    // Idle uses the grey at alpha 0x4c (76, 0.3 of 255). The mouse gives the opaque grey. Dragging
    // gives orange whether or not the mouse is over, so the drag state wins.
    const Row rows[] = {
        { "idle", false, false, 0x4ca5a4a4 },
        { "under the mouse", true, false, greyArgb },
        { "dragged", false, true, 0xffed562b },
        { "dragged under the mouse", true, true, 0xffed562b },
    };

    // Cells of (20 - 2 x 1.618034) / 3 = 5.588 with gaps of 1.618034, then scaled by 0.8.
    const float cell = (20.0f - 2.0f * Tavlen::goldenRatio) / 3.0f * 0.8f;
    // Worked: the cell is (20 - 3.236) / 3 x 0.8 = 4.47 and the pitch is 4.47 + 1.294 = 5.765.
    // Cell centres therefore fall at pixels 2, 8 and 13 on each axis.
    const float pitch = (20.0f - 2.0f * Tavlen::goldenRatio) / 3.0f * 0.8f + Tavlen::goldenRatio * 0.8f;
    const auto centreOf = [&] (int column, int row)
    { return juce::Point<int> ((int) (column * pitch + cell / 2), (int) (row * pitch + cell / 2)); };

    // Six of the 3 x 3 cells form a staircase: the right column, the bottom row and the middle
    // cell. The three cells toward the top-left stay empty.
    const juce::Point<int> present[] = { centreOf (2, 0), centreOf (2, 1), centreOf (2, 2),
                                         centreOf (0, 2), centreOf (1, 2), centreOf (1, 1) };
    const juce::Point<int> absent[] = { centreOf (0, 0), centreOf (1, 0), centreOf (0, 1) };

    Tavlen::LookAndFeel lnf;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        juce::Image picture (juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g (picture);
            lnf.drawCornerResizer (g, 20, 20, row.over, row.dragging);
        }

        const juce::Colour expected (row.argb);
        for (const auto& p : present)
        {
            const auto pixel = picture.getPixelAt (p.x, p.y);
            EXPECT_NEAR (pixel.getAlpha(), expected.getAlpha(), 1) << p.toString();
            EXPECT_TRUE (sameRgb (pixel, expected, 3)) << p.toString() << " " << pixel.toDisplayString (true);
        }

        for (const auto& p : absent)
            EXPECT_EQ (picture.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();

        // The pattern ends at 80 % of the box: 16 pixels of 20.
        const auto ink = UiTest::measureInk (picture, {}, 0);
        // The last cell ends at 2 x 5.765 + 4.47 = 16.0, so the ink covers exactly 0 to 16 on both
        // axes.
        EXPECT_EQ (ink.bounds, juce::Rectangle<int> (0, 0, 16, 16));
    }
}

TEST (TavlenLookAndFeel, WindowCornerResizerTurnsOrangeWhileDragged)
{
    Tavlen::LookAndFeel lnf;
    UiTest::DesktopHost host ({ 0, 0, 100, 100 });
    juce::Component resized;
    // Resizes a dummy component with no size constraint; only the corner's drawing is checked.
    juce::ResizableCornerComponent corner (&resized, nullptr);
    corner.setLookAndFeel (&lnf);
    corner.setBounds (80, 80, 20, 20);
    host.addAndMakeVisible (corner);

    // (14, 14) lies inside the bottom-right cell, which spans about 11.5 to 16. It is also where
    // the mouse goes, at host (94, 94) minus the corner's (80, 80).
    const auto cellColour = [&] { return UiTest::snapshot (corner).getPixelAt (14, 14); }; // bottom-right cell

    EXPECT_EQ (cellColour().getAlpha(), 0x4c);

    host.moveMouseTo ({ 94.0f, 94.0f });
    EXPECT_EQ (cellColour().getARGB(), greyArgb);

    // Pressing turns the cell orange; releasing at 708 returns it to the hover grey because the
    // mouse is still over it.
    host.moveMouseTo ({ 94.0f, 94.0f }, true);
    EXPECT_EQ (cellColour().getARGB(), 0xffed562bu);

    host.moveMouseTo ({ 94.0f, 94.0f }, false);
    EXPECT_EQ (cellColour().getARGB(), greyArgb);

    UiTest::writeSnapshot (UiTest::snapshot (corner).rescaled (200, 200, juce::Graphics::lowResamplingQuality),
                           "lookandfeel-corner-resizer-hover", juce::Colours::black);
    corner.setLookAndFeel (nullptr);
}

TEST (TavlenLookAndFeel, ComboBoxIsAFlatRectangleWithItsTextAndNoArrow)
{
    Tavlen::LookAndFeel lnf;
    juce::ComboBox box;
    box.setLookAndFeel (&lnf);
    box.addItem ("Old Timer", 1);
    box.addItem ("Lead 10", 2);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setBounds (0, 0, 160, 24);

    // The look-and-feel is attached before the snapshot, so the capture shows its drawing rather
    // than the framework's.
    const auto picture = UiTest::snapshot (box);
    UiTest::writeSnapshot (picture.rescaled (640, 96, juce::Graphics::lowResamplingQuality), "lookandfeel-combo-box");

    // Square corners, no outline.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (159, 0), juce::Point<int> (0, 23), juce::Point<int> (159, 23) })
        EXPECT_EQ (picture.getPixelAt (p.x, p.y).getARGB(), 0xff2a2a2au) << p.toString();

    // Where the framework draws its arrow there is only the background.
    for (int y = 0; y < 24; ++y)
        for (int x = 130; x < 160; ++x)
            ASSERT_EQ (picture.getPixelAt (x, y).getARGB(), 0xff2a2a2au) << x << ", " << y;

    // The text is there, in the combo box's text colour.
    int textPixels = 0;
    // Starts at the background colour, so only pixels brighter than the fill can replace it; the
    // brightest pixel should be the text colour.
    juce::Colour brightest (0xff2a2a2a);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 130; ++x)
            if (const auto c = picture.getPixelAt (x, y); c.getARGB() != 0xff2a2a2au)
            {
                ++textPixels;
                if (c.getBrightness() > brightest.getBrightness())
                    brightest = c;
            }

    // Over 30 changed pixels, so real text was drawn left of the 130-pixel mark and not just a
    // stray pixel.
    EXPECT_GT (textPixels, 30);
    EXPECT_TRUE (sameRgb (brightest, juce::Colour (0xffd2d1d1), 3)) << brightest.toDisplayString (true);
    box.setLookAndFeel (nullptr);
}

TEST (TavlenLookAndFeel, CallOutBoxShadowIsRenderedOnceIntoTheKeptImage)
{
    Tavlen::LookAndFeel lnf;
    juce::Component parent, content;
    parent.setBounds (0, 0, 400, 300);
    content.setSize (100, 60);
    juce::CallOutBox box (content, { 150, 100, 20, 20 }, &parent);
    // The box's own popup background colour is what fills the outline, checked at 777.
    box.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff336699));

    juce::Path outline;
    // The outline is inset 20 pixels on every side with corner radius 6, which leaves a margin for
    // the shadow.
    outline.addRoundedRectangle (20.0f, 20.0f, (float) box.getWidth() - 40.0f, (float) box.getHeight() - 40.0f, 6.0f);
    const auto inside = outline.getBounds().getCentre().toInt();

    juce::Image cached;
    juce::Image first (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
    {
        juce::Graphics g (first);
        lnf.drawCallOutBoxBackground (box, g, outline, cached);
    }

    // The empty image passed in is filled on the first call with an image the size of the whole
    // box.
    ASSERT_TRUE (cached.isValid());
    EXPECT_EQ (cached.getBounds(), box.getLocalBounds());
    EXPECT_EQ (first.getPixelAt (inside.x, inside.y).getARGB(), 0xff336699u); // the box's own colour
    // A pixel 3 pixels below the outline's bottom edge has ink, so the shadow extends outside the
    // shape.
    EXPECT_GT (first.getPixelAt (inside.x, (int) outline.getBounds().getBottom() + 3).getAlpha(), 0); // shadow below

    // Copying a juce::Image shares its pixel data, so this keeps a handle on the first cached
    // image.
    const auto kept = cached;
    juce::Image second (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
    {
        juce::Graphics g (second);
        lnf.drawCallOutBoxBackground (box, g, outline, cached);
    }
    // juce::Image equality means both refer to the same shared image data. The second call
    // therefore reused the cached image instead of rendering a new one.
    EXPECT_TRUE (cached == kept); // the same image, not a new one
}
