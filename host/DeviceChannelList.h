#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{

/**
    The list of a device's input or output channels, each row a tick box; a click on the row
    turns the channel on or off in the device manager's set-up.
*/
class DeviceChannelList : public juce::ListBox, private juce::ListBoxModel
{
public:
    static constexpr int rowHeight = 24;

    /** The input list (isInput) or the output list of the manager's current device, keeping
        at least minChannels and at most maxChannels on. Message thread. */
    DeviceChannelList (juce::AudioDeviceManager& manager, bool isInput, int minChannels,
                       int maxChannels);

    /** Reads the channel names and their states again. Message thread. */
    void refresh();

    /** The height that shows every row up to maxHeight, but at least two rows. Message
        thread. */
    int getBestHeight (int maxHeight) const;

    /** Turns the channel of that row on or off. The last channels of the minimum stay on; a
        channel turned on at the maximum replaces the first one on (the highest one on, when the
        new channel lies before the first). Message thread. */
    void flipChannel (int row);

    /** Turns every channel 0..255 on, up to the maximum; or off, but for the first channels of
        the minimum. Message thread. */
    void setAllChannels (bool on);

private:
    int getNumRows() override { return m_names.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override { flipChannel (row); }
    bool isChannelOn (int index) const;
    void applyChannels (const juce::BigInteger& channels);

    juce::AudioDeviceManager& m_manager;
    const bool m_isInput;
    const int m_minChannels, m_maxChannels;
    juce::StringArray m_names;
};

} // namespace lumox::host
