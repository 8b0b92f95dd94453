#pragma once

#include "ui/widgets/Tavlen4StateButton3PDT.h"

// A Tavlen4StateButton3PDT with a right-button menu for MIDI learning. A right-button press does
// nothing; its release opens, asynchronously, a menu of "Learn" and "Clear Controllers", and the
// chosen item is broadcast as
//     "Tavlen4StateButton3PDTMidiLearn midiLearn paramName:<name>"
//     "Tavlen4StateButton3PDTMidiLearn midiClear paramName:<name>"
// A dismissed menu, or one that closes after the button is gone, broadcasts nothing. Every other
// mouse press and release is the framework button's.
class Tavlen4StateButton3PDTMidiLearn : public Tavlen4StateButton3PDT,
                                        public juce::ActionBroadcaster
{
public:
    explicit Tavlen4StateButton3PDTMidiLearn (const juce::String& name);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    enum MenuItem { learnItem = 1, clearItem = 2 };

    void showMidiLearnMenu();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tavlen4StateButton3PDTMidiLearn)
};
