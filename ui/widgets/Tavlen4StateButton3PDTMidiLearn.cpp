/*
 * mouseDown drops right presses so they never reach the foot-switch, mouseUp opens the menu on a
 * right release, and the menu's asynchronous result becomes an action message carrying the
 * component name. Listeners added through ActionBroadcaster receive these messages.
 */
#include "ui/widgets/Tavlen4StateButton3PDTMidiLearn.h"

Tavlen4StateButton3PDTMidiLearn::Tavlen4StateButton3PDTMidiLearn (const juce::String& name)
    : Tavlen4StateButton3PDT (name)
{
}

void Tavlen4StateButton3PDTMidiLearn::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    Tavlen4StateButton3PDT::mouseDown (e);
}

void Tavlen4StateButton3PDTMidiLearn::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        showMidiLearnMenu();
        return;
    }

    Tavlen4StateButton3PDT::mouseUp (e);
}

void Tavlen4StateButton3PDTMidiLearn::showMidiLearnMenu()
{
    juce::PopupMenu menu;
    // Item IDs start at 1 because a dismissed menu reports 0.
    menu.addItem (learnItem, "Learn");
    menu.addSeparator();
    menu.addItem (clearItem, "Clear Controllers");

    // The result arrives after this function has returned; the SafePointer turns null if the
    // button is deleted in the meantime.
    juce::Component::SafePointer<Tavlen4StateButton3PDTMidiLearn> safeThis (this);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis] (int result)
                        {
                            if (safeThis == nullptr)
                                return;

                            // A result of 0 from a dismissed menu matches neither item, so nothing
                            // is sent.
                            if (result == learnItem)
                                safeThis->sendActionMessage ("Tavlen4StateButton3PDTMidiLearn midiLearn paramName:"
                                                             + safeThis->getName());
                            else if (result == clearItem)
                                safeThis->sendActionMessage ("Tavlen4StateButton3PDTMidiLearn midiClear paramName:"
                                                             + safeThis->getName());
                        });
}
