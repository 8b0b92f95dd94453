// The preset menu's look-and-feel drawing a combo box: the bar under the caption lights up in
// accent orange by the mode's rule.
#include "common/TavlenCommon.h"
#include "ui/UiTestSupport.h"
#include "ui/presets/PresetMenuLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
int pixelsOfColour (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).withAlpha (1.0f) == colour && image.getPixelAt (x, y).getAlpha() > 200)
                ++count;
    return count;
}
} // namespace

TEST (PresetMenuLookAndFeel, BarIsLitByTheActiveFlagInModeZeroAndBySelectionOtherwise)
{
    struct Case
    {
        int mode;
        bool active;
        int selectedIndex;
        bool lit;
    };

    const Case cases[] = {
        { 0, false, 1, false }, { 0, true, 0, true }, { 1, false, 0, false },
        { 1, true, 0, false },  { 1, false, 1, true }, { 2, false, 2, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("mode " + juce::String (c.mode) + (c.active ? ", active" : "") + ", item "
                      + juce::String (c.selectedIndex));

        Tavlen::Brenvik::Menu::LookAndFeel lookAndFeel;
        lookAndFeel.setMode (c.mode);
        lookAndFeel.setActive (c.active);

        juce::ComboBox box;
        box.setLookAndFeel (&lookAndFeel);
        box.addItemList ({ "Off", "On", "More" }, 1);
        box.setSelectedItemIndex (c.selectedIndex, juce::dontSendNotification);
        box.setSize (60, 30);

        const auto image = UiTest::snapshot (box);
        const auto orange = pixelsOfColour (image, Tavlen::Colours::accentOrange);
        const auto darkGrey = pixelsOfColour (image, Tavlen::Colours::grey.darker (1.0f));

        // The bar lies in rows 20 and 21 of the 30-high box, under the caption.
        EXPECT_EQ (orange > 0, c.lit);
        EXPECT_EQ (darkGrey > 0, ! c.lit);
        EXPECT_GT (UiTest::measureInk (image, { 0, 8, 60, 10 }).count, 0); // the caption

        box.setLookAndFeel (nullptr);
    }
}
