// The message boxes: what each box says and offers, and which answer reaches the caller.
#include "ui/widgets/MessageBoxes.h"

#include "common/TavlenProduct.h"

#include <gtest/gtest.h>

namespace
{
// Collects the box's button texts in the order they were added, index 0 first, so a whole row can
// be compared as one StringArray. Options with no buttons give an empty array.
juce::StringArray buttonsOf (const juce::MessageBoxOptions& options)
{
    juce::StringArray buttons;
    for (int i = 0; i < options.getNumButtons(); ++i)
        buttons.add (options.getButtonText (i));
    return buttons;
}
} // namespace

TEST (MessageBoxes, EachMessageHasItsTitleTextIconAndButtons)
{
    using Icon = juce::MessageBoxIconType;

    // Each row pairs the options a factory returns with the title, message, icon and button texts
    // the box must show. Every factory here gets a null component.
    struct Row
    {
        const char* what;
        juce::MessageBoxOptions options;
        juce::String title, message;
        Icon icon;
        juce::StringArray buttons;
    };

    // Order matters: callers read an answer by its position, so "YES" must come before "NO".
    const juce::StringArray yesNo { "YES", "NO" }, ok { "OK" };

    // Not every factory takes a title. The overwrite question builds its title from the preset's
    // name. The newer-version warning puts the file name in the title and appends the downloads
    // link after a line break, so the link ends the message.
    const Row rows[] = {
        { "yes/no question", Tavlen::makeYesNoOptions ("Title", "Question?", nullptr), "Title", "Question?",
          Icon::QuestionIcon, yesNo },
        { "one-button message", Tavlen::makeMessageOptions ("Title", "Note.", nullptr, Icon::InfoIcon), "Title",
          "Note.", Icon::InfoIcon, ok },
        { "overwrite question", Tavlen::makePresetOverwriteOptions ("Old Timer", nullptr), "Old Timer is already exist.",
          "Are you sure you want to overwrite this preset?", Icon::QuestionIcon, yesNo },
        { "user manual missing", Tavlen::makeUserManualNotFoundOptions (nullptr), "Brenvik Wobbleton",
          "User Manual not found", Icon::WarningIcon, ok },
        { "impulse-response path", Tavlen::makeImpulseResponsePathTooLongOptions (nullptr),
          "Impulse Response file name or location is too long",
          "Please choose another location with shorter name or location.", Icon::WarningIcon, ok },
        { "impulse-response format", Tavlen::makeImpulseResponseFormatUnknownOptions (nullptr),
          "Impulse Response file format not recognised", "Please choose another file.", Icon::WarningIcon, ok },
        { "newer version", Tavlen::makePresetNewerVersionOptions ("Old Timer.twbnp", nullptr), "Old Timer.twbnp",
          "was made using a newer version of Brenvik Wobbleton\n"
          "To use this preset correctly, please install the newest version from: \n"
              + Tavlen::Product::downloadsPageLink,
          Icon::WarningIcon, ok },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (row.options.getTitle(), row.title);
        EXPECT_EQ (row.options.getMessage(), row.message);
        EXPECT_EQ (row.options.getIconType(), row.icon);
        EXPECT_EQ (buttonsOf (row.options), row.buttons);
        // Built with nullptr, so no box may be tied to a component.
        EXPECT_EQ (row.options.getAssociatedComponent(), nullptr);
    }
}

TEST (MessageBoxes, NewerVersionWarningEndsWithTheDownloadsPageOnALineOfItsOwn)
{
    // fromLines splits at line breaks, so exactly three lines means exactly two breaks: one after
    // the product name and one after "from: ".
    const auto lines = juce::StringArray::fromLines (Tavlen::makePresetNewerVersionOptions ("Lead 2.twbnp", nullptr).getMessage());

    ASSERT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines[0].endsWith ("Brenvik Wobbleton"));
    EXPECT_TRUE (lines[1].endsWith ("from: ")); // with its trailing blank
    EXPECT_EQ (lines[2], Tavlen::Product::downloadsPageLink);
    // The link must lie under the website, look like a web address and still be a deeper page than
    // the bare site address.
    EXPECT_TRUE (lines[2].startsWith (Tavlen::Product::website));
    EXPECT_TRUE (juce::URL::isProbablyAWebsiteURL (lines[2]));
    EXPECT_NE (lines[2], Tavlen::Product::website);
}

TEST (MessageBoxes, BoxBelongsToTheAssociatedComponent)
{
    juce::Component owner;

    // Every factory gets the same owner. The loop checks that each one passes it through
    // unchanged.
    const juce::MessageBoxOptions boxes[] = {
        Tavlen::makeYesNoOptions ("t", "m", &owner),
        Tavlen::makeMessageOptions ("t", "m", &owner, juce::MessageBoxIconType::WarningIcon),
        Tavlen::makePresetOverwriteOptions ("Old Timer", &owner),
        Tavlen::makePresetNewerVersionOptions ("Old Timer.twbnp", &owner),
        Tavlen::makeUserManualNotFoundOptions (&owner),
        Tavlen::makeImpulseResponsePathTooLongOptions (&owner),
        Tavlen::makeImpulseResponseFormatUnknownOptions (&owner),
    };

    for (const auto& box : boxes)
        EXPECT_EQ (box.getAssociatedComponent(), &owner) << box.getTitle();
}

TEST (MessageBoxes, CallerReceivesThePositionOfThePressedButton)
{
    // What the framework's box reports for each button, from left to right. Without native boxes
    // (Linux), the framework's own alert window numbers two buttons 1, 0 and three 1, 2, 0.
    struct Row
    {
        int numButtons;
        std::vector<int> reportedResults;
    };

#if JUCE_LINUX || JUCE_BSD
    // Each entry is what the framework returns when the button at that position is pressed. Two
    // buttons on these platforms: the first reports 1 and the second 0.
    const Row rows[] = { { 1, { 0 } }, { 2, { 1, 0 } }, { 3, { 1, 2, 0 } } };
#else
    // Elsewhere the reported result is the position itself.
    const Row rows[] = { { 1, { 0 } }, { 2, { 0, 1 } }, { 3, { 0, 1, 2 } } };
#endif

    // pressedButtonIndex must undo the platform's numbering. For example, with three buttons on
    // Linux a reported 2 must map back to position 1.
    for (const auto& row : rows)
        for (int position = 0; position < row.numButtons; ++position)
            EXPECT_EQ (Tavlen::pressedButtonIndex (row.reportedResults[(size_t) position], row.numButtons), position)
                << row.numButtons << " buttons, button " << position;

    // So a "YES" reaches the overwrite question's caller as 0 and a "NO" as 1, as the buttons
    // were added; only 0 overwrites.
    const auto question = Tavlen::makePresetOverwriteOptions ("Old Timer", nullptr);
    // Takes the two-button row compiled for this platform, so the check holds under either
    // numbering.
    const auto& two = rows[1].reportedResults;
    EXPECT_EQ (question.getButtonText (Tavlen::pressedButtonIndex (two[0], 2)), "YES");
    EXPECT_EQ (question.getButtonText (Tavlen::pressedButtonIndex (two[1], 2)), "NO");
}
