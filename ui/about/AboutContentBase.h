#pragma once

// What the About dialog shows, at the editor's scale: inside an orange frame, the animated logo
// with the product's name and version beside it, the scrolling list of developers, the credits of
// the plug-in formats and the maker's notices, on the window's black background.
//
// Everything but the scale's source lives here; Tavlen::Brenvik::About::Content (a template over
// the editor type) reads the scale from the editor's processor. The content reads the scale only
// when it is sized and laid out: the dialog does not follow later changes of the editor size,
// because a resize of the editor closes it.
//
// A click on the content closes the dialog, except on the logo (which opens the maker's web page
// instead) and on the scrolling credits (which take the click and do nothing).
// Message thread only; the two animations run on their own timers.

#include "ui/widgets/TavlenAnimationScrollingString.h"
#include "ui/widgets/TavlenAnimationStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace Tavlen::Brenvik::About
{
class ContentBase : public juce::Component
{
public:
    // The layout and font sizes at scale 1, in the order of metrics_.
    enum Metric
    {
        frameThickness,  // 4: line thickness of the orange frame
        frameInset,      // 10: distance of the frame from the content's edges
        margin,          // 24: margin of the layout inside the content
        logoMargin,      // 10: space around the logo square inside its column
        titleHeight,     // 24: title band and title font height
        textHeight,      // 16: label font, developed-by band and the gap under the title
        smallTextHeight, // 12: font and line height of the trademark and notice lines
        gap,             // 5: between label and value, and above the trademark block
        valueBoxHeight,  // 20: height of the version value box
        valueBoxCorner,  // 1.5: corner size of the version value box
        numMetrics
    };

    using Metrics = std::array<float, numMetrics>;

    // The areas of the content, in its own coordinates.
    struct Layout
    {
        juce::Rectangle<int> logo, title, version, developedBy, credits, trademarks, notice;
    };

    // Metrics multiplied by the scale give float sizes; bands, gaps and margins are truncated toward
    // zero (a sum of metrics is added first and truncated once).
    static Layout computeLayout (juce::Rectangle<int> localBounds, const Metrics& scaledMetrics);

    ~ContentBase() override;

    // The scale of the editor at this moment (BrenvikWobbletonAudioProcessor::guiScale_).
    virtual float getScale() const = 0;

    void paint (juce::Graphics& g) override;
    // Lays the content out for the current scale; the credits' font follows the scale.
    void resized() override;
    // Closes the dialog: the currently modal component leaves its modal state with result 0.
    void mouseDown (const juce::MouseEvent& e) override;

    // Opens the maker's web page after a click on the logo; the default opens it in the default
    // browser. Replace it to route the address elsewhere (tests see what would be opened).
    std::function<void (const juce::URL&)> webPageLauncher_;

    Layout layout_;
    std::unique_ptr<Tavlen::Animation::Strip> logoStrip_;
    std::unique_ptr<Tavlen::Animation::ScrollingString> credits_;
    const Metrics metrics_ { 4.0f, 10.0f, 24.0f, 10.0f, 24.0f, 16.0f, 12.0f, 5.0f, 20.0f, 1.5f };
    Metrics scaledMetrics_ = metrics_;
    const bool showFftCredit_;

protected:
    // Builds the logo and the credits; the derived class sizes the content with sizeToScale once
    // it can answer getScale.
    explicit ContentBase (bool showFftCredit);

    // Size = Tavlen::UI::aboutBounds' width and height times the scale, each truncated toward zero.
    // Lays the content out.
    void sizeToScale();

    // The label in the top band of the area and the value centred in a rounded box below it.
    void drawLabelAndValue (juce::Graphics& g, juce::Rectangle<int> area,
                            const juce::String& label, const juce::String& value) const;
    // The VST, AU and AAX credit lines and, only with the FFT credit option, the FFT library's.
    void drawTrademarkCredits (juce::Graphics& g) const;
    // The copyright and trademark notices.
    void drawCopyrightNotice (juce::Graphics& g) const;

private:
    class LogoStrip;

    float px (Metric metric) const { return scaledMetrics_[static_cast<size_t> (metric)]; }
    // The scaled metric as a whole number of pixels, truncated toward zero.
    int whole (Metric metric) const { return static_cast<int> (px (metric)); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentBase)
};
} // namespace Tavlen::Brenvik::About
