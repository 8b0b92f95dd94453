#pragma once

// One of the settings panel's two channel lists: the input or output channels of the manager's
// current device, singly or as stereo pairs, each row with a tick box that switches the channel
// (or pair) on or off within the panel's channel-count limits. The list is its own model. It is
// made, refreshed and deleted by its panel. Message thread only.

#include "ui/devicesettings/AudioDeviceSettingsPanel.h"

namespace Tavlen
{
class AudioDeviceSettingsPanel::ChannelSelectorListBox : public juce::ListBox,
                                                         private juce::ListBoxModel
{
public:
    enum BoxType
    {
        audioInputType,
        audioOutputType
    };

    ChannelSelectorListBox (const AudioDeviceSetupDetails& setup, BoxType type, const juce::String& noItemsText);

    // Re-reads the channel names from the manager's current device (none without one), pairs
    // them when the lists show stereo pairs, and updates and repaints the list.
    void refresh();

    // Row height times the number of rows, at least 2 and at most maxHeight / row height (but
    // never fewer than 2), plus the outline on both sides.
    int getBestHeight (int maxHeight);

    // "Output 1" and "Output 2" give "Output 1 + 2": the second name loses the part it shares
    // with the first, up to and including the last whitespace of that shared part.
    static juce::String getNameForChannelPair (const juce::String& name1, const juce::String& name2);

    // Switches the channel (or pair) of a row on or off and applies the new setup to the manager.
    // Rows outside the list do nothing.
    void flipEnablement (int row);

    // Switches bit index: off only while more than minNumber bits are on; on, after first
    // switching off the lowest active bit (or, when index is not above it, the highest) when
    // maxNumber bits or more are already on.
    static void flipBit (juce::BigInteger& channels, int index, int minNumber, int maxNumber);

    //==============================================================================
    // The list, then the empty-list message over it (and over the list's viewport).
    void paintOverChildren (juce::Graphics& g) override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

private:
    const AudioDeviceSetupDetails setup;
    const BoxType type;
    const juce::String noItemsMessage;
    juce::StringArray items;  // one text per row

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSelectorListBox)
};
} // namespace Tavlen
