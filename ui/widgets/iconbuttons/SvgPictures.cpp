/*
 * Parses the icon buttons' SVG text into drawables and hands all six state pictures to a
 * DrawableButton in one call.
 */
#include "ui/widgets/iconbuttons/SvgPictures.h"

namespace Tavlen::Button
{
std::unique_ptr<juce::Drawable> makeDrawableFromSvg (const char* svgDocument)
{
    // Text that fails to parse as XML yields null, and setImages receives that null for the state.
    if (auto xml = juce::parseXML (juce::String::fromUTF8 (svgDocument)))
        return juce::Drawable::createFromSVG (*xml);

    return {};
}

void setSvgImages (juce::DrawableButton& button, const SvgPictures& pictures)
{
    const auto normal = makeDrawableFromSvg (pictures.normal);
    const auto over = makeDrawableFromSvg (pictures.over);
    const auto down = makeDrawableFromSvg (pictures.down);
    const auto normalOn = makeDrawableFromSvg (pictures.normalOn);
    const auto overOn = makeDrawableFromSvg (pictures.overOn);
    const auto downOn = makeDrawableFromSvg (pictures.downOn);

    // Both disabled slots get null; setImages copies the drawables it is given, so the locals can
    // free theirs on return.
    button.setImages (normal.get(), over.get(), down.get(), nullptr,
                      normalOn.get(), overOn.get(), downOn.get(), nullptr);
}
} // namespace Tavlen::Button
