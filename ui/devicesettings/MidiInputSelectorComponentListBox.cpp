/*
 * Implements the MIDI input list, which acts as its own model. Rows come from the
 * MidiDeviceAccess's input list. Each paint asks that same access whether the row's device is
 * enabled, and a tick-column click, a double-click or Return switch it through that access. The
 * list keeps no enabled state of its own, so what it shows follows the manager.
 */
#include "ui/devicesettings/MidiInputSelectorComponentListBox.h"

#include "ui/devicesettings/DeviceListRowText.h"

namespace Tavlen
{
using MidiList = AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox;

MidiList::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& dm, MidiDeviceAccess& midiDeviceAccess,
                                              const juce::String& noItemsText)
    : juce::ListBox ({}, nullptr), deviceManager (dm), midiDevices (midiDeviceAccess), noItemsMessage (noItemsText)
{
    // Devices are read before the list becomes its own model, so the first row count is already
    // right.
    updateDevices();
    setModel (this);
    setOutlineThickness (1);
}

void MidiList::updateDevices()
{
    items = midiDevices.getAvailableInputs();
}

void MidiList::paintOverChildren (juce::Graphics& g)
{
    juce::ListBox::paintOverChildren (g);

    if (items.isEmpty())
        drawNoItemsMessage (g, *this, noItemsMessage);
}

int MidiList::getNumRows()
{
    return items.size();
}

void MidiList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    // A selected row gets a 30 % tint of the highlight colour; other rows show the list's
    // background.
    if (rowIsSelected)
        g.fillAll (findColour (juce::TextEditor::highlightColourId).withMultipliedAlpha (0.3f));

    const auto& item = items.getReference (row);
    // Enablement is asked on every paint, not stored, so a change made elsewhere in the manager
    // shows on the next repaint.
    const bool enabled = midiDevices.isInputEnabled (deviceManager, item.identifier);

    // The tick column is one row height wide.
    const auto x = getRowHeight();
    const auto tickW = (float) height * 0.75f;

    getLookAndFeel().drawTickBox (g, *this, (float) x - tickW, ((float) height - tickW) * 0.5f, tickW, tickW,
                                  enabled, true, true, false);

    drawTextLayout (g, *this, item.name, { x + 5, 0, width - x - 5, height }, enabled);
}

void MidiList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);

    // A click right of the tick column only selects the row.
    if (e.x < getRowHeight())
        flipEnablement (row);
}

void MidiList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipEnablement (row);
}

void MidiList::returnKeyPressed (int row)
{
    flipEnablement (row);
}

void MidiList::flipEnablement (int row)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    // The manager's change message refreshes and repaints the list.
    const auto identifier = items[row].identifier;
    // The manager's current state is read at the moment of the click and the opposite is set.
    midiDevices.setInputEnabled (deviceManager, identifier, ! midiDevices.isInputEnabled (deviceManager, identifier));
}
} // namespace Tavlen
