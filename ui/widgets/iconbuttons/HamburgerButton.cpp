/*
 * Builds the menu button from three SVG documents held as text in this file; they differ only in
 * the bars' fill. Grey is used normally, white under the mouse, and grey at 40 % opacity while
 * pressed. The bars sit at 0, 8.276 and 16.552, and the last one ends at 16.552 + 3.448 = 20.
 * Together the bars fill the document's full height, and horizontally they nearly fill it: 0.005 +
 * 19.99 = 19.995.
 */
#include "ui/widgets/iconbuttons/HamburgerButton.h"

#include "ui/widgets/iconbuttons/SvgPictures.h"

namespace Tavlen::Button
{
namespace
{
// Three bars 3.448 high with corners of 0.69, 8.276 apart, spanning the 20 x 20 document.
constexpr const char* normalPicture = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="20px" height="20px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="20" height="20" style="fill:none;"/>
    <g id="bars" style="fill:#a5a4a4;">
        <rect x="0.005" y="0" width="19.99" height="3.448" rx="0.69" ry="0.69"/>
        <rect x="0.005" y="8.276" width="19.99" height="3.448" rx="0.69" ry="0.69"/>
        <rect x="0.005" y="16.552" width="19.99" height="3.448" rx="0.69" ry="0.69"/>
    </g>
</svg>)svg";

// Same geometry as normalPicture with a white fill, so hovering changes only the colour.
constexpr const char* overPicture = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="20px" height="20px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="20" height="20" style="fill:none;"/>
    <g id="bars" style="fill:white;">
        <rect x="0.005" y="0" width="19.99" height="3.448" rx="0.69" ry="0.69"/>
        <rect x="0.005" y="8.276" width="19.99" height="3.448" rx="0.69" ry="0.69"/>
        <rect x="0.005" y="16.552" width="19.99" height="3.448" rx="0.69" ry="0.69"/>
    </g>
</svg>)svg";

// Faded by fill opacity on the group, which applies to all three bars at once.
constexpr const char* downPicture = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="20px" height="20px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="20" height="20" style="fill:none;"/>
    <g id="bars" style="fill:#a5a4a4;fill-opacity:0.4;">
        <rect x="0.005" y="0" width="19.99" height="3.448" rx="0.69" ry="0.69"/>
        <rect x="0.005" y="8.276" width="19.99" height="3.448" rx="0.69" ry="0.69"/>
        <rect x="0.005" y="16.552" width="19.99" height="3.448" rx="0.69" ry="0.69"/>
    </g>
</svg>)svg";
} // namespace

Hamburger::Hamburger() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    // Off and on states share the same pictures, so the toggle state has no visible effect.
    setSvgImages (*this, { normalPicture, overPicture, downPicture, normalPicture, overPicture, downPicture });
}
} // namespace Tavlen::Button
