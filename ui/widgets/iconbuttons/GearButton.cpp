/*
 * Builds the gear button from three SVG documents held as text in this file: a grey gear, the same
 * gear turned and white under the mouse, and a faded gear while pressed. Each document starts with
 * the unfilled 30 × 30 area rectangle, so the turned gear fits into the same place as the normal
 * one. The hole is a second subpath inside the gear's path; the document's evenodd fill rule
 * leaves it unfilled. Every picture stays within 4 to 26 on both axes, inside that area.
 */
#include "ui/widgets/iconbuttons/GearButton.h"

#include "ui/widgets/iconbuttons/SvgPictures.h"

namespace Tavlen::Button
{
namespace
{
// Eight teeth around (15, 15): flat tips at radius 11 (the gear spans 4 to 26 on both axes),
// roots at radius 8, and a round hole of radius 4.
constexpr const char* normalPicture = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="30px" height="30px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="30" height="30" style="fill:none;"/>
    <path id="gear" d="M12.795,7.31L13.25,4L16.75,4L17.205,7.31L18.878,8.003L21.541,5.984L24.016,8.459L21.997,11.122L22.69,12.795L26,13.25L26,16.75L22.69,17.205L21.997,18.878L24.016,21.541L21.541,24.016L18.878,21.997L17.205,22.69L16.75,26L13.25,26L12.795,22.69L11.122,21.997L8.459,24.016L5.984,21.541L8.003,18.878L7.31,17.205L4,16.75L4,13.25L7.31,12.795L8.003,11.122L5.984,8.459L8.459,5.984L11.122,8.003ZM15,11A4,4 0 1 0 15,19A4,4 0 1 0 15,11Z" style="fill:#a5a4a4;"/>
</svg>)svg";

// The same gear turned by half a tooth pitch (22.5 degrees).
constexpr const char* overPicture = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="30px" height="30px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="30" height="30" style="fill:none;"/>
    <path id="gear" d="M15.906,7.051L17.593,4.168L20.826,5.507L19.98,8.739L21.261,10.02L24.493,9.174L25.832,12.407L22.949,14.094L22.949,15.906L25.832,17.593L24.493,20.826L21.261,19.98L19.98,21.261L20.826,24.493L17.593,25.832L15.906,22.949L14.094,22.949L12.407,25.832L9.174,24.493L10.02,21.261L8.739,19.98L5.507,20.826L4.168,17.593L7.051,15.906L7.051,14.094L4.168,12.407L5.507,9.174L8.739,10.02L10.02,8.739L9.174,5.507L12.407,4.168L14.094,7.051ZM15,11A4,4 0 1 0 15,19A4,4 0 1 0 15,11Z" style="fill:white;"/>
</svg>)svg";

// Same outline as normalPicture; only the fill opacity changes, so a press fades the gear without
// moving or turning it.
constexpr const char* downPicture = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="30px" height="30px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="30" height="30" style="fill:none;"/>
    <path id="gear" d="M12.795,7.31L13.25,4L16.75,4L17.205,7.31L18.878,8.003L21.541,5.984L24.016,8.459L21.997,11.122L22.69,12.795L26,13.25L26,16.75L22.69,17.205L21.997,18.878L24.016,21.541L21.541,24.016L18.878,21.997L17.205,22.69L16.75,26L13.25,26L12.795,22.69L11.122,21.997L8.459,24.016L5.984,21.541L8.003,18.878L7.31,17.205L4,16.75L4,13.25L7.31,12.795L8.003,11.122L5.984,8.459L8.459,5.984L11.122,8.003ZM15,11A4,4 0 1 0 15,19A4,4 0 1 0 15,11Z" style="fill:#a5a4a4;fill-opacity:0.4;"/>
</svg>)svg";
} // namespace

Gear::Gear() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    // The on-state pictures repeat the off-state ones, so the toggle state never changes how the
    // gear looks.
    setSvgImages (*this, { normalPicture, overPicture, downPicture, normalPicture, overPicture, downPicture });
}
} // namespace Tavlen::Button
