/*
 * Gives the next arrow the right-pointing pictures, using the narrower pressed document, for both
 * toggle states.
 */
#include "ui/widgets/iconbuttons/NextButton.h"

#include "ui/widgets/iconbuttons/ArrowPictures.h"
#include "ui/widgets/iconbuttons/SvgPictures.h"

namespace Tavlen::Button
{
Next::Next() : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    using namespace ArrowPictures;
    setSvgImages (*this, { rightNormal, rightOver, rightDownNarrow, rightNormal, rightOver, rightDownNarrow });
}
} // namespace Tavlen::Button
