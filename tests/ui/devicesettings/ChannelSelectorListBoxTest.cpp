// The channel lists: pair names, the rows they show, how a click switches channels within the
// limits, their height, and what an empty list says.
#include "ui/devicesettings/ChannelSelectorListBox.h"
#include "ui/devicesettings/DeviceListRowText.h"
#include "ui/devicesettings/DeviceSettingsTestSupport.h"

#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace DeviceTest;
using ChannelList = Tavlen::AudioDeviceSettingsPanel::ChannelSelectorListBox;

namespace
{
// Builds a fake device type holding one output-only device called "Out Device", whose output
// channel names are the given list; the tests open that device by name.
std::unique_ptr<FakeDeviceType> makeTypeWithOutputs (const juce::StringArray& names)
{
    FakeDeviceDescription out;
    out.name = "Out Device";
    out.outputChannels = names;
    return std::make_unique<FakeDeviceType> ("Fake Audio", true, std::vector<FakeDeviceDescription> { out });
}

// Numbers from 1 up to count, so ("Out ", 3) gives "Out 1", "Out 2", "Out 3"; a count of 0 gives
// an empty array.
juce::StringArray numberedNames (const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 1; i <= count; ++i)
        names.add (prefix + juce::String (i));
    return names;
}

// The output limits come from the arguments, while the input limits are fixed at 0 to 2;
// useStereoPairs decides whether each row stands for one channel or for a pair.
Tavlen::AudioDeviceSetupDetails detailsFor (juce::AudioDeviceManager& manager, int minOuts, int maxOuts, bool pairs)
{
    Tavlen::AudioDeviceSetupDetails details;
    details.manager = &manager;
    details.minNumOutputChannels = minOuts;
    details.maxNumOutputChannels = maxOuts;
    details.minNumInputChannels = 0;
    details.maxNumInputChannels = 2;
    details.useStereoPairs = pairs;
    return details;
}

// Paints a single row through the list's model into a fresh transparent image, never as selected.
// Callers use the image for pixel comparison, or only for the look-and-feel calls it triggers.
juce::Image renderRow (ChannelList& list, int row, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    list.getModel()->paintListBoxItem (row, g, width, height, false);
    return image;
}

// Whether the row's text area shows exactly this text.
bool rowReads (ChannelList& list, int row, const juce::String& text, bool enabled)
{
    // The row height is read from the list, so callers must set the height they want before
    // calling; the width is always 300.
    const int width = 300, height = list.getRowHeight();
    const auto drawn = renderRow (list, row, width, height);

    // The expected row is the background plus the shared text drawing, placed one row height plus
    // 5 pixels in from the left, which leaves the tick column free.
    juce::Image expected (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (expected);
        g.fillAll (list.findColour (juce::ListBox::backgroundColourId));
        Tavlen::drawTextLayout (g, list, text, { height + 5, 0, width - height - 5, height }, enabled);
    }

    // Only the part right of the tick column is compared, so the tick box never affects the
    // result; with a row height of 22 the area starts at x 23 and is 277 wide.
    const juce::Rectangle<int> textArea (height + 1, 0, width - height - 1, height);
    return samePixels (drawn.getClippedImage (textArea).createCopy(), expected.getClippedImage (textArea).createCopy());
}

// One recorded drawTickBox call: the box rectangle and the four state flags it was drawn with.
struct TickBoxCall
{
    juce::Rectangle<float> box;
    bool ticked, enabled, mouseOver, down;
};

// Records each tick box instead of drawing it, so a test can read the tick state and box geometry;
// calls grows by exactly one for each box the list draws.
struct TickRecordingLookAndFeel : public juce::LookAndFeel_V4
{
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool enabled,
                      bool mouseOver, bool down) override
    {
        calls.push_back ({ { x, y, w, h }, ticked, enabled, mouseOver, down });
    }

    std::vector<TickBoxCall> calls;
};
} // namespace

