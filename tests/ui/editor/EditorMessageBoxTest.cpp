// The message boxes the window shows where the system has none (Linux): the framework's alert
// window as the look makes it, shown through the same path the preset menu uses. Its buttons are
// framed, Return and Escape give the safe answer, and it opens centred on the plug-in window and
// on the screen, at every window size.
#include "ui/editor/EditorTestSupport.h"
#include "ui/lookandfeel/MessageBoxWindow.h"
#include "ui/widgets/MessageBoxes.h"

#include <optional>

namespace EditorTest
{
namespace
{
class EditorMessageBox : public EditorFixture
{
protected:
    // The overwrite question as the preset menu asks it, through the framework; the box shown.
    Tavlen::MessageBoxWindow* askOverwrite (Editor& editor)
    {
        answer.reset();
        Tavlen::showMessageBox (Tavlen::makePresetOverwriteOptions ("Lead", editor.topBar_->presetMenu_.get()),
                                [this] (int buttonIndex) { answer = buttonIndex; });
        return dynamic_cast<Tavlen::MessageBoxWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    // The box deletes itself once answered; one still open is dismissed.
    static void closeBox (juce::Component::SafePointer<juce::Component> box)
    {
        if (box != nullptr && box->isCurrentlyModal())
            box->exitModalState (-1);
        PresetTest::deliverPendingMessages();
    }

    UiTest::ScopedVirtualDisplay display; // 1920 x 1200 where the system reports none
    std::optional<int> answer;            // the position of the pressed button: 0 "YES", 1 "NO"
};

juce::Rectangle<int> screenArea() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea; }
} // namespace

TEST_F (EditorMessageBox, ReturnAndEscapeKeepTheFileOnlyYesOverwrites)
{
    OpenWindow window (processor);

    const struct
    {
        juce::KeyPress key;
        int expectedAnswer;
    } cases[] = {
        { juce::KeyPress (juce::KeyPress::returnKey), 1 },
        { juce::KeyPress (juce::KeyPress::escapeKey), 1 },
        { juce::KeyPress ('n'), 1 },
        { juce::KeyPress ('y'), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        auto* box = askOverwrite (window.editor());
        ASSERT_NE (box, nullptr);
        const juce::Component::SafePointer<juce::Component> watched (box);

        // The button the keyboard focus goes to first answers "NO" to Return as well.
        auto* firstFocus = box->createKeyboardFocusTraverser()->getDefaultComponent (box);
        EXPECT_EQ (firstFocus, box->findButton ("NO"));

        EXPECT_TRUE (static_cast<juce::Component*> (box)->keyPressed (c.key));
        PresetTest::deliverPendingMessages();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (*answer, c.expectedAnswer);
        EXPECT_EQ (watched, nullptr) << "the answered box is gone";
        closeBox (watched);
    }

    // A click on "YES" is the other way to overwrite.
    auto* box = askOverwrite (window.editor());
    ASSERT_NE (box, nullptr);
    const juce::Component::SafePointer<juce::Component> watched (box);
    box->findButton ("YES")->triggerClick();
    PresetTest::deliverPendingMessages();
    ASSERT_TRUE (answer.has_value());
    EXPECT_EQ (*answer, 0);
    closeBox (watched);
}

TEST_F (EditorMessageBox, ButtonsAreFramedAndTheDefaultAnswerIsOutlined)
{
    OpenWindow window (processor);
    auto* box = askOverwrite (window.editor());
    ASSERT_NE (box, nullptr);

    const auto picture = UiTest::snapshot (*box);
    UiTest::writeSnapshot (picture, "message-box-overwrite");
    const auto background = box->findColour (juce::AlertWindow::backgroundColourId);

    for (const auto* text : { "YES", "NO" })
    {
        SCOPED_TRACE (text);
        auto* button = box->findButton (text);
        ASSERT_NE (button, nullptr);
        const auto area = button->getBounds();

        // Beside the caption, inside the frame: the button's face, not the box behind it.
        const auto face = picture.getPixelAt (area.getX() + 6, area.getCentreY());
        EXPECT_NE (face.getARGB(), background.getARGB());
        EXPECT_GT (std::abs (face.getPerceivedBrightness() - background.getPerceivedBrightness()), 0.03f);

        int accentPixels = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = picture.getPixelAt (x, y);
                accentPixels += (p.getRed() > p.getGreen() + 60 && p.getRed() > p.getBlue() + 80) ? 1 : 0;
            }

        if (juce::String (text) == "NO")
            EXPECT_GT (accentPixels, area.getWidth());
        else
            EXPECT_EQ (accentPixels, 0);
    }

    closeBox (box);
}

// Centred on the editor (not on the menu button that asks), and inside the screen even when the
// plug-in window lies partly off it.
TEST_F (EditorMessageBox, OpensCentredOnTheWindowAndOnTheScreen)
{
    const struct
    {
        int width;
        juce::Point<int> windowPosition;
    } cases[] = {
        { 375, { 200, 100 } }, { 530, { 200, 100 } }, { 750, { 200, 100 } }, { 1060, { 200, 0 } },
        { 530, { 1700, 900 } },  // the window's centre off the right and bottom edges
        { 750, { -600, -500 } }, // the window's centre off the left and top edges
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " wide at " + c.windowPosition.toString());
        OpenWindow window (processor);
        auto& editor = window.editor();
        editor.setSize (c.width, juce::roundToInt (c.width * 650.0 / 530.0));
        window.desktop().setTopLeftPosition (c.windowPosition);

        auto* box = askOverwrite (editor);
        ASSERT_NE (box, nullptr);
        const auto boxOnScreen = box->getScreenBounds();
        const auto editorOnScreen = editor.getScreenBounds();

        EXPECT_TRUE (screenArea().contains (boxOnScreen)) << boxOnScreen.toString();
        if (screenArea().contains (editorOnScreen.getCentre()) && screenArea().reduced (300).contains (editorOnScreen.getCentre()))
        {
            EXPECT_NEAR (boxOnScreen.getCentreX(), editorOnScreen.getCentreX(), 2);
            EXPECT_NEAR (boxOnScreen.getCentreY(), editorOnScreen.getCentreY(), 2);
        }

        closeBox (box);
    }
}
} // namespace EditorTest
