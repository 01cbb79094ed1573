/*
 * Shows the current device's channels as rows with tick boxes and turns clicks into a new channel
 * mask for the device manager. The names are a copy taken by refresh(), so the number of rows
 * changes only there, while painting asks the device for the active channels each time.
 * flipChannel() and setAllChannels() both build a whole mask and pass it to applyChannels(), the
 * one place that writes the set-up.
 */
#include "host/DeviceChannelList.h"

namespace lumox::host
{

DeviceChannelList::DeviceChannelList (juce::AudioDeviceManager& manager, bool isInput,
                                      int minChannels, int maxChannels)
    : juce::ListBox (isInput ? "Input channels" : "Output channels"), m_manager (manager),
      m_isInput (isInput), m_minChannels (minChannels), m_maxChannels (maxChannels)
{
    setModel (this);
    setRowHeight (rowHeight);
    setOutlineThickness (1);
    refresh();
}

void DeviceChannelList::refresh()
{
    m_names.clear();
    if (auto* device = m_manager.getCurrentAudioDevice())
        m_names = m_isInput ? device->getInputChannelNames() : device->getOutputChannelNames();
    updateContent();
    repaint();
}

int DeviceChannelList::getBestHeight (int maxHeight) const
{
    // With five channels, rows of 24 and an outline of 1 this is 5 * 24 + 2 = 122, cut to
    // maxHeight; with no device two empty rows still give 50.
    const int rows = juce::jmax (2, m_names.size());
    const int border = 2 * getOutlineThickness();
    return juce::jmin (maxHeight, rows * getRowHeight() + border);
}

bool DeviceChannelList::isChannelOn (int index) const
{
    const auto* device = m_manager.getCurrentAudioDevice();
    if (device == nullptr)
        return false;
    const auto active =
        m_isInput ? device->getActiveInputChannels() : device->getActiveOutputChannels();
    return active[index];
}

void DeviceChannelList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (row < 0 || row >= m_names.size())
        return;
    auto& lf = getLookAndFeel();
    // In a row 24 high the box is 18 wide, 6 from the left and 3 from the top, and the text starts
    // at 32.
    const float box = (float)height * 0.75f;
    lf.drawTickBox (g, *this, (float)height - box, ((float)height - box) * 0.5f, box, box,
                    isChannelOn (row), true, false, false);
    g.setColour (findColour (juce::ListBox::textColourId));
    g.setFont ((float)height * 0.6f);
    const int textX = height + 8;
    g.drawText (m_names[row], textX, 0, width - textX - 2, height, juce::Justification::centredLeft,
                true);
}

void DeviceChannelList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    flipChannel (row);
}

void DeviceChannelList::applyChannels (const juce::BigInteger& channels)
{
    // Starts from the set-up in force, so that the device, its rate and the other direction's
    // channels stay as they are. The default flag must be cleared, since JUCE ignores the mask
    // while it is set. The true marks the set-up as the user's choice, which JUCE then includes in
    // its saved state.
    auto setup = m_manager.getAudioDeviceSetup();
    if (m_isInput)
    {
        setup.inputChannels = channels;
        setup.useDefaultInputChannels = false;
    }
    else
    {
        setup.outputChannels = channels;
        setup.useDefaultOutputChannels = false;
    }
    m_manager.setAudioDeviceSetup (setup, true);
}

void DeviceChannelList::flipChannel (int row)
{
    const auto* device = m_manager.getCurrentAudioDevice();
    if (device == nullptr || row < 0 || row >= m_names.size())
        return;
    auto channels =
        m_isInput ? device->getActiveInputChannels() : device->getActiveOutputChannels();
    const int count = channels.countNumberOfSetBits();
    // Turning off is refused at the minimum: with a minimum of 2 and two channels on, a click on
    // either changes nothing.
    if (channels[row])
    {
        if (count <= m_minChannels)
            return;
        channels.clearBit (row);
        applyChannels (channels);
        return;
    }
    // With a maximum of 2 and channels 2 and 5 on, a click on 7 drops 2 and leaves 5 and 7; a
    // click on 0 drops 5 and leaves 0 and 2.
    if (count >= m_maxChannels)
    {
        const int first = channels.findNextSetBit (0);
        channels.clearBit (row > first ? first : channels.getHighestBit());
    }
    channels.setBit (row);
    applyChannels (channels);
}

void DeviceChannelList::setAllChannels (bool on)
{
    juce::BigInteger channels;
    channels.setRange (0, juce::jmin (256, on ? m_maxChannels : m_minChannels), true);
    applyChannels (channels);
}

} // namespace lumox::host
