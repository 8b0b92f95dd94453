// The About dialog opened over a stand-in editor with the real processor: its size and layout at
// the smallest, default and largest editor sizes, the ways it closes, the logo's web page, its
// animations and what it draws. The dialog window lives in memory: a native window cannot be made
// without a display.
#include "ui/about/LaunchAboutDialog.h"

#include "common/TavlenCommon.h"
#include "common/TavlenProduct.h"
#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "ui/UiTestSupport.h"
#include "ui/about/InMemoryAboutWindow.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using Processor = BrenvikWobbletonAudioProcessor;
using About = Tavlen::Brenvik::About::ContentBase;

// Stands in for the plug-in editor: what the dialog uses of it (the processor's scale, a component
// to centre on), and its resize behaviour: the scale follows the width and any modal component
// leaves its modal state.
class EditorStandIn : public juce::Component
{
public:
    explicit EditorStandIn (Processor& processor) : audioProcessor (processor) {}

    void resized() override
    {
        audioProcessor.guiScale_ = static_cast<float> (getWidth()) / 530.0f;

        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
    }

    Processor& audioProcessor;
};

// A window on the (in-memory) desktop holding an editor of the given width, 530 : 650.
struct EditorOnDesktop
{
    explicit EditorOnDesktop (int width)
        : desktop ({ 200, 150, width, width * 650 / 530 }), editor (processor)
    {
        desktop.addAndMakeVisible (editor);
        editor.setBounds (desktop.getLocalBounds());
    }

    UiTest::ScopedVirtualDisplay display;
    Processor processor;
    UiTest::DesktopHost desktop;
    EditorStandIn editor;
};

// An open dialog, seen through a safe pointer: the window deletes itself when dismissed.
struct OpenDialog
{
    explicit OpenDialog (EditorStandIn& editor, bool showFftCredit = false)
    {
        Tavlen::Brenvik::About::launchAboutDialog<UiTest::InMemoryAboutWindow> (&editor, showFftCredit);
        window = dynamic_cast<Tavlen::Brenvik::About::DialogWindow*> (juce::Component::getCurrentlyModalComponent());

        if (window != nullptr)
        {
            content = dynamic_cast<About*> (window->getContentComponent());
            content->webPageLauncher_ = [this] (const juce::URL& url) { opened.add (url.toString (true)); };
        }
    }

    ~OpenDialog()
    {
        if (window != nullptr)
            delete window.getComponent();
    }

    // A left click at a point of the content, sent to the window as the system would send it.
    void clickContentAt (juce::Point<int> point)
    {
        const auto inWindow = (point + content->getPosition()).toFloat();
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
        window->setTopLeftPosition ((mouse - inWindow).roundToInt());

        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        auto* peer = window->getPeer();
        juce::ModifierKeys::currentModifiers = down;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, down,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());

        if (window == nullptr)
            return;

        juce::ModifierKeys::currentModifiers = {};
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    juce::Component::SafePointer<Tavlen::Brenvik::About::DialogWindow> window;
    About* content = nullptr;
    juce::StringArray opened;
};

