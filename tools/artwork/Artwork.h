// The painters of the plug-in's pictures. Each returns an ARGB image of the exact size the editor
// expects; ArtworkGenerator.cpp writes them out as PNG files.
#pragma once

#include "ArtworkLayout.h"

namespace artwork
{
juce::Image drawBackground();
juce::Image drawOnSwitchStrip();
juce::Image drawInvertSwitchStrip();

enum class HandleFinish { red, silver, gold };
juce::Image drawHandle (HandleFinish finish);

juce::Image drawAboutLogoStrip();

// The product emblem (a ring around a vibrato line that swells in), used on the pedal and as the
// last frame of the About logo. progress 0..1 animates it in; neutral draws a plain grey still.
void drawEmblem (juce::Graphics& g, juce::Rectangle<float> area, float progress, bool neutral);

// A check picture: the background with handles and switch frames placed at their rectangles, the
// top bar and settings strip shaded where they lie over the window.
struct PreviewState
{
    std::array<float, 7> sliderValues { 0.2f, 0.5f, 0.8f, 0.0f, 0.65f, 1.0f, 0.5f };
    int onSwitchFrame = 2;
    int rateInvertFrame = 2;
    int depthInvertFrame = 0;
    bool showSettingsStrip = true;
};

juce::Image composePreview (const juce::Image& background, const juce::Image& onStrip,
                            const juce::Image& invertStrip, const juce::Image& red,
                            const juce::Image& silver, const juce::Image& gold,
                            const PreviewState& state);
} // namespace artwork
