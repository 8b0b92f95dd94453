#pragma once

// The About dialog's content for an editor type (BrenvikWobbletonAudioProcessorEditor): the
// content of ContentBase at the scale of the editor's processor.
//
// What it uses of the editor: `audioProcessor` (a reference to the processor) and, of that,
// `guiScale_` (the window scale, width / 530).

#include "ui/about/AboutContentBase.h"

namespace Tavlen::Brenvik::About
{
template <typename Editor>
class Content : public ContentBase
{
public:
    // Sized to Tavlen::UI::aboutBounds (460 x 350) times the editor's scale, and laid out.
    Content (Editor* editor, bool showFftCredit)
        : ContentBase (showFftCredit), editor_ (editor)
    {
        jassert (editor_ != nullptr);
        sizeToScale();
    }

    float getScale() const override { return editor_->audioProcessor.guiScale_; }

    Editor* editor_;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
};
} // namespace Tavlen::Brenvik::About
