/*
 * Gives the copy arrow the shared triangle pictures: right-pointing while its toggle state is off,
 * left-pointing while on.
 */
#include "ui/widgets/iconbuttons/CopyButton.h"

#include "ui/widgets/iconbuttons/ArrowPictures.h"
#include "ui/widgets/iconbuttons/SvgPictures.h"

namespace Tavlen::Button
{
Copy::Copy() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    using namespace ArrowPictures;
    setSvgImages (*this, { rightNormal, rightOver, rightDown, leftNormal, leftOver, leftDown });
}
} // namespace Tavlen::Button
