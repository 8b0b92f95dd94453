#pragma once

// Turns the icon buttons' SVG documents, held as text in the program, into the pictures of a
// juce::DrawableButton.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tavlen::Button
{
// The six state pictures of an icon button, each a complete SVG document. A document's picture
// area is (0, 0, width, height): the framework fits a drawable to the button by the bounds of its
// shapes, so every document starts with an unfilled rectangle over its whole area. Without it a
// larger mouse-over picture or a shifted pressed one would be scaled to the same place as the
// normal picture.
struct SvgPictures
{
    const char* normal;
    const char* over;
    const char* down;
    const char* normalOn;
    const char* overOn;
    const char* downOn;
};

// Parses one SVG document into a drawable; null when the text is not a valid document.
std::unique_ptr<juce::Drawable> makeDrawableFromSvg (const char* svgDocument);

// Gives the button its pictures for the normal, mouse-over and pressed states, off and on, and no
// disabled pictures. The button keeps copies; the parsed documents are discarded.
void setSvgImages (juce::DrawableButton& button, const SvgPictures& pictures);
} // namespace Tavlen::Button