TEST (ChannelSelectorListBox, PairNamesDropTheSharedPartUpToItsLastSpace)
{
    struct Case
    {
        const char* name1;
        const char* name2;
        const char* expected;
    };

    // The shared start is compared without case and cut back to its last space. "Analog 1/2 Left"
    // and "Analog 1/2 Right" share "Analog 1/2 ", so only "Right" follows the plus. "Mono" and
    // "Mono" share no space, so both names stay whole.
    const Case cases[] = {
        { "Output 1", "Output 2", "Output 1 + 2" },
        { "Speaker L", "Speaker R", "Speaker L + R" },
        { "input 11", "input 12", "input 11 + 12" },  // not "input 11 + 2"
        { "Left", "Right", "Left + Right" },
        { "OUT 3", "out 4", "OUT 3 + 4" },             // the shared part ignores case
        { " Main L ", "Main R ", "Main L + Main R" },  // nothing shared from the start: both whole, trimmed
        { "Mono", "Mono", "Mono + Mono" },
        { "Analog 1/2 Left", "Analog 1/2 Right", "Analog 1/2 Left + Right" },
    };

    // Both input names are streamed with a failure, so the failing case can be identified.
    for (const auto& c : cases)
        EXPECT_EQ (ChannelList::getNameForChannelPair (c.name1, c.name2), c.expected) << c.name1 << " / " << c.name2;
}

TEST (ChannelSelectorListBox, FlipBitKeepsTheNumberOfActiveChannelsWithinItsLimits)
{
    struct Case
    {
        const char* what;
        juce::BigInteger before;
        int index, minNumber, maxNumber;
        juce::BigInteger after;
    };

    // At the maximum, switching on index 3 with {0,1} drops the lowest, 0, giving {1,3}. Switching
    // on index 0 with {1,3}, which is at or below the lowest, drops the highest, 3, giving {0,1}.
    // With minimum 1, the last channel refuses to go off.
    const Case cases[] = {
        { "the last channel stays at minimum 1", bits ({ 0 }), 0, 1, 8, bits ({ 0 }) },
        { "off above the minimum", bits ({ 0, 1 }), 1, 1, 8, bits ({ 0 }) },
        { "off down to none at minimum 0", bits ({ 0 }), 0, 0, 8, bits ({}) },
        { "on below the maximum", bits ({ 0 }), 2, 0, 8, bits ({ 0, 2 }) },
        { "at the maximum the lowest goes", bits ({ 0, 1 }), 3, 0, 2, bits ({ 1, 3 }) },
        { "at or below the lowest, the highest goes", bits ({ 1, 3 }), 0, 0, 2, bits ({ 0, 1 }) },
    };

    for (const auto& c : cases)
    {
        auto channels = c.before;
        ChannelList::flipBit (channels, c.index, c.minNumber, c.maxNumber);
        // toString (2) prints the bits in binary, so a failure shows which channels ended up on.
        EXPECT_EQ (channels, c.after) << c.what << ": " << channels.toString (2);
    }
}

