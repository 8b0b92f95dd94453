/*
 * Builds the About dialog's content: the logo film strip and the scrolling credits are child
 * components, and everything else is painted. resized multiplies the unscaled metrics_ by getScale
 * into scaledMetrics_ and turns them into rectangles with computeLayout, stored in layout_. paint
 * and the draw helpers read only layout_ and scaledMetrics_, so they draw into empty rectangles
 * until a layout has run. The derived class triggers the first layout through sizeToScale once
 * getScale can answer. The logo's clicks reach the browser only through webPageLauncher_, so
 * replacing that member redirects them.
 */
#include "ui/about/AboutContentBase.h"

#include "common/TavlenCommon.h"
#include "common/TavlenProduct.h"

#include <WobbletonResources.h>

namespace Tavlen::Brenvik::About
{
namespace
{
// The embedded logo film strip: 37 frames of 240 x 240 stacked vertically.
constexpr int logoFrameHeight = 240;

juce::Font fontOf (const Tavlen::EmbeddedTypeface& typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}
} // namespace

//==============================================================================
// The film strip of the logo, opening the web page through the content's launcher.
class ContentBase::LogoStrip : public Tavlen::Animation::Strip
{
public:
    LogoStrip (ContentBase& owner, const juce::Image& filmStrip, int frameHeight)
        : Strip (filmStrip, frameHeight), owner_ (owner)
    {
    }

protected:
    // Routes the strip's web page opening through the owner's launcher; with the launcher emptied,
    // a click on the logo opens nothing.
    void launchURL (const juce::URL& url) override
    {
        if (owner_.webPageLauncher_)
            owner_.webPageLauncher_ (url);
    }

private:
    // The content owns this strip through logoStrip_, so the content outlives the strip.
    ContentBase& owner_;
};

//==============================================================================
ContentBase::ContentBase (bool showFftCredit)
    : webPageLauncher_ ([] (const juce::URL& url) { url.launchInDefaultBrowser(); }),
      showFftCredit_ (showFftCredit)
{
    const auto filmStrip = Tavlen::Resources::loadImage (WobbletonResources::aboutLogoStrip_png,
                                                         WobbletonResources::aboutLogoStrip_pngSize);
    logoStrip_ = std::make_unique<LogoStrip> (*this, filmStrip, logoFrameHeight);
    addAndMakeVisible (*logoStrip_);
    logoStrip_->setURL (Tavlen::Product::website);

    credits_ = std::make_unique<Tavlen::Animation::ScrollingString> (Tavlen::Credits::developerNames);
    credits_->setFont (juce::Font (Tavlen::Fonts::openSansRegular));
    addAndMakeVisible (*credits_);
}

ContentBase::~ContentBase() = default;

void ContentBase::sizeToScale()
{
    const auto scale = getScale();
    // Example: at scale 1.25, 460 x 350 becomes 575 x 437, the height truncated from 437.5; a
    // changed size runs resized, which lays the content out.
    setSize (static_cast<int> (static_cast<float> (Tavlen::UI::aboutBounds.getWidth()) * scale),
             static_cast<int> (static_cast<float> (Tavlen::UI::aboutBounds.getHeight()) * scale));
}

//==============================================================================
ContentBase::Layout ContentBase::computeLayout (juce::Rectangle<int> localBounds, const Metrics& m)
{
    const auto whole = [] (float value) { return static_cast<int> (value); };
    const auto metric = [&m] (Metric which) { return m[static_cast<size_t> (which)]; };

    Layout layout;
    // Example at scale 1 with 460 x 350 bounds: inner is 412 x 302 at (24, 24), top is 151 high,
    // the logo column 182 wide (412 x 0.444 = 182.9), and the logo square 131 (151 - 2 x 10),
    // placed at (49, 34).
    auto inner = localBounds.reduced (whole (metric (margin)));

    // Top half: the logo column on the left, the title and the version beside it.
    auto top = inner.removeFromTop (inner.getHeight() / 2);
    auto& bottom = inner;

    const auto columnWidth = juce::jmin (top.getWidth(), static_cast<int> (top.getWidth() * 0.444));
    const auto column = top.removeFromLeft (columnWidth);

    // jmax keeps the square's side at zero rather than negative when the column is shorter than
    // two logo margins.
    const auto side = juce::jmax (0, column.getHeight() - 2 * whole (metric (logoMargin)));
    layout.logo = { column.getX() + (column.getWidth() - side) / 2,
                    column.getY() + (column.getHeight() - side) / 2,
                    side, side };

    layout.title = top.removeFromTop (whole (metric (titleHeight)));
    top.removeFromTop (whole (metric (textHeight)));
    // The version band holds the label row, the gap and the value box that drawLabelAndValue cuts
    // in the same order: 16 + 5 + 20 = 41 at scale 1.
    layout.version = top.removeFromTop (whole (metric (gap) + metric (textHeight) + metric (valueBoxHeight)));

    // Bottom half, from its lower edge up: the notices, a gap, the format credits; from its top
    // down: the developed-by heading, then the scrolling credits in what is left.
    layout.notice = bottom.removeFromBottom (whole (2.0f * metric (smallTextHeight)));
    bottom.removeFromBottom (whole (metric (gap)));
    layout.trademarks = bottom.removeFromBottom (whole (4.0f * metric (smallTextHeight)));
    layout.developedBy = bottom.removeFromTop (whole (metric (textHeight)));
    // At scale 1 the bottom half of 151 loses 24 to the notices, 5 to the gap, 48 to four credit
    // lines and 16 to the heading, leaving 58; the credits take 38 of it, 10 in from each end.
    layout.credits = bottom.reduced (0, whole (2.0f * metric (gap)));

    return layout;
}

void ContentBase::resized()
{
    const auto scale = getScale();

    // Recomputed from the unscaled metrics_ each time, so successive layouts never compound the
    // scale.
    for (size_t i = 0; i < scaledMetrics_.size(); ++i)
        scaledMetrics_[i] = metrics_[i] * scale;

    layout_ = computeLayout (getLocalBounds(), scaledMetrics_);

    logoStrip_->setBounds (layout_.logo);
    credits_->setBounds (layout_.credits);
    credits_->setScale (scale);
}

//==============================================================================
void ContentBase::paint (juce::Graphics& g)
{
    g.setColour (Tavlen::Colours::accentOrange);
    // The frame's rectangle is inset by frameInset on every side, and drawRect strokes its line
    // inward from that rectangle.
    g.drawRect (getLocalBounds().toFloat().reduced (px (frameInset)), px (frameThickness));

    g.setFont (fontOf (Tavlen::Fonts::openSansBold, px (titleHeight)));
    g.setColour (Tavlen::Colours::accentOrange);
    // At most one line, with a minimum horizontal scale of 1 so the title is not squeezed to fit.
    g.drawFittedText (juce::String (JucePlugin_Name).toUpperCase(), layout_.title,
                      juce::Justification::centred, 1, 1.0f);

    drawLabelAndValue (g, layout_.version, Tavlen::Product::versionLabel, Tavlen::Product::version);
    drawTrademarkCredits (g);
    drawCopyrightNotice (g);

    g.setFont (fontOf (Tavlen::Fonts::openSansRegular, px (textHeight)));
    g.setColour (Tavlen::Colours::grey);
    g.drawText (Tavlen::Credits::developedByLabel, layout_.developedBy, juce::Justification::centred, true);
}

void ContentBase::drawLabelAndValue (juce::Graphics& g, juce::Rectangle<int> area,
                                     const juce::String& label, const juce::String& value) const
{
    g.setFont (fontOf (Tavlen::Fonts::openSansRegular, px (textHeight)));
    g.setColour (Tavlen::Colours::grey);
    // The rows are cut in the order computeLayout sized the version band for, each truncated on
    // its own.
    g.drawText (label, area.removeFromTop (whole (textHeight)), juce::Justification::centredLeft, true);

    area.removeFromTop (whole (gap));
    const auto box = area.removeFromTop (whole (valueBoxHeight)).toFloat();
    g.setColour (Tavlen::Colours::grey.withAlpha (0.15f));
    g.fillRoundedRectangle (box, px (valueBoxCorner));

    g.setFont (fontOf (Tavlen::Fonts::openSansSemiBold, px (textHeight)));
    g.setColour (juce::Colours::white);
    g.drawText (value, box, juce::Justification::centred, true);
}

void ContentBase::drawTrademarkCredits (juce::Graphics& g) const
{
    g.setFont (fontOf (Tavlen::Fonts::openSansRegular, px (smallTextHeight)));
    g.setColour (Tavlen::Colours::grey.brighter (0.2f));

    juce::StringArray lines { Tavlen::Product::formatTrademarks[1],  // VST
                              Tavlen::Product::formatTrademarks[3],  // AU
                              Tavlen::Product::formatTrademarks[6] }; // AAX

    // The optional FFT line is the fourth, the last row the trademarks band has room for.
    if (showFftCredit_)
        lines.add (Tavlen::Product::fftCredit);

    auto area = layout_.trademarks;

    for (const auto& line : lines)
        g.drawText (line, area.removeFromTop (whole (smallTextHeight)), juce::Justification::centred, true);
}

void ContentBase::drawCopyrightNotice (juce::Graphics& g) const
{
    g.setFont (fontOf (Tavlen::Fonts::openSansRegular, px (smallTextHeight)));
    g.setColour (Tavlen::Colours::grey.darker (0.4f));

    auto area = layout_.notice;

    // Two lines, filling the two rows of the notice band.
    for (const auto& line : { Tavlen::Product::copyrightLine, Tavlen::Product::trademarkLine })
        g.drawText (line, area.removeFromTop (whole (smallTextHeight)), juce::Justification::centred, true);
}

//==============================================================================
void ContentBase::mouseDown (const juce::MouseEvent&)
{
    // Does nothing when no component is modal.
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (0);
}
} // namespace Tavlen::Brenvik::About
