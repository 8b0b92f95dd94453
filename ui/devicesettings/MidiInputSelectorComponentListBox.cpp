#include "ui/devicesettings/MidiInputSelectorComponentListBox.h"

#include "ui/devicesettings/DeviceListRowText.h"

namespace Tavlen
{
using MidiList = AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox;

MidiList::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& dm, const juce::String& noItemsText)
    : juce::ListBox ({}, nullptr), deviceManager (dm), noItemsMessage (noItemsText)
{
    updateDevices();
    setModel (this);
    setOutlineThickness (1);
}

void MidiList::updateDevices()
{
    items = juce::MidiInput::getAvailableDevices();
}

void MidiList::paint (juce::Graphics& g)
{
    juce::ListBox::paint (g);

    if (items.isEmpty())
    {
        g.setColour (juce::Colours::grey);
        g.setFont (0.5f * (float) getRowHeight());
        g.drawText (noItemsMessage, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
    }
}

int MidiList::getNumRows()
{
    return items.size();
}

void MidiList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    if (rowIsSelected)
        g.fillAll (findColour (juce::TextEditor::highlightColourId).withMultipliedAlpha (0.3f));

    const auto& item = items.getReference (row);
    const bool enabled = deviceManager.isMidiInputDeviceEnabled (item.identifier);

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
    deviceManager.setMidiInputDeviceEnabled (identifier, ! deviceManager.isMidiInputDeviceEnabled (identifier));
}
} // namespace Tavlen
