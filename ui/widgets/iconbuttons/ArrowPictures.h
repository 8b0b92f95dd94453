#pragma once

// The triangle pictures shared by the preset selector's arrows and the A/B page's copy arrow:
// 12 x 14 documents, grey (#a5a4a4) normally, white under the mouse, grey at 40 % opacity while
// pressed. A pressed right arrow lies one unit further left in its document.

namespace Tavlen::Button::ArrowPictures
{
inline constexpr const char* rightNormal = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="12px" height="14px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="12" height="14" style="fill:none;"/>
    <path id="right" d="M11.029,7L0.971,14L0.971,0L11.029,7Z" style="fill:#a5a4a4;"/>
</svg>)svg";

inline constexpr const char* rightOver = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="12px" height="14px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="12" height="14" style="fill:none;"/>
    <path id="right" d="M11.029,7L0.971,14L0.971,0L11.029,7Z" style="fill:white;"/>
</svg>)svg";

// The pressed right arrow in a document one unit narrower (the next arrow's).
inline constexpr const char* rightDownNarrow = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="11px" height="14px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="11" height="14" style="fill:none;"/>
    <path id="right-down" d="M10.058,7L0,14L0,0L10.058,7Z" style="fill:#a5a4a4;fill-opacity:0.4;"/>
</svg>)svg";

// The pressed right arrow in a document of the full width (the copy arrow's).
inline constexpr const char* rightDown = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="12px" height="14px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="12" height="14" style="fill:none;"/>
    <path id="right-down" d="M10.058,7L0,14L0,0L10.058,7Z" style="fill:#a5a4a4;fill-opacity:0.4;"/>
</svg>)svg";

inline constexpr const char* leftNormal = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="12px" height="14px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="12" height="14" style="fill:none;"/>
    <path id="left" d="M0.971,7L11.029,14L11.029,0L0.971,7Z" style="fill:rgb(165,164,164);"/>
</svg>)svg";

inline constexpr const char* leftOver = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="12px" height="14px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="12" height="14" style="fill:none;"/>
    <path id="left" d="M0.971,7L11.029,14L11.029,0L0.971,7Z" style="fill:#fff;"/>
</svg>)svg";

inline constexpr const char* leftDown = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="12px" height="14px" version="1.1" xmlns="http://www.w3.org/2000/svg" style="fill-rule:evenodd;clip-rule:evenodd;stroke-linejoin:round;stroke-miterlimit:2;">
    <rect id="area" x="0" y="0" width="12" height="14" style="fill:none;"/>
    <path id="left-down" d="M0.971,7L11.029,14L11.029,0L0.971,7Z" style="fill:rgb(165,164,164);fill-opacity:0.4;"/>
</svg>)svg";
} // namespace Tavlen::Button::ArrowPictures
