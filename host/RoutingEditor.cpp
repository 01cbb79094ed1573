#include "host/RoutingEditor.h"

#include "engine/ChannelOrder.h"

namespace lumox::host
{

const juce::StringArray RoutingEditor::channelKeys{"L", "R", "C", "LFE", "Ls", "Rs", "Lrs", "Rrs"};

RoutingEditor::RoutingEditor (RoutingMatrix& matrix, int rows, int columns)
    : m_matrix (matrix), m_rows (rows), m_columns (columns)
{
}

void RoutingEditor::setChannelInput (int input, int channel)
{
    // A stored value outside the matrix would otherwise take the channel's input away.
    if (input < 0 || input >= RoutingMatrix::maxInputs || channel < 0 ||
        channel >= m_matrix.getChannelCount())
        return;
    const juce::ScopedLock lock (m_matrix.getLock());
    int previous = -1;
    for (int k = 0; k < m_rows; ++k)
        if (m_matrix.isRouted (channel, k))
        {
            m_matrix.setRouting (channel, k, false);
            previous = k;
            break;
        }
    for (int i = 0; i < m_columns; ++i)
        if (m_matrix.isRouted (i, input))
        {
            m_matrix.setRouting (i, input, false);
            if (previous >= 0)
                m_matrix.setRouting (i, previous, true);
            break;
        }
    m_matrix.setRouting (channel, input, true);
}

void RoutingEditor::applyOrder (int routingOption, int inputs)
{
    const juce::ScopedLock lock (m_matrix.getLock());
    for (int k = 0; k < inputs; ++k)
        setChannelInput (k, channelOrderTable[routingOption][k]);
}

void RoutingEditor::apply51Preset (int index)
{
    if (index >= 0 && index < (int)std::size (presets51))
        applyOrder (presets51[index], 6);
}

void RoutingEditor::apply71Preset (int index)
{
    if (index >= 0 && index < (int)std::size (presets71))
        applyOrder (presets71[index], 8);
}

void RoutingEditor::loadChannelInputs (const juce::PropertySet& properties)
{
    const juce::ScopedLock lock (m_matrix.getLock());
    const int channels = juce::jmin (m_matrix.getChannelCount(), channelKeys.size());
    for (int c = 0; c < channels; ++c)
        setChannelInput (properties.getIntValue (channelKeys[c], -1), c);
}

void RoutingEditor::storeChannelInputs (juce::PropertySet& properties) const
{
    const int channels = juce::jmin (m_matrix.getChannelCount(), channelKeys.size());
    for (int c = 0; c < channels; ++c)
    {
        properties.removeValue (channelKeys[c]);
        for (int row = 0; row < m_rows; ++row)
            if (m_matrix.isRouted (c, row))
                properties.setValue (channelKeys[c], row);
    }
}

} // namespace lumox::host
