#include "host/RoutingMatrix.h"

namespace lumox::host
{

RoutingMatrix::RoutingMatrix (int pluginChannelCount)
    : m_edited ((size_t)juce::jmax (0, pluginChannelCount)), m_mix (getChannelCount(), 512)
{
    for (int c = 0; c < getChannelCount() && c < maxInputs; ++c)
        m_edited[(size_t)c].set ((size_t)c);
    m_slots.fill (m_edited);
}

void RoutingMatrix::setRouting (int channel, int input, bool on)
{
    if (channel < 0 || channel >= getChannelCount() || input < 0 || input >= maxInputs)
        return;
    m_edited[(size_t)channel].set ((size_t)input, on);
}

bool RoutingMatrix::isRouted (int channel, int input) const
{
    if (channel < 0 || channel >= getChannelCount() || input < 0 || input >= maxInputs)
        return false;
    return m_edited[(size_t)channel].test ((size_t)input);
}

void RoutingMatrix::setRows (const Rows& rows)
{
    if (rows.size() == m_edited.size())
        m_edited = rows;
}

void RoutingMatrix::publish()
{
    // Same sizes: the copy reuses the slot's storage.
    m_slots[(size_t)m_writeSlot] = m_edited;
    m_writeSlot =
        m_handedOver.exchange (m_writeSlot | freshFlag, std::memory_order_acq_rel) & slotMask;
}

void RoutingMatrix::prepare (int maximumBlockLength)
{
    m_mix.setSize (getChannelCount(), juce::jmax (1, maximumBlockLength), false, false, true);
}

void RoutingMatrix::mixInputsToChannels (float* const* channels, int inputCount, int sampleCount)
{
    if ((m_handedOver.load (std::memory_order_acquire) & freshFlag) != 0)
        m_readSlot = m_handedOver.exchange (m_readSlot, std::memory_order_acq_rel) & slotMask;
    const auto& rows = m_slots[(size_t)m_readSlot];
    const int part = m_mix.getNumSamples();
    for (int offset = 0; offset < sampleCount; offset += part)
        mixPart (channels, rows, inputCount, offset, juce::jmin (part, sampleCount - offset));
}

void RoutingMatrix::mixPart (float* const* channels, const Rows& rows, int inputCount, int offset,
                             int length)
{
    const int count = getChannelCount();
    const int routable = juce::jmin (inputCount, maxInputs);
    for (int c = 0; c < count; ++c)
    {
        m_mix.clear (c, 0, length);
        for (int i = 0; i < routable; ++i)
            if (rows[(size_t)c].test ((size_t)i))
                m_mix.addFrom (c, 0, channels[i] + offset, length);
    }
    for (int c = 0; c < count; ++c)
        juce::FloatVectorOperations::copy (channels[c] + offset, m_mix.getReadPointer (c), length);
}

} // namespace lumox::host
