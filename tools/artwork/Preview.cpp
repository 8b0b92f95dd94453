// Places handles and switch frames on the background exactly as the editor does, to check the fit.
#include "Artwork.h"

namespace artwork
{
juce::Image composePreview (const juce::Image& background, const juce::Image& onStrip,
                            const juce::Image& invertStrip, const juce::Image& red,
                            const juce::Image& silver, const juce::Image& gold,
                            const PreviewState& state)
{
    auto preview = background.createCopy();
    juce::Graphics g (preview);

    for (int i = 0; i < (int) sliderLefts.size(); ++i)
    {
        // Sliders 0 to 2 get the red handle, 3 to 5 the silver one and 6 the gold one, matching
        // the heading groups on the background.
        const auto& handle = i < 3 ? red : (i < 6 ? silver : gold);
        const auto bounds = sliderBounds (i);
        // Same travel as valueMarkY. With the 395-tall slider and the 96-tall handle, value 1
        // gives top 0, value 0 gives 299 and value 0.5 gives 150, so the handle's centre line
        // lands on the printed mark.
        const auto top = juce::roundToInt ((1.0 - state.sliderValues[(size_t) i]) * (bounds.getHeight() - handle.getHeight()));
        g.drawImageAt (handle, bounds.getX(), bounds.getY() + top);
    }

    const auto drawFrame = [&g] (const juce::Image& strip, int frame, juce::Rectangle<int> bounds)
    {
        // Frames are stacked vertically; frame n is the source rows starting at n × frameHeight.
        const auto frameHeight = strip.getHeight() / stripFrames;
        g.drawImage (strip, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                     0, frame * frameHeight, strip.getWidth(), frameHeight);
    };
    drawFrame (onStrip, state.onSwitchFrame, onSwitchBounds);
    drawFrame (invertStrip, state.rateInvertFrame, rateInvertBounds);
    drawFrame (invertStrip, state.depthInvertFrame, depthInvertBounds);

    // The top bar (opaque) and the settings strip (half black) in design-space rows.
    if (state.showSettingsStrip)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // Drawn before the opaque bar, which then covers its top two rows (58 and 59). Together
        // they cover rows 0 to 119, matching coveredTopRows.
        g.fillRect (0, 58, backgroundWidth, 62);
    }
    g.setColour (juce::Colours::black);
    g.fillRect (0, 0, backgroundWidth, 60);
    g.setColour (juce::Colour (0xff3a3a3a));
    g.drawHorizontalLine (59, 0.0f, (float) backgroundWidth);
    return preview;
}
} // namespace artwork
