/*
 * Builds the plug-in's message box options and shows them asynchronously as native message boxes.
 * The make functions only assemble options. The show functions pass them to showMessageBox, which
 * wraps any callback with pressedButtonIndex. As a result, callers get the pressed button's
 * left-to-right index, for example 0 for "YES" and 1 for "NO", whatever the platform returns.
 */
#include "ui/widgets/MessageBoxes.h"

#include "common/TavlenProduct.h"

namespace Tavlen
{
namespace
{
// The plug-in name set by the build, used as a title and inside the newer-version message.
const juce::String displayName { JucePlugin_Name };
} // namespace

//==============================================================================
juce::MessageBoxOptions makeYesNoOptions (const juce::String& title, const juce::String& message,
                                          juce::Component* associatedComponent)
{
    // The buttons are added in the order "YES", "NO", so after pressedButtonIndex "YES" is 0 and
    // "NO" is 1.
    return juce::MessageBoxOptions()
        .withTitle (title)
        .withIconType (juce::MessageBoxIconType::QuestionIcon)
        .withMessage (message)
        .withButton ("YES")
        .withButton ("NO")
        .withAssociatedComponent (associatedComponent);
}

juce::MessageBoxOptions makeMessageOptions (const juce::String& title, const juce::String& message,
                                            juce::Component* associatedComponent,
                                            juce::MessageBoxIconType iconType)
{
    return juce::MessageBoxOptions()
        .withTitle (title)
        .withIconType (iconType)
        .withMessage (message)
        .withButton ("OK")
        .withAssociatedComponent (associatedComponent);
}

juce::MessageBoxOptions makePresetOverwriteOptions (const juce::String& presetName,
                                                    juce::Component* associatedComponent)
{
    // The preset name begins the title; the message asks the question.
    return makeYesNoOptions (presetName + " is already exist.",
                             "Are you sure you want to overwrite this preset?",
                             associatedComponent);
}

juce::MessageBoxOptions makePresetNewerVersionOptions (const juce::String& presetName,
                                                       juce::Component* associatedComponent)
{
    // The message continues from the title, which is the preset name, and ends with the downloads
    // link on its own line.
    const auto message = "was made using a newer version of " + displayName + "\n"
                         + "To use this preset correctly, please install the newest version from: " + "\n"
                         + Product::downloadsPageLink;

    return makeMessageOptions (presetName, message, associatedComponent, juce::MessageBoxIconType::WarningIcon);
}

juce::MessageBoxOptions makeUserManualNotFoundOptions (juce::Component* associatedComponent)
{
    return makeMessageOptions (displayName, "User Manual not found", associatedComponent,
                               juce::MessageBoxIconType::WarningIcon);
}

juce::MessageBoxOptions makeImpulseResponsePathTooLongOptions (juce::Component* associatedComponent)
{
    return makeMessageOptions ("Impulse Response file name or location is too long",
                               "Please choose another location with shorter name or location.",
                               associatedComponent, juce::MessageBoxIconType::WarningIcon);
}

juce::MessageBoxOptions makeImpulseResponseFormatUnknownOptions (juce::Component* associatedComponent)
{
    return makeMessageOptions ("Impulse Response file format not recognised", "Please choose another file.",
                               associatedComponent, juce::MessageBoxIconType::WarningIcon);
}

//==============================================================================
int pressedButtonIndex (int frameworkResult, int numButtons)
{
#if JUCE_LINUX || JUCE_BSD
    // The framework shows its own alert window here, whose buttons return 1, 0 (two buttons) or
    // 1, 2, 0 (three buttons) from left to right; pressing Escape returns 0, the last button's
    // result. Passing those on unchanged would turn "NO" into the index of "YES".
    static_assert (JUCE_VERSION == 0x070005,
                   "Check how this JUCE version numbers the buttons of its Linux message boxes");

    // With two buttons, a result of 1 ("YES") becomes 0, and 0 ("NO", or Escape) becomes 1.
    if (numButtons == 2)
        return frameworkResult == 1 ? 0 : 1;

    // With three buttons, (1+2)%3 = 0, (2+2)%3 = 1 and (0+2)%3 = 2, so Escape maps to the last
    // button.
    if (numButtons == 3)
        return (frameworkResult + 2) % 3;

    // Any other button count is passed on unchanged.
    return frameworkResult;
#else
    juce::ignoreUnused (numButtons);
    return frameworkResult;
#endif
}

void showMessageBox (const juce::MessageBoxOptions& options, MessageBoxCallback callback)
{
    // Without a callback, the box is shown with an empty callback instead of a wrapper that would
    // call an empty std::function.
    if (callback == nullptr)
    {
        juce::NativeMessageBox::showAsync (options, MessageBoxCallback());
        return;
    }

    // The button count is captured when the box is shown, so the conversion uses the options the
    // box was built from.
    juce::NativeMessageBox::showAsync (options, [numButtons = options.getNumButtons(),
                                                 callback = std::move (callback)] (int result)
                                       { callback (pressedButtonIndex (result, numButtons)); });
}

//==============================================================================
void showYesNo (const juce::String& title, const juce::String& message, juce::Component* associatedComponent,
                MessageBoxCallback callback)
{
    showMessageBox (makeYesNoOptions (title, message, associatedComponent), std::move (callback));
}

void showMessage (const juce::String& title, const juce::String& message, juce::Component* associatedComponent,
                  MessageBoxCallback callback, juce::MessageBoxIconType iconType)
{
    showMessageBox (makeMessageOptions (title, message, associatedComponent, iconType), std::move (callback));
}

void confirmPresetOverwrite (const juce::String& presetName, juce::Component* associatedComponent,
                             MessageBoxCallback callback)
{
    showMessageBox (makePresetOverwriteOptions (presetName, associatedComponent), std::move (callback));
}

void showPresetNewerVersionWarning (const juce::String& presetName, juce::Component* associatedComponent,
                                    MessageBoxCallback callback)
{
    showMessageBox (makePresetNewerVersionOptions (presetName, associatedComponent), std::move (callback));
}

void showUserManualNotFound (juce::Component* associatedComponent)
{
    // Shows a warning with no answer expected, so it takes the callback-free branch of
    // showMessageBox.
    showMessageBox (makeUserManualNotFoundOptions (associatedComponent), {});
}

void showImpulseResponsePathTooLong (juce::Component* associatedComponent)
{
    showMessageBox (makeImpulseResponsePathTooLongOptions (associatedComponent), {});
}

void showImpulseResponseFormatUnknown (juce::Component* associatedComponent)
{
    showMessageBox (makeImpulseResponseFormatUnknownOptions (associatedComponent), {});
}
} // namespace Tavlen
