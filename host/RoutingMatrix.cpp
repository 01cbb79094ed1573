/*
 * Adds device inputs into plug-in channels by a bit matrix that one thread edits while another
 * mixes. Three prepared slots rotate between the threads: the writer owns one, the reader owns
 * one, and the third sits in m_handedOver. The three indices stay a permutation of 0, 1 and 2, so
 * neither thread touches the other's slot.
 */
#include "host/RoutingMatrix.h"

namespace lumox::host
{

// A negative count gives an empty matrix, and channels from 128 on start with no input. Filling
// the slots gives each its full storage before the first block and makes mixing valid before any
// publish().
RoutingMatrix::RoutingMatrix (int pluginChannelCount)
    : m_edited ((size_t)juce::jmax (0, pluginChannelCount))
{
    for (int c = 0; c < getChannelCount() && c < maxInputs; ++c)
        m_edited[(size_t)c].set ((size_t)c);
    m_slots.fill (m_edited);
}

void RoutingMatrix::setRouting (int channel, int input, bool on)
{
    // The casts below would turn a negative index into a huge one, and the vector access has no
    // check of its own.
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
    // The row count never changes after construction, so getChannelCount() also holds for the rows
    // of each slot.
    if (rows.size() == m_edited.size())
        m_edited = rows;
}

void RoutingMatrix::publish()
{
    // Same sizes: the copy reuses the slot's storage.
    m_slots[(size_t)m_writeSlot] = m_edited;
    // First call: slot 0 is filled, 0 | 4 goes in, 2 comes out and is written next. If the reader
    // has not taken slot 0 by the second call, that call gets 4 & 3 = 0 back and the older routing
    // is dropped unread.
    m_writeSlot =
        m_handedOver.exchange (m_writeSlot | freshFlag, std::memory_order_acq_rel) & slotMask;
}

void RoutingMatrix::mixInputsToChannels (const float* const* inputs, int inputCount, int firstInput,
                                         float* const* channels, int sampleCount)
{
    // Without the flag test a block with nothing new would swap its current routing for a stale
    // one. Only this thread clears the flag, so a publish() between the load and the exchange just
    // yields a newer routing.
    if ((m_handedOver.load (std::memory_order_acquire) & freshFlag) != 0)
        m_readSlot = m_handedOver.exchange (m_readSlot, std::memory_order_acq_rel) & slotMask;
    const auto& rows = m_slots[(size_t)m_readSlot];
    const int routable = juce::jmin (inputCount, maxInputs);
    for (int c = 0; c < getChannelCount(); ++c)
    {
        // The sums build up in place, so an input buffer must not double as a channel buffer: it
        // would be cleared before it is read.
        juce::FloatVectorOperations::clear (channels[c], sampleCount);
        for (int i = 0; i < routable; ++i)
            if (rows[(size_t)c].test ((size_t)i))
                juce::FloatVectorOperations::add (channels[c], inputs[i] + firstInput, sampleCount);
    }
}

} // namespace lumox::host
