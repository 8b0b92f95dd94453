/*
 * Implements the settings panel's channel lists, which act as their own model. refresh fills items
 * with the current device's input or output channel names, paired when stereo pairs are shown.
 * Painting and clicks then read the manager's current setup, with nothing cached. flipEnablement
 * edits a copy of that setup with flipBit's limits and hands it back to the manager, whose change
 * message makes the panel refresh.
 */
#include "ui/devicesettings/ChannelSelectorListBox.h"

#include "ui/devicesettings/DeviceListRowText.h"

namespace Tavlen
{
using ChannelList = AudioDeviceSettingsPanel::ChannelSelectorListBox;

ChannelList::ChannelSelectorListBox (const AudioDeviceSetupDetails& setupDetails, BoxType boxType,
                                     const juce::String& noItemsText)
    : juce::ListBox ({}, nullptr), setup (setupDetails), type (boxType), noItemsMessage (noItemsText)
{
    // The items are filled before the list becomes its own model, so the first row count the list
    // asks for already matches the device.
    refresh();
    setModel (this);
    setOutlineThickness (1);
}

void ChannelList::refresh()
{
    items.clear();

    if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
    {
        // With no current device, items stays empty and the list shows its no-items message.
        items = type == audioInputType ? currentDevice->getInputChannelNames()
                                       : currentDevice->getOutputChannelNames();

        if (setup.useStereoPairs)
        {
            juce::StringArray pairs;

            // Channels pair in twos. With three channels there are two rows: the first two names
            // as a pair, then the third name alone, trimmed.
            for (int i = 0; i < items.size(); i += 2)
            {
                if (i + 1 < items.size())
                    pairs.add (getNameForChannelPair (items[i], items[i + 1]));
                else
                    pairs.add (items[i].trim());
            }

            items = pairs;
        }
    }

    updateContent();
    repaint();
}

int ChannelList::getBestHeight (int maxHeight)
{
    // For a row height of 22 pixels, a maxHeight of 100 and 8 rows: 100 / 22 = 4, jlimit (2, 4, 8)
    // = 4, so 4 × 22 + 2 = 90 pixels.
    return getRowHeight() * juce::jlimit (2, juce::jmax (2, maxHeight / getRowHeight()), getNumRows())
         + getOutlineThickness() * 2;
}

juce::String ChannelList::getNameForChannelPair (const juce::String& name1, const juce::String& name2)
{
    juce::String commonBit;

    // The longest case-insensitive common prefix is kept, but j stops one short of name1's length,
    // so the whole of name1 is never taken as the prefix.
    for (int j = 0; j < name1.length(); ++j)
        if (name1.substring (0, j).equalsIgnoreCase (name2.substring (0, j)))
            commonBit = name1.substring (0, j);

    // The split falls only at whitespace: "input 11" and "input 12" share "input 1", which would
    // otherwise make "input 11 + 2".
    while (commonBit.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (commonBit.getLastCharacter()))
        commonBit = commonBit.dropLastCharacters (1);

    // Names without a shared prefix ending in whitespace, such as "Left" and "Right", give "Left +
    // Right" with nothing dropped.
    return name1.trim() + " + " + name2.substring (commonBit.length()).trim();
}

void ChannelList::flipEnablement (int row)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    // The setup is a copy. Nothing changes in the manager until the edited copy is passed back.
    auto config = setup.manager->getAudioDeviceSetup();
    const bool isInput = type == audioInputType;
    auto& channels = isInput ? config.inputChannels : config.outputChannels;
    const int minNumber = isInput ? setup.minNumInputChannels : setup.minNumOutputChannels;
    const int maxNumber = isInput ? setup.maxNumInputChannels : setup.maxNumOutputChannels;

    // Clearing the default flag makes the manager take the explicit channel bits that follow, not
    // its own default choice.
    if (isInput)
        config.useDefaultInputChannels = false;
    else
        config.useDefaultOutputChannels = false;

    if (setup.useStereoPairs)
    {
        // Channels 0 ... 255 as 128 pairs; both channels of a pair take the pair's state.
        juce::BigInteger pairs;

        for (int i = 0; i < 256; i += 2)
            pairs.setBit (i / 2, channels[i] || channels[i + 1]);

        // Row is the pair index and the limits are halved with integer division, so a maximum of 3
        // channels allows only 1 pair.
        flipBit (pairs, row, minNumber / 2, maxNumber / 2);

        for (int i = 0; i < 256; ++i)
            channels.setBit (i, pairs[i / 2]);
    }
    else
    {
        flipBit (channels, row, minNumber, maxNumber);
    }

    // The manager's change message refreshes the panel; an error is not reported here.
    setup.manager->setAudioDeviceSetup (config, true);
}

void ChannelList::flipBit (juce::BigInteger& channels, int index, int minNumber, int maxNumber)
{
    const auto numActive = channels.countNumberOfSetBits();

    // With a minimum of 1, the last active channel cannot be switched off and the click does
    // nothing.
    if (channels[index])
    {
        if (numActive > minNumber)
            channels.setBit (index, false);
    }
    else
    {
        // With a maximum of 2 and channels 1 and 3 on, switching on 5 drops channel 1 (5 > 1),
        // giving {3, 5}. Switching on 0 instead drops the highest, channel 3, giving {0, 1}.
        if (numActive >= maxNumber)
        {
            const auto firstActive = channels.findNextSetBit (0);
            channels.clearBit (index > firstActive ? firstActive : channels.getHighestBit());
        }

        channels.setBit (index, true);
    }
}

//==============================================================================
void ChannelList::paintOverChildren (juce::Graphics& g)
{
    juce::ListBox::paintOverChildren (g);

    if (items.isEmpty())
        drawNoItemsMessage (g, *this, noItemsMessage);
}

int ChannelList::getNumRows()
{
    return items.size();
}

void ChannelList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    // Every row is filled with the plain list background, so a selected row looks the same as any
    // other.
    g.fillAll (findColour (juce::ListBox::backgroundColourId));

    const auto config = setup.manager->getAudioDeviceSetup();
    const auto& channels = type == audioInputType ? config.inputChannels : config.outputChannels;
    // In stereo mode a pair shows as ticked when either of its two channels is on.
    const bool enabled = setup.useStereoPairs ? (channels[row * 2] || channels[row * 2 + 1])
                                              : channels[row];

    // The tick column is one row height wide.
    const auto x = getRowHeight();
    // At a 20-pixel row the tick box is 15 pixels square, right-aligned in the tick column and 2.5
    // pixels from the top.
    const auto tickW = (float) height * 0.75f;

    getLookAndFeel().drawTickBox (g, *this, (float) x - tickW, ((float) height - tickW) * 0.5f, tickW, tickW,
                                  enabled, true, true, false);

    // The name starts 5 pixels to the right of the tick column.
    drawTextLayout (g, *this, items[row], { x + 5, 0, width - x - 5, height }, enabled);
}

void ChannelList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);

    // A click right of the tick column only selects the row; only a click on the tick switches it.
    if (e.x < getRowHeight())
        flipEnablement (row);
}

void ChannelList::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipEnablement (row);
}

void ChannelList::returnKeyPressed (int row)
{
    flipEnablement (row);
}
} // namespace Tavlen