// Delivers every message posted so far (the dialog is deleted asynchronously once dismissed).
void deliverPendingMessages()
{
    auto done = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([done] { *done = true; });

    for (int attempt = 0; attempt < 500 && ! *done; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

// The editor widths of the three extreme and default sizes.
constexpr int smallestWidth = 375, defaultWidth = 530, largestWidth = 1060;

bool sameRgb (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::String describe (juce::Colour c) { return c.toDisplayString (true); }

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// True when `later` is `earlier` moved up by `rows` pixels (the rows that came into view excepted).
bool movedUpBy (const juce::Image& earlier, const juce::Image& later, int rows)
{
    for (int y = 0; y + rows < earlier.getHeight(); ++y)
        for (int x = 0; x < earlier.getWidth(); ++x)
            if (later.getPixelAt (x, y) != earlier.getPixelAt (x, y + rows))
                return false;

    return true;
}
} // namespace

//==============================================================================
TEST (AboutDialog, OpensAsABorderlessModalWindowCentredOverTheEditorAtItsScale)
{
    using R = juce::Rectangle<int>;

    struct Case
    {
        int editorWidth;
        juce::Point<int> size;
        int logoSide;
        std::optional<About::Layout> layout;
    };

    const Case cases[] {
        { smallestWidth, { 325, 247 }, 93, std::nullopt },
        { defaultWidth, { 460, 350 }, 131,
          About::Layout { R (49, 34, 131, 131), R (206, 24, 230, 24), R (206, 64, 230, 41), R (24, 175, 412, 16),
                          R (24, 201, 412, 38), R (24, 249, 412, 48), R (24, 302, 412, 24) } },
        { largestWidth, { 920, 700 }, 262,
          About::Layout { R (99, 68, 262, 262), R (413, 48, 459, 48), R (413, 128, 459, 82), R (48, 350, 824, 32),
                          R (48, 402, 824, 76), R (48, 498, 824, 96), R (48, 604, 824, 48) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("editor width " + juce::String (c.editorWidth));

        EditorOnDesktop host (c.editorWidth);
        OpenDialog dialog (host.editor);
        ASSERT_NE (dialog.window, nullptr);
        auto& window = *dialog.window;
        auto& content = *dialog.content;

        EXPECT_TRUE (window.isCurrentlyModal());
        EXPECT_TRUE (window.isOnDesktop());
        EXPECT_TRUE (window.isAlwaysOnTop());
        EXPECT_FALSE (window.isUsingNativeTitleBar());
        EXPECT_EQ (window.getTitleBarHeight(), 0);
        EXPECT_FALSE (window.isResizable());
        EXPECT_EQ (window.getName(), "");
        EXPECT_EQ (window.getBackgroundColour(), juce::Colours::black);

        EXPECT_EQ (content.getWidth(), c.size.x);
        EXPECT_EQ (content.getHeight(), c.size.y);
        // The window fits its content (a one-pixel edge all round) and is centred over the editor.
        EXPECT_EQ (window.getLocalBounds().reduced (1), content.getBounds());
        const auto editorCentre = host.editor.getScreenBounds().getCentre();
        EXPECT_LE (window.getScreenBounds().getCentre().getDistanceFrom (editorCentre), 1) << window.getScreenBounds().toString();

        EXPECT_EQ (content.logoStrip_->getWidth(), c.logoSide);
        EXPECT_EQ (content.logoStrip_->getHeight(), c.logoSide);
        EXPECT_EQ (content.logoStrip_->getBounds(), content.layout_.logo);
        EXPECT_EQ (content.credits_->getBounds(), content.layout_.credits);

        if (c.layout)
        {
            const auto& expected = *c.layout;
            EXPECT_EQ (content.layout_.logo, expected.logo);
            EXPECT_EQ (content.layout_.title, expected.title);
            EXPECT_EQ (content.layout_.version, expected.version);
            EXPECT_EQ (content.layout_.developedBy, expected.developedBy);
            EXPECT_EQ (content.layout_.credits, expected.credits);
            EXPECT_EQ (content.layout_.trademarks, expected.trademarks);
            EXPECT_EQ (content.layout_.notice, expected.notice);
        }
    }
}

TEST (AboutDialog, ClosesOnAClickOnItsContentEscapeFocusLossAndAnEditorResize)
{
    struct Case
    {
        const char* what;
        std::function<void (OpenDialog&, EditorOnDesktop&)> act;
    };

    const Case cases[] {
        { "click on the frame", [] (OpenDialog& d, EditorOnDesktop&) { d.clickContentAt ({ 12, 12 }); } },
        { "click on the title", [] (OpenDialog& d, EditorOnDesktop&) { d.clickContentAt (d.content->layout_.title.getCentre()); } },
        { "click on the notices", [] (OpenDialog& d, EditorOnDesktop&) { d.clickContentAt (d.content->layout_.notice.getCentre()); } },
        { "escape key", [] (OpenDialog& d, EditorOnDesktop&) { d.window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "keyboard focus lost", [] (OpenDialog& d, EditorOnDesktop&) { d.window->focusLost (juce::Component::focusChangedByMouseClick); } },
        { "editor resized", [] (OpenDialog&, EditorOnDesktop& h) { h.editor.setSize (750, 919); } },
        { "close button action", [] (OpenDialog& d, EditorOnDesktop&) { d.window->closeButtonPressed(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        EditorOnDesktop host (defaultWidth);
        OpenDialog dialog (host.editor);
        ASSERT_NE (dialog.window, nullptr);

        c.act (dialog, host);
        deliverPendingMessages();

        EXPECT_EQ (dialog.window, nullptr);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_TRUE (dialog.opened.isEmpty());
    }
}

TEST (AboutDialog, ALogoClickOpensTheMakersWebPageAndACreditsClickDoesNothing)
{
    struct Case
    {
        const char* what;
        juce::Rectangle<int> About::Layout::*area;
        int expectedOpened;
    };

    const Case cases[] {
        { "logo", &About::Layout::logo, 1 },
        { "credits", &About::Layout::credits, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        EditorOnDesktop host (defaultWidth);
        OpenDialog dialog (host.editor);
        ASSERT_NE (dialog.window, nullptr);

        const auto where = (dialog.content->layout_.*c.area).getCentre();
        dialog.clickContentAt (where);
        deliverPendingMessages();

        // The click itself does not close the dialog; the focus moving to a browser would.
        ASSERT_NE (dialog.window, nullptr);
        EXPECT_TRUE (dialog.window->isCurrentlyModal());
        ASSERT_EQ (dialog.opened.size(), c.expectedOpened);

        for (const auto& address : dialog.opened)
            EXPECT_EQ (address, Tavlen::Product::website);

        dialog.clickContentAt (where);
        EXPECT_EQ (dialog.opened.size(), 2 * c.expectedOpened) << "once per click";
    }
}

TEST (AboutDialog, TheLogoAnimatesAndTheCreditsScrollOnTheirTimers)
{
    EditorOnDesktop host (defaultWidth);
    OpenDialog dialog (host.editor);
    ASSERT_NE (dialog.window, nullptr);
    auto& logo = *dialog.content->logoStrip_;
    auto& credits = *dialog.content->credits_;

    EXPECT_TRUE (logo.isTimerRunning());
    EXPECT_TRUE (credits.isTimerRunning());

    // The logo steps through the film strip's frames (the emblem draws itself in from frame 1 on):
    // each tick shows another picture, and halfway through the emblem covers much of the square.
    auto previous = UiTest::snapshot (logo);

    for (int tick = 1; tick <= 18; ++tick)
    {
        logo.timerCallback();
        const auto current = UiTest::snapshot (logo);
        EXPECT_FALSE (samePixels (previous, current)) << "tick " << tick;
        previous = current;
    }

    EXPECT_GT (UiTest::measureInk (previous).count, logo.getWidth() * logo.getHeight() / 10);

    // The developer names: the developer list in Open Sans Regular at the editor's scale, the first
    // name at the top of the area, moving up one pixel per tick.
    Tavlen::Animation::ScrollingString reference (Tavlen::Credits::developerNames);
    reference.stopTimer();
    reference.setFont (juce::Font (Tavlen::Fonts::openSansRegular));
    reference.setBounds (credits.getBounds());
    reference.setScale (host.processor.guiScale_);

    const auto before = UiTest::snapshot (credits);
    EXPECT_GT (UiTest::measureInk (before).count, 100);
    EXPECT_LE (UiTest::measureInk (before).bounds.getY(), 4);
    EXPECT_TRUE (samePixels (before, UiTest::snapshot (reference)));

    for (int tick = 0; tick < 7; ++tick)
        credits.timerCallback();

    EXPECT_TRUE (movedUpBy (before, UiTest::snapshot (credits), 7));
}

TEST (AboutDialog, DrawsFrameTitleVersionCreditsAndNoticesInTheirAreas)
{
    struct Case
    {
        int editorWidth;
        bool showFftCredit;
    };

    const juce::Colour orange (0xffed562b), grey (0xffa5a4a4), trademarkGrey (0xffb4b3b3), noticeGrey (0xff757575);

    for (const auto c : { Case { smallestWidth, false }, Case { defaultWidth, false }, Case { largestWidth, false },
                          Case { defaultWidth, true } })
    {
        const auto name = "AboutDialog_" + juce::String (c.editorWidth) + (c.showFftCredit ? "_fft" : "");
        SCOPED_TRACE (name);

        EditorOnDesktop host (c.editorWidth);
        OpenDialog dialog (host.editor, c.showFftCredit);
        ASSERT_NE (dialog.window, nullptr);
        auto& content = *dialog.content;
        const auto& layout = content.layout_;
        const auto scale = host.processor.guiScale_;

        // The whole window, to look at (with the emblem complete), and the content alone for the
        // measurements.
        for (int tick = 0; tick < 35; ++tick)
            content.logoStrip_->timerCallback();

        UiTest::writeSnapshot (dialog.window->createComponentSnapshot (dialog.window->getLocalBounds(), true, 1.0f), name);
        const auto picture = UiTest::snapshot (content);

        // The orange frame, inset by 10 x scale and 4 x scale thick, on all four sides.
        const auto inset = static_cast<int> (10.0f * scale) + static_cast<int> (2.0f * scale);
        for (const auto& point : { juce::Point<int> (inset, content.getHeight() / 2),
                                   juce::Point<int> (content.getWidth() - 1 - inset, content.getHeight() / 2),
                                   juce::Point<int> (content.getWidth() / 2, inset),
                                   juce::Point<int> (content.getWidth() / 2, content.getHeight() - 1 - inset) })
            EXPECT_EQ (picture.getPixelAt (point.x, point.y).getARGB(), orange.getARGB()) << point.toString();
        EXPECT_EQ (picture.getPixelAt (2, content.getHeight() / 2).getAlpha(), 0) << "nothing outside the frame";

        // Each text in its area and colour; the title on one line.
        const auto titleInk = UiTest::measureInk (picture, layout.title);
        EXPECT_GT (titleInk.count, 100);
        EXPECT_TRUE (sameRgb (titleInk.strongest, orange)) << describe (titleInk.strongest);
        EXPECT_LT (titleInk.bounds.getHeight(), layout.title.getHeight());
        EXPECT_NEAR (titleInk.centroidX, static_cast<float> (layout.title.getCentreX()), 3.0f * scale);

        const auto labelBand = layout.version.withHeight (static_cast<int> (16.0f * scale));
        const auto labelInk = UiTest::measureInk (picture, labelBand);
        EXPECT_TRUE (sameRgb (labelInk.strongest, grey)) << describe (labelInk.strongest);
        EXPECT_LT (labelInk.bounds.getX(), layout.version.getX() + 3) << "left-aligned";

        const auto valueBox = layout.version.withTrimmedTop (static_cast<int> (16.0f * scale) + static_cast<int> (5.0f * scale));
        const auto boxPixel = picture.getPixelAt (valueBox.getX() + 3, valueBox.getCentreY());
        EXPECT_EQ (boxPixel.getAlpha(), 0x26) << describe (boxPixel) << " (the value box)";
        EXPECT_TRUE (sameRgb (boxPixel, grey, 6)) << describe (boxPixel) << " (the value box)";
        const auto valueInk = UiTest::measureInk (picture, valueBox, 128);
        EXPECT_EQ (valueInk.strongest.getARGB(), 0xffffffffu) << describe (valueInk.strongest);
        EXPECT_NEAR (valueInk.centroidX, static_cast<float> (valueBox.getCentreX()), 3.0f * scale);

        const auto headingInk = UiTest::measureInk (picture, layout.developedBy);
        EXPECT_TRUE (sameRgb (headingInk.strongest, grey)) << describe (headingInk.strongest);
        EXPECT_NEAR (headingInk.centroidX, static_cast<float> (layout.developedBy.getCentreX()), 3.0f * scale);

        // Three format credits, a fourth line only with the FFT credit, then the two notices.
        const auto lineHeight = static_cast<int> (12.0f * scale);
        auto trademarkBands = layout.trademarks;
        for (int line = 0; line < 4; ++line)
        {
            const auto ink = UiTest::measureInk (picture, trademarkBands.removeFromTop (lineHeight));
            const bool expected = line < 3 || c.showFftCredit;
            EXPECT_EQ (ink.count > 20, expected) << "format credit line " << line;
            if (expected)
            {
                EXPECT_TRUE (sameRgb (ink.strongest, trademarkGrey)) << describe (ink.strongest);
            }
        }

        auto noticeBands = layout.notice;
        for (int line = 0; line < 2; ++line)
        {
            const auto ink = UiTest::measureInk (picture, noticeBands.removeFromTop (lineHeight));
            EXPECT_GT (ink.count, 20) << "notice line " << line;
            EXPECT_TRUE (sameRgb (ink.strongest, noticeGrey)) << describe (ink.strongest);
        }
    }
}