TEST (ChannelSelectorListBox, RowsShowChannelNamesOrStereoPairs)
{
    struct Case
    {
        const char* what;
        juce::StringArray channels;
        bool pairs;
        juce::StringArray expectedRows;
    };

    const Case cases[] = {
        { "single channels", { "Output 1", "Output 2", "Output 3" }, false, { "Output 1", "Output 2", "Output 3" } },
        { "pairs", { "Output 1", "Output 2", "Output 3", "Output 4" }, true, { "Output 1 + 2", "Output 3 + 4" } },
        { "odd count: the last one alone, trimmed", { "Speaker L", "Speaker R", " Centre " }, true,
          { "Speaker L + R", "Centre" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The device is opened with as many outputs as there are names; open returns an empty
        // string on success, which the assertion relies on.
        FakeDeviceManager manager (typesOf (makeTypeWithOutputs (c.channels)));
        ASSERT_EQ (manager.open ("Out Device", {}, 48000.0, 256, 0, c.channels.size()), juce::String());
        // "(none)" is the text an empty list would show; it plays no part here because every case
        // has channels.
        ChannelList list (detailsFor (manager, 0, 8, c.pairs), ChannelList::audioOutputType, "(none)");
        // The row height must be set before rowReads, which sizes both its images from it.
        list.setRowHeight (22);

        ASSERT_EQ (list.getModel()->getNumRows(), c.expectedRows.size());
        for (int row = 0; row < c.expectedRows.size(); ++row)
            EXPECT_TRUE (rowReads (list, row, c.expectedRows[row], true)) << "row " << row;
    }
}

TEST (ChannelSelectorListBox, TickBoxSitsLeftOfTheTextAndShowsWhetherTheChannelIsOn)
{
    struct Case
    {
        bool pairs;
        juce::BigInteger active;
        std::vector<bool> expectedTicks;
    };

    // In pair mode a row is ticked when either of its channels is on: {1} ticks row 0, and {2,3}
    // ticks row 1 only.
    const Case cases[] = {
        { false, bits ({ 0, 2 }), { true, false, true, false } },
        { true, bits ({ 1 }), { true, false } },     // either channel of a pair counts
        { true, bits ({ 2, 3 }), { false, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.active.toString (2));

        FakeDeviceManager manager (typesOf (makeTypeWithOutputs (numberedNames ("Out ", 4))));
        ASSERT_EQ (manager.open ("Out Device", {}, 48000.0, 256, 0, 4), juce::String());
        // The active outputs are set before the list is built, so the list reads them from the
        // manager when painting.
        setActiveOutputs (manager, c.active);

        TickRecordingLookAndFeel lookAndFeel;
        ChannelList list (detailsFor (manager, 0, 8, c.pairs), ChannelList::audioOutputType, "(none)");
        // The recording look-and-feel is detached again at the end of each case, before either
        // object goes out of scope.
        list.setLookAndFeel (&lookAndFeel);
        // Rows are painted 24 high while the list's row height stays 20, so the box size follows
        // the painted height and its x position follows the row height.
        list.setRowHeight (20);

        for (int row = 0; row < (int) c.expectedTicks.size(); ++row)
        {
            renderRow (list, row, 300, 24);  // painted taller than the list's rows
            // Each painted row that exists must add exactly one tick-box call.
            ASSERT_EQ (lookAndFeel.calls.size(), (size_t) row + 1);
            const auto& call = lookAndFeel.calls.back();

            EXPECT_EQ (call.ticked, c.expectedTicks[(size_t) row]) << "row " << row;
            // Side 0.75 of the painted height, right edge on the tick column (one row height).
            EXPECT_EQ (call.box, juce::Rectangle<float> (20.0f - 18.0f, 3.0f, 18.0f, 18.0f));
            EXPECT_TRUE (call.enabled && call.mouseOver && ! call.down);

            // The name is dimmed when the channel is off.
            const auto expectedText = c.pairs ? ChannelList::getNameForChannelPair ("Out " + juce::String (2 * row + 1),
                                                                                     "Out " + juce::String (2 * row + 2))
                                              : "Out " + juce::String (row + 1);
            // rowReads sizes its images from the row height, so the height is raised to the
            // painted 24 for the text check. The recorded call is popped so the next row's count
            // check stays row + 1, and the height is then restored to 20.
            list.setRowHeight (24);
            EXPECT_TRUE (rowReads (list, row, expectedText, c.expectedTicks[(size_t) row])) << "row " << row;
            lookAndFeel.calls.pop_back();
            list.setRowHeight (20);
        }

        // Rows that do not exist draw nothing.
        renderRow (list, (int) c.expectedTicks.size(), 300, 24);
        renderRow (list, -1, 300, 24);
        EXPECT_EQ (lookAndFeel.calls.size(), c.expectedTicks.size());

        list.setLookAndFeel (nullptr);
    }
}

TEST (ChannelSelectorListBox, EachListTicksTheChannelsOfItsOwnDirection)
{
    // Input channel 2 alone and output channels 0 and 1 are on: a list that looked at the other
    // direction's channels would tick the wrong rows.
    struct Case
    {
        const char* what;
        ChannelList::BoxType type;
        bool pairs;
        std::vector<bool> expectedTicks;
    };

    // The three inputs make two pair rows, a full pair and then channel 2 alone, so only the
    // second row ticks. Eight outputs make four pair rows, and only the first holds channels 0 and
    // 1.
    const Case cases[] = {
        { "inputs", ChannelList::audioInputType, false, { false, false, true } },
        { "input pairs", ChannelList::audioInputType, true, { false, true } },
        { "outputs", ChannelList::audioOutputType, false, { true, true, false, false, false, false, false, false } },
        { "output pairs", ChannelList::audioOutputType, true, { true, false, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        FakeDeviceManager manager (typesOf (makeStandardType()));
        ASSERT_EQ (manager.open ("Studio Out", "Line In", 48000.0, 256, 3, 8), juce::String());
        auto setup = manager.getAudioDeviceSetup();
        // Default channels are switched off so the explicit bits below are kept as given.
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = false;
        setup.inputChannels = bits ({ 2 });
        setup.outputChannels = bits ({ 0, 1 });
        ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());

        TickRecordingLookAndFeel lookAndFeel;
        ChannelList list (detailsFor (manager, 0, 8, c.pairs), c.type, "(none)");
        list.setLookAndFeel (&lookAndFeel);
        list.setRowHeight (20);
        // The row count is checked first, so the per-row loop covers every row and nothing beyond.
        ASSERT_EQ (list.getModel()->getNumRows(), (int) c.expectedTicks.size());

        for (int row = 0; row < (int) c.expectedTicks.size(); ++row)
        {
            renderRow (list, row, 300, 20);
            ASSERT_EQ (lookAndFeel.calls.size(), (size_t) row + 1);
            EXPECT_EQ (lookAndFeel.calls.back().ticked, c.expectedTicks[(size_t) row]) << "row " << row;
        }

        list.setLookAndFeel (nullptr);
    }
}

TEST (ChannelSelectorListBox, ChoosingAnotherDeviceShowsThatDevicesChannels)
{
    struct Case
    {
        const char* caption;
        int itemId;                 // of the device chosen in the box with that caption
        const char* listCaption;
        juce::StringArray before, after;
    };

    const Case cases[] = {
        { "Input", 2, "Input Channels", { "Mic L", "Mic R" }, { "Line 1", "Line 2", "Line 3" } },
        { "Output", 2, "Output Channels", { "Output 1", "Output 2" }, numberedNames ("Out ", 8) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);

        SelectorRig rig (typesOf (makeStandardType()));
        ASSERT_EQ (rig.manager.open ("Desk Out", "Desk Mic"), juce::String());
        SelectorRig::Options options;
        options.maxInputs = options.maxOutputs = 8;
        auto& selector = rig.build (options);
        // The selector's timer is stopped, so only the steps below drive what the panel shows.
        selector.stopTimer();

        // Looks up the channel list by its caption on each call, then checks the row count, each
        // row's text, and whether the text is dimmed. The enabled state is taken from the
        // manager's active bits for the list's own direction, indexed by row.
        const auto listShows = [&] (const juce::StringArray& names)
        {
            auto* list = dynamic_cast<ChannelList*> (controlLabelled (*rig.panel(), c.listCaption));
            if (list == nullptr || list->getModel()->getNumRows() != names.size())
                return false;

            const auto setup = rig.manager.getAudioDeviceSetup();
            const auto& active = juce::String (c.caption) == "Input" ? setup.inputChannels : setup.outputChannels;
            for (int row = 0; row < names.size(); ++row)
                if (! rowReads (*list, row, names[row], active[row]))
                    return false;
            return true;
        };

        ASSERT_TRUE (listShows (c.before));

        // As the user chooses it; the manager's change message then reaches the panel.
        comboLabelled (*rig.panel(), c.caption)->setSelectedId (c.itemId, juce::sendNotificationSync);
        // Delivers the manager's pending change message, which is what updates the panel.
        rig.deliverChanges();

        EXPECT_TRUE (listShows (c.after));
    }
}

TEST (ChannelSelectorListBox, FlippingARowAppliesTheLimitsToTheManager)
{
    struct Case
    {
        const char* what;
        int numChannels;
        bool pairs;
        int minOuts, maxOuts;
        juce::BigInteger before;
        int row;
        juce::BigInteger after;
    };

    // For pairs the limits are halved with integer division, so a minimum of 1 becomes 0 and the
    // last pair may go off, while a maximum of 2 allows one pair. In the "written back whole"
    // case, {1,2} has pairs 0 and 1 each partly on; switching pair 0 off leaves pair 1 entire,
    // {2,3}.
    const Case cases[] = {
        { "minimum 1 keeps the last channel", 4, false, 1, 4, bits ({ 0 }), 0, bits ({ 0 }) },
        { "at the maximum the lowest goes", 4, false, 0, 2, bits ({ 0, 1 }), 3, bits ({ 1, 3 }) },
        { "at the maximum, below the lowest, the highest goes", 4, false, 0, 2, bits ({ 1, 3 }), 0, bits ({ 0, 1 }) },
        { "a pair switches on both channels", 4, true, 0, 4, bits ({ 0, 1 }), 1, bits ({ 0, 1, 2, 3 }) },
        { "pair minimum is half of 1: the last pair goes off", 4, true, 1, 4, bits ({ 0, 1 }), 0, bits ({}) },
        { "pair maximum is half of 2", 4, true, 0, 2, bits ({ 0, 1 }), 1, bits ({ 2, 3 }) },
        { "pairs are written back whole", 4, true, 0, 4, bits ({ 1, 2 }), 0, bits ({ 2, 3 }) },
        { "row outside the list changes nothing", 4, false, 0, 4, bits ({ 0 }), 4, bits ({ 0 }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        FakeDeviceManager manager (typesOf (makeTypeWithOutputs (numberedNames ("Out ", c.numChannels))));
        // Opened with two outputs, then overwritten with the case's starting bits; the assertion
        // confirms the manager really holds them before the flip.
        ASSERT_EQ (manager.open ("Out Device", {}, 48000.0, 256, 0, 2), juce::String());
        setActiveOutputs (manager, c.before);
        ASSERT_EQ (manager.getAudioDeviceSetup().outputChannels, c.before);

        ChannelList list (detailsFor (manager, c.minOuts, c.maxOuts, c.pairs), ChannelList::audioOutputType, "(none)");
        // flipEnablement takes a row index, so in pair mode row 1 stands for channels 2 and 3.
        list.flipEnablement (c.row);

        const auto setup = manager.getAudioDeviceSetup();
        EXPECT_EQ (setup.outputChannels, c.after) << setup.outputChannels.toString (2);
        // Default output channels must be off only when the flip actually changed the active set.
        if (c.before != c.after)
        {
            EXPECT_FALSE (setup.useDefaultOutputChannels);
        }
    }
}

TEST (ChannelSelectorListBox, OddPairSwitchesTheChannelAfterTheLastToo)
{
    FakeDeviceManager manager (typesOf (makeTypeWithOutputs ({ "Left", "Right", "Centre" })));
    ASSERT_EQ (manager.open ("Out Device", {}, 48000.0, 256, 0, 2), juce::String());
    ChannelList list (detailsFor (manager, 0, 8, true), ChannelList::audioOutputType, "(none)");

    // Row 1 is "Centre" alone; the device was opened with channels 0 and 1 on, and the row
    // switches both 2 and 3 on.
    list.flipEnablement (1);

    // Channel 3 is asked for although the device has only three; the device keeps what it has.
    EXPECT_EQ (manager.fakeType (0).log.lastRequestedOutputs, bits ({ 0, 1, 2, 3 }));
    EXPECT_EQ (manager.getAudioDeviceSetup().outputChannels, bits ({ 0, 1, 2 }));
}

TEST (ChannelSelectorListBox, ClickingTheTickSwitchesClickingTheNameSelects)
{
    SelectorRig rig (typesOf (makeTypeWithOutputs (numberedNames ("Out ", 8))));
    ASSERT_EQ (rig.manager.open ("Out Device", {}, 48000.0, 256, 0, 2), juce::String());
    SelectorRig::Options options;
    options.maxOutputs = 8;
    auto& selector = rig.build (options);

    UiTest::DesktopHost host ({ 0, 0, selector.getWidth(), selector.getHeight() });
    host.addAndMakeVisible (selector);
    auto& list = *dynamic_cast<ChannelList*> (controlLabelled (selector, "Output Channels"));

    // The centre of the given row, with x replaced, so each click can aim at the tick column or at
    // the name.
    const auto pointInRow = [&] (int row, int x) { return list.getRowPosition (row, true).getCentre().withX (x); };
    MouseOnHost mouse (host);
    // Passing 5000 ms since the last click keeps each click single; the 100 ms passed later makes
    // a double click.
    const auto clickAt = [&] (juce::Point<int> p, int millisecondsSinceLastClick = 5000)
    { mouse.clickAt (list, p, millisecondsSinceLastClick); };
    const auto active = [&] { return rig.manager.getAudioDeviceSetup().outputChannels; };

    // Half a row height from the left lands inside the tick column. The device started with
    // outputs 0 and 1 on, so channel 2 is added, and the row is selected as well.
    clickAt (pointInRow (2, list.getRowHeight() / 2));  // on the tick box
    EXPECT_EQ (active(), bits ({ 0, 1, 2 }));
    EXPECT_TRUE (list.isRowSelected (2));

    // One row height plus 20 lies right of the tick column, so the click only moves the selection.
    clickAt (pointInRow (3, list.getRowHeight() + 20));  // on the name
    EXPECT_EQ (active(), bits ({ 0, 1, 2 }));
    EXPECT_TRUE (list.isRowSelected (3));
    EXPECT_FALSE (list.isRowSelected (2));

    // A double click on the name switches the row just like a click on its tick.
    clickAt (pointInRow (3, list.getRowHeight() + 20), 100);  // a double click on the name
    EXPECT_EQ (active(), bits ({ 0, 1, 2, 3 }));

    // Return switches the selected row, row 3, off again.
    list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));  // the return key on the selected row
    EXPECT_EQ (active(), bits ({ 0, 1, 2 }));

    // The mouse is moved away and the selector removed from the host before the test's objects are
    // destroyed.
    host.moveMouseAway();
    host.removeChildComponent (&selector);
}

TEST (ChannelSelectorListBox, BestHeightIsTwoRowsAtLeastAndMaxHeightAtMost)
{
    struct Case
    {
        int channels, maxHeight, expectedRows;
    };

    // The expected height is rows × 22 + 2, with the row count clamped between 2 and maxHeight /
    // 22. For example, 100 / 22 is 4 rows, 10 / 22 is 0 and rises to 2, and 400 / 22 is 18, so all
    // 8 items fit.
    const Case cases[] = {
        { 0, 100, 2 },   // no device channels at all
        { 1, 100, 2 },   // one item is still two rows high
        { 3, 100, 3 },
        { 4, 100, 4 },
        { 8, 100, 4 },   // 100 / 22 rows at most
        { 8, 10, 2 },    // but never fewer than two
        { 8, 400, 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels, max " + juce::String (c.maxHeight));

        // The fake device is always given at least one name. With zero channels it is simply never
        // opened, so the list has no rows.
        FakeDeviceManager manager (typesOf (makeTypeWithOutputs (numberedNames ("Out ", juce::jmax (1, c.channels)))));
        if (c.channels > 0)
        {
            ASSERT_EQ (manager.open ("Out Device", {}, 48000.0, 256, 0, 1), juce::String());
        }

        ChannelList list (detailsFor (manager, 0, 8, false), ChannelList::audioOutputType, "(none)");
        list.setRowHeight (22);
        EXPECT_EQ (list.getBestHeight (c.maxHeight), c.expectedRows * 22 + 2);
    }
}

TEST (ChannelSelectorListBox, WithoutChannelsTheListSaysSoInGreyInItsUpperHalf)
{
    FakeDeviceManager manager (typesOf (makeTypeWithOutputs ({ "Left", "Right" })));  // nothing open
    ChannelList list (detailsFor (manager, 0, 2, false), ChannelList::audioOutputType, "(no audio output channels found)");
    // A height of 46 is two 22-pixel rows plus 2, so "upper half" means the top 23 pixels.
    list.setBounds (0, 0, 360, 46);
    list.setRowHeight (22);

    EXPECT_EQ (list.getModel()->getNumRows(), 0);

    // The list is captured without its background, so only the message's ink is left to measure
    // and compare.
    const auto drawn = snapshotWithoutBackground (list);
    EXPECT_TRUE (samePixels (drawn, expectedEmptyListMessage (list, "(no audio output channels found)")));

    // The ink must lie in the top 23 pixels and be centred near x 180, half of the width of 360.
    // Its strongest pixel must be a grey with equal red, green and blue, close to 0x80.
    const auto ink = UiTest::measureInk (drawn);
    ASSERT_GT (ink.count, 0);
    EXPECT_LE (ink.bounds.getBottom(), 23);
    EXPECT_NEAR (ink.centroidX, 180.0f, 18.0f);
    EXPECT_NEAR (ink.strongest.getRed(), 0x80, 2);
    EXPECT_TRUE (ink.strongest.getRed() == ink.strongest.getGreen() && ink.strongest.getGreen() == ink.strongest.getBlue());
}
