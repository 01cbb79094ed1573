/*
 * Hands index and value edits from several pushing threads to one popping thread through a fixed
 * ring, without locks. A slot's ticket equals the position when it is free for that push, and
 * position + 1 when its edit is ready to pop.
 */
#include "processor/formats/vst3/PendingEditQueue.h"

namespace lumox
{

PendingEditQueue::PendingEditQueue()
{
    for (std::uint32_t i = 0; i < capacity; ++i)
        m_slots[i].ticket.store (i, std::memory_order_relaxed);
}

bool PendingEditQueue::push (int index, float value)
{
    auto position = m_pushPosition.load (std::memory_order_relaxed);
    for (;;)
    {
        auto& slot = m_slots[position & (capacity - 1)];
        const auto ticket = slot.ticket.load (std::memory_order_acquire);
        // Differences of wrapping positions: negative while the slot still holds an edit of
        // the previous round, positive when another producer took this position first.
        const auto ahead = (std::int32_t) (ticket - position);
        if (ahead < 0)
            return false;
        if (ahead > 0)
        {
            position = m_pushPosition.load (std::memory_order_relaxed);
            continue;
        }
        // Winning the exchange reserves the slot for this producer; the edit becomes visible only
        // with the release store below.
        if (!m_pushPosition.compare_exchange_weak (position, position + 1,
                                                   std::memory_order_relaxed))
            continue;
        slot.index = index;
        slot.value = value;
        slot.ticket.store (position + 1, std::memory_order_release);
        return true;
    }
}

bool PendingEditQueue::pop (int& index, float& value)
{
    auto& slot = m_slots[m_popPosition & (capacity - 1)];
    if (slot.ticket.load (std::memory_order_acquire) != m_popPosition + 1)
        return false;
    index = slot.index;
    value = slot.value;
    // Frees the slot for the next round: with a capacity of 8, slot 3 goes from 3 to 4 when pushed
    // and to 11 when popped.
    slot.ticket.store (m_popPosition + capacity, std::memory_order_release);
    ++m_popPosition;
    return true;
}

} // namespace lumox
