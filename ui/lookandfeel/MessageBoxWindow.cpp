/*
 * Builds an alert window with its own buttons and look. One button answers both Return and Escape.
 * With two, Return and Escape answer the second and initial letters are shortcuts; with three,
 * letters answer the first two and Escape the third. The default answer carries a component
 * property that the nested ButtonLookAndFeel reads to draw an orange outline. After the buttons
 * are added, the box grows by 50 pixels and is centred over the associated component's plug-in
 * editor or top-level window, kept inside that display's user area.
 */
#include "ui/lookandfeel/MessageBoxWindow.h"

#include "common/TavlenCommon.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Tavlen
{
namespace
{
// The property is set on every button, true only on the default answer.
const juce::Identifier defaultAnswerProperty { "defaultAnswer" };

// The first character, lower-cased, becomes a key press without modifiers; "Cancel" gives 'c'.
juce::KeyPress initialLetterOf (const juce::String& text)
{
    return juce::KeyPress (static_cast<int> (juce::CharacterFunctions::toLowerCase (text[0])), 0, 0);
}
} // namespace

MessageBoxWindow::MessageBoxWindow (const juce::String& title, const juce::String& message,
                                    juce::MessageBoxIconType iconType, const juce::StringArray& buttonTexts,
                                    juce::Component* associatedComponent)
    : juce::AlertWindow (title, message, iconType, associatedComponent)
{
    const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey);
    juce::TextButton* defaultAnswer = nullptr;

    // A single button returns 0 whether it is clicked or answered with Escape or Return.
    if (buttonTexts.size() == 1)
    {
        addButton (buttonTexts[0], 0, escapeKey, returnKey);
        defaultAnswer = findButton (buttonTexts[0]);
    }
    else if (buttonTexts.size() == 2)
    {
        // The framework's box gives Return to the first button, which in a question like "overwrite
        // this preset?" is the answer that loses data. Here Return and Escape take the second.
        const auto firstLetter = initialLetterOf (buttonTexts[0]);
        // "Save" and "Skip" share 's': the second button loses its letter and 's' answers the
        // first.
        auto secondLetter = initialLetterOf (buttonTexts[1]);
        if (secondLetter == firstLetter)
            secondLetter = {};

        // The first button returns 1 and the second 0, so the second, default answer gives the
        // same result as dismissing the box.
        addButton (buttonTexts[0], 1, firstLetter);
        addButton (buttonTexts[1], 0, returnKey, escapeKey);
        defaultAnswer = findButton (buttonTexts[1]);
        if (secondLetter.isValid())
            defaultAnswer->addShortcut (secondLetter);
    }
    else
    {
        // As the framework's box: no default, Escape answers with the last button.
        addButton (buttonTexts[0], 1, initialLetterOf (buttonTexts[0]));
        addButton (buttonTexts[1], 2, initialLetterOf (buttonTexts[1]));
        addButton (buttonTexts[2], 0, escapeKey);
    }

    // Each button gets this window's look, its default mark and a focus order. Only one button is
    // marked, and none in the three-button case.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            button->setLookAndFeel (&buttonLookAndFeel_);
            ButtonLookAndFeel::setDefaultAnswer (*button, button == defaultAnswer);
            // The default answer takes the keyboard focus first, so that Return on a focused
            // button gives the same answer as Return anywhere else in the box.
            button->setExplicitFocusOrder (button == defaultAnswer ? 1 : 2);
        }

    // The framework's look gives its boxes 50 pixels more room, the buttons moved with it.
    setBounds (getBounds().withSizeKeepingCentre (getWidth() + 50, getHeight() + 50));
    // 25 is half the added width, so the buttons stay centred across; 40 of the added 50 pixels go
    // above them.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->setBounds (button->getBounds() + juce::Point<int> (25, 40));

    placeOverPluginWindow (associatedComponent);
}

MessageBoxWindow::~MessageBoxWindow()
{
    // The buttons are children of the base AlertWindow, which is taken down after this class's
    // members. Detaching the look here means no button still uses it once it is gone.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->setLookAndFeel (nullptr);
}

// The first TextButton child whose text matches exactly wins; with two identical texts the first
// is found, and with no match the result is null.
juce::TextButton* MessageBoxWindow::findButton (const juce::String& text) const
{
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == text)
                return button;

    return nullptr;
}

// A 400 × 200 box centred at (100, 100) on a 1920 × 1080 area starts at (-100, 0) and is moved
// inside to (0, 0).
juce::Rectangle<int> MessageBoxWindow::placeOnScreen (juce::Rectangle<int> box, juce::Point<int> centre,
                                                      juce::Rectangle<int> screenArea)
{
    return box.withCentre (centre).constrainedWithin (screenArea);
}

void MessageBoxWindow::placeOverPluginWindow (juce::Component* associatedComponent)
{
    juce::Component* window = nullptr;
    if (associatedComponent != nullptr)
    {
        // An editor found among the parents gives the window; without one the top-level window is
        // used, and without an associated component the box centres on itself.
        window = associatedComponent->findParentComponentOfClass<juce::AudioProcessorEditor>();
        if (window == nullptr)
            window = associatedComponent->getTopLevelComponent();
    }

    // The box lives in its own desktop scale (the framework matches the associated component's);
    // the plug-in window and the screens are measured unscaled.
    const auto scale = getDesktopScaleFactor() / juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    const auto globalCentre = window != nullptr ? window->localPointToGlobal (window->getLocalBounds().getCentre())
                                                : getScreenBounds().getCentre();
    const auto* display = displays.getDisplayForPoint (globalCentre);
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    // With no display at all, the box stays where the framework put it.
    if (display == nullptr)
        return;

    setBounds (placeOnScreen (getBounds(), (globalCentre.toFloat() / scale).roundToInt(),
                              (display->userArea.toFloat() / scale).getSmallestIntegerContainer()));
}

//==============================================================================
void MessageBoxWindow::ButtonLookAndFeel::setDefaultAnswer (juce::Button& button, bool isDefault)
{
    button.getProperties().set (defaultAnswerProperty, isDefault);
}

bool MessageBoxWindow::ButtonLookAndFeel::isDefaultAnswer (juce::Button& button)
{
    // A button that never had the property set reads as not the default.
    return button.getProperties()[defaultAnswerProperty];
}

void MessageBoxWindow::ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                const juce::Colour&, bool, bool shouldDrawButtonAsDown)
{
    // The background colour and highlight flag passed in are ignored; every button gets the same
    // grey face.
    constexpr float cornerSize = 4.0f;
    const auto bounds = button.getLocalBounds().toFloat().reduced (1.0f);

    // The face alpha is 0.2, or 0.1 when disabled; pressing doubles it to 0.4 and hovering raises
    // it to 0.3.
    auto face = Colours::grey.withAlpha (0.2f).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    if (shouldDrawButtonAsDown)
        face = face.withMultipliedAlpha (2.0f);
    else if (button.isMouseOver (false))
        face = face.withMultipliedAlpha (1.5f);

    g.setColour (face);
    g.fillRoundedRectangle (bounds, cornerSize);

    // The 1.5-pixel outline's half-width of 0.75 fits inside the 1-pixel inset taken from the
    // bounds.
    if (isDefaultAnswer (button))
    {
        g.setColour (Colours::accentOrange);
        g.drawRoundedRectangle (bounds, cornerSize, 1.5f);
    }
}

// Every button gets the same default font, whatever its height.
juce::Font MessageBoxWindow::ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return LookAndFeel::makeDefaultFont();
}
} // namespace Tavlen
