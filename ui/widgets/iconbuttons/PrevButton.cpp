/*
 * Gives the previous arrow the left-pointing pictures, normal, over and pressed, for both toggle
 * states.
 */
#include "ui/widgets/iconbuttons/PrevButton.h"

#include "ui/widgets/iconbuttons/ArrowPictures.h"
#include "ui/widgets/iconbuttons/SvgPictures.h"

namespace Tavlen::Button
{
Prev::Prev() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    using namespace ArrowPictures;
    setSvgImages (*this, { leftNormal, leftOver, leftDown, leftNormal, leftOver, leftDown });
}
} // namespace Tavlen::Button
