/*
 * Builds the logo button from three SVG documents held as text in this file. The normal picture is
 * stroked outlines only, spanning 4 to 26 vertically around the centre (15, 15). The mouse-over
 * picture is filled and scaled by 1.14 about that centre, so its top lies at 15 − 11 × 1.14 =
 * 2.46. It would still fit in the 30 × 30 area, which the unfilled area rectangle holds fixed, so
 * it draws larger rather than being shrunk to match. The pressed picture uses the normal size with
 * filled grey facets.
 */
#include "ui/widgets/iconbuttons/LogoButton.h"

#include "ui/widgets/iconbuttons/SvgPictures.h"

namespace Tavlen::Button
{
namespace
{
// The maker's mark, a cube seen from one corner, centred at (15, 15): three faces outlined.
constexpr const char* normalPicture = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="30px" height="30px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="30" height="30" style="fill:none;"/>
    <g id="mark" style="fill:none;stroke:#a5a4a4;stroke-width:1px;">
        <path id="top" d="M15,4L24.526,9.5L15,15L5.474,9.5Z"/>
        <path id="left" d="M5.474,9.5L15,15L15,26L5.474,20.5Z"/>
        <path id="right" d="M15,15L24.526,9.5L24.526,20.5L15,26Z"/>
    </g>
</svg>)svg";

// The mark filled, 1.14 times larger around the centre, each face split in two facets.
constexpr const char* overPicture = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="30px" height="30px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="30" height="30" style="fill:none;"/>
    <path id="top-a" d="M15,2.46L20.43,5.595L9.57,11.865L4.14,8.73Z" style="fill:rgb(240,85,43);"/>
    <path id="top-b" d="M20.43,5.595L25.86,8.73L15,15L9.57,11.865Z" style="fill:rgb(223,72,42);"/>
    <path id="right-a" d="M15,15L20.43,11.865L20.43,24.405L15,27.54Z" style="fill:rgb(208,60,40);"/>
    <path id="right-b" d="M20.43,11.865L25.86,8.73L25.86,21.27L20.43,24.405Z" style="fill:rgb(208,60,40);"/>
    <path id="left-a" d="M4.14,8.73L9.57,11.865L9.57,24.405L4.14,21.27Z" style="fill:rgb(168,38,35);"/>
    <path id="left-b" d="M9.57,11.865L15,15L15,27.54L9.57,24.405Z" style="fill:rgb(175,41,36);"/>
</svg>)svg";

// The mark filled at its normal size, in greys.
constexpr const char* downPicture = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="30px" height="30px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="30" height="30" style="fill:none;"/>
    <path id="top-a" d="M15,4L19.763,6.75L10.237,12.25L5.474,9.5Z" style="fill:rgb(204,204,204);"/>
    <path id="top-b" d="M19.763,6.75L24.526,9.5L15,15L10.237,12.25Z" style="fill:rgb(184,184,184);"/>
    <path id="right-a" d="M15,15L19.763,12.25L19.763,23.25L15,26Z" style="fill:rgb(161,161,161);"/>
    <path id="right-b" d="M19.763,12.25L24.526,9.5L24.526,20.5L19.763,23.25Z" style="fill:rgb(148,148,148);"/>
    <path id="left-a" d="M5.474,9.5L10.237,12.25L10.237,23.25L5.474,20.5Z" style="fill:rgb(117,117,117);"/>
    <path id="left-b" d="M10.237,12.25L15,15L15,26L10.237,23.25Z" style="fill:rgb(102,102,102);"/>
</svg>)svg";
} // namespace

// The same three pictures serve the on states, so toggling leaves the look unchanged.
Logo::Logo() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    setSvgImages (*this, { normalPicture, overPicture, downPicture, normalPicture, overPicture, downPicture });
}
} // namespace Tavlen::Button
