#pragma once

// The look-and-feel of the preset selector's combo box: the base look, except that a preset name
// too long for the box is shortened before its modified marker "*", which stays in sight. (The
// framework shortens a text at its end, which would take the marker off.) Message thread only.

#include "ui/lookandfeel/TavlenLookAndFeel.h"

namespace Tavlen::List
{
// The marker the selector puts after the name of the preset in use while the set differs from it.
inline constexpr const char* modifiedMarker = "*";

// The text to draw for a label text in the given width: unchanged when it fits, squeezed down to
// the minimum horizontal scale at most (0 stands for the framework's default, as for a label),
// or when it does not end with the marker. Otherwise the name is cut and ended with "..." and the
// marker, as much of it kept as fits.
juce::String fitPresetNameKeepingMarker (const juce::String& text, const juce::Font& font, float width,
                                         float minimumHorizontalScale);

class PresetNameLookAndFeel : public Tavlen::LookAndFeel
{
public:
    PresetNameLookAndFeel() = default;

    // The base label drawing, with the text fitted by fitPresetNameKeepingMarker.
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameLookAndFeel)
};
} // namespace Tavlen::List
