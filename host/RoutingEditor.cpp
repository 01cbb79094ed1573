/*
 * Changes the routing matrix by moving one input at a time, and builds presets and saved routings
 * from such moves. The private steps, moveInput, applyOrder and applyPreset, do not publish; the
 * public edits call them and publish afterwards. A new edit should keep to this, or a preset could
 * be heard half applied.
 */
#include "host/RoutingEditor.h"

#include "engine/ChannelOrder.h"
#include "host/HostPropertyKeys.h"

namespace lumox::host
{

// The position is the channel index and the text is the key in the settings file, so changing
// either misreads routings already saved.
const juce::StringArray RoutingEditor::channelKeys{"L", "R", "C", "LFE", "Ls", "Rs", "Lrs", "Rrs"};

RoutingEditor::RoutingEditor (RoutingMatrix& matrix, int rows, int columns)
    : m_matrix (matrix), m_rows (rows), m_columns (columns)
{
}

void RoutingEditor::setChannelInput (int input, int channel)
{
    moveInput (input, channel);
    m_matrix.publish();
}

// With channel 0 on input 0 and channel 2 on input 2, moving input 2 to channel 0 gives channel 2
// input 0. If channel 0 had no input, channel 2 is left without one. Moving an input to the
// channel it already feeds clears the route and sets it again.
void RoutingEditor::moveInput (int input, int channel)
{
    // A stored value outside the matrix would otherwise take the channel's input away.
    if (input < 0 || input >= RoutingMatrix::maxInputs || channel < 0 ||
        channel >= m_matrix.getChannelCount())
        return;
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

// Each step is a swap, so when the row names distinct channels, a later step leaves the inputs
// already placed alone.
void RoutingEditor::applyOrder (int routingOption, int inputs)
{
    for (int k = 0; k < inputs; ++k)
        moveInput (k, channelOrderTable[routingOption][k]);
}

void RoutingEditor::applyPreset (bool is71, int index)
{
    if (is71 && index >= 0 && index < (int)std::size (presets71))
        applyOrder (presets71[index], 8);
    else if (!is71 && index >= 0 && index < (int)std::size (presets51))
        applyOrder (presets51[index], 6);
}

void RoutingEditor::apply51Preset (int index)
{
    applyPreset (false, index);
    m_matrix.publish();
}

void RoutingEditor::apply71Preset (int index)
{
    applyPreset (true, index);
    m_matrix.publish();
}

void RoutingEditor::loadChannelInputs (const juce::PropertySet& properties)
{
    const int channels = juce::jmin (m_matrix.getChannelCount(), channelKeys.size());
    // A missing key reads as -1, which moveInput ignores. If two channels saved the same input,
    // the later one gets it and the earlier one takes the input the later one had.
    for (int c = 0; c < channels; ++c)
        moveInput (properties.getIntValue (channelKeys[c], -1), c);
    m_matrix.publish();
}

void RoutingEditor::storeChannelInputs (juce::PropertySet& properties) const
{
    const int channels = juce::jmin (m_matrix.getChannelCount(), channelKeys.size());
    for (int c = 0; c < channels; ++c)
    {
        // Removed first, so a channel that no longer has an input does not keep an old key.
        properties.removeValue (channelKeys[c]);
        for (int row = 0; row < m_rows; ++row)
            if (m_matrix.isRouted (c, row))
                properties.setValue (channelKeys[c], row);
    }
}

RoutingEditor::PresetKind RoutingEditor::presetKindFor (int channels)
{
    if (channels == 8)
        return PresetKind::surround71;
    return channels <= 6 ? PresetKind::surround51 : PresetKind::none;
}

const char* RoutingEditor::presetKeyFor (int channels)
{
    const auto kind = presetKindFor (channels);
    if (kind == PresetKind::none)
        return nullptr;
    return kind == PresetKind::surround71 ? HostPropertyKeys::routing71
                                          : HostPropertyKeys::routing51;
}

int RoutingEditor::savedPresetIndex (const juce::PropertySet& properties, int channels)
{
    const auto* key = presetKeyFor (channels);
    return key != nullptr ? properties.getIntValue (key, 0) : -1;
}

void RoutingEditor::storePresetIndex (juce::PropertySet& properties, int channels, int index)
{
    if (const auto* key = presetKeyFor (channels))
        properties.setValue (key, index);
}

int RoutingEditor::restoreSavedRouting (const juce::PropertySet& properties)
{
    const int channels = m_matrix.getChannelCount();
    const int saved = savedPresetIndex (properties, channels);
    if (saved < 0)
        return saved;
    const bool is71 = presetKindFor (channels) == PresetKind::surround71;
    // An index outside the presets applies nothing.
    applyPreset (is71, saved);
    // Custom is one past the last preset (3 for 5.1, 6 for 7.1), so applyPreset changed nothing
    // and the saved inputs are moved within the routing the matrix already had.
    if (saved == (is71 ? custom71 : custom51))
        loadChannelInputs (properties);
    m_matrix.publish();
    return saved;
}

} // namespace lumox::host
