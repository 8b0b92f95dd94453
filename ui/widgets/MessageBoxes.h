#pragma once

// The operating system's message boxes through which the user interface talks to the user: a
// yes/no question and a one-button message, and one function per message holding its texts.
//
// Every box is asynchronous: the functions return at once and the answer arrives later, on the
// message thread, as the zero-based position of the pressed button in the order the buttons were
// added ("YES" 0, "NO" 1; "OK" 0). An empty callback is simply not called. The associated
// component may be null: the box then has no owner window. Message thread only.
//
// Each box is first described as juce::MessageBoxOptions by a make...Options function, which the
// show functions hand to the framework; the descriptions can be inspected without a display.
// Where the system has no message boxes (Linux) the framework asks the look-and-feel for one:
// Tavlen::LookAndFeel makes a Tavlen::MessageBoxWindow (framed buttons, "NO" as the default
// answer of a question, centred on the plug-in window and kept on the screen).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tavlen
{
using MessageBoxCallback = std::function<void (int buttonIndex)>;

//==============================================================================
// A question box with the buttons "YES" then "NO".
juce::MessageBoxOptions makeYesNoOptions (const juce::String& title, const juce::String& message,
                                          juce::Component* associatedComponent);

// A box with the one button "OK".
juce::MessageBoxOptions makeMessageOptions (const juce::String& title, const juce::String& message,
                                            juce::Component* associatedComponent,
                                            juce::MessageBoxIconType iconType);

// The boxes of the named messages below.
juce::MessageBoxOptions makePresetOverwriteOptions (const juce::String& presetName,
                                                    juce::Component* associatedComponent);
juce::MessageBoxOptions makePresetNewerVersionOptions (const juce::String& presetName,
                                                       juce::Component* associatedComponent);
juce::MessageBoxOptions makeUserManualNotFoundOptions (juce::Component* associatedComponent);
juce::MessageBoxOptions makeImpulseResponsePathTooLongOptions (juce::Component* associatedComponent);
juce::MessageBoxOptions makeImpulseResponseFormatUnknownOptions (juce::Component* associatedComponent);

//==============================================================================
// The position of the pressed button in a box of numButtons buttons, from the result that the
// framework's box reports on this platform. On Linux the framework has no native boxes and its
// stand-in numbers a two-button box's buttons 1 and 0 (three buttons: 1, 2, 0); elsewhere the
// result already is the position.
int pressedButtonIndex (int frameworkResult, int numButtons);

// Shows the box asynchronously; the callback receives the position of the pressed button.
void showMessageBox (const juce::MessageBoxOptions& options, MessageBoxCallback callback);

//==============================================================================
void showYesNo (const juce::String& title, const juce::String& message, juce::Component* associatedComponent,
                MessageBoxCallback callback);

void showMessage (const juce::String& title, const juce::String& message, juce::Component* associatedComponent,
                  MessageBoxCallback callback, juce::MessageBoxIconType iconType);

// "<preset name> is already exist." - asked before a preset file is overwritten; 0 means overwrite.
void confirmPresetOverwrite (const juce::String& presetName, juce::Component* associatedComponent,
                             MessageBoxCallback callback);

// A loaded preset was written by a newer version of the product; points to the downloads page.
void showPresetNewerVersionWarning (const juce::String& presetName, juce::Component* associatedComponent,
                                    MessageBoxCallback callback);

void showUserManualNotFound (juce::Component* associatedComponent);

void showImpulseResponsePathTooLong (juce::Component* associatedComponent);

void showImpulseResponseFormatUnknown (juce::Component* associatedComponent);
} // namespace Tavlen
