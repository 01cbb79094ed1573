#include "processor/base/HostNotificationQueue.h"

namespace lumox
{

// A cell whose sequence equals the write position is free for that position; once written its
// sequence is position + 1, which the reader of that position waits for; once read it becomes
// position + capacity, free for the writer one lap later.

HostNotificationQueue::HostNotificationQueue()
{
    for (size_t i = 0; i < capacity; ++i)
        m_cells[i].sequence.store (i, std::memory_order_relaxed);
}

bool HostNotificationQueue::push (int id, float value, std::uint64_t stamp)
{
    const bool hasSlot = id >= 0 && id < maxIds;
    // An id already waiting in its slot stays there, so its newest value is read last.
    if (hasSlot && m_slots[(size_t)id].waiting.load (std::memory_order_acquire))
    {
        fillSlot (m_slots[(size_t)id], value, stamp);
        return false;
    }

    size_t position = m_writePosition.load (std::memory_order_relaxed);
    for (;;)
    {
        Cell& cell = m_cells[position & mask];
        const size_t sequence = cell.sequence.load (std::memory_order_acquire);
        const auto lag = (std::ptrdiff_t) (sequence - position);
        if (lag < 0)
            break; // the reader is a whole lap behind: full
        if (lag > 0)
        {
            position = m_writePosition.load (std::memory_order_relaxed);
            continue; // another writer took this position
        }
        if (m_writePosition.compare_exchange_weak (position, position + 1,
                                                   std::memory_order_relaxed))
        {
            cell.entry = {id, value, stamp};
            cell.sequence.store (position + 1, std::memory_order_release);
            return true;
        }
    }

    if (hasSlot)
        fillSlot (m_slots[(size_t)id], value, stamp);
    return false;
}

void HostNotificationQueue::fillSlot (Slot& slot, float value, std::uint64_t stamp)
{
    // The waiting mark comes last: a reader that took the slot before it reads it again.
    slot.value.store (value, std::memory_order_release);
    slot.stamp.store (stamp, std::memory_order_release);
    slot.waiting.store (true, std::memory_order_release);
    m_anyWaiting.store (true, std::memory_order_release);
}

bool HostNotificationQueue::pop (Entry& out)
{
    return popQueued (out) || popWaiting (out);
}

bool HostNotificationQueue::popQueued (Entry& out)
{
    size_t position = m_readPosition.load (std::memory_order_relaxed);
    Cell& cell = m_cells[position & mask];
    const size_t sequence = cell.sequence.load (std::memory_order_acquire);
    if (sequence != position + 1)
        return false; // nothing written here yet
    out = cell.entry;
    m_readPosition.store (position + 1, std::memory_order_relaxed);
    cell.sequence.store (position + capacity, std::memory_order_release);
    return true;
}

bool HostNotificationQueue::popWaiting (Entry& out)
{
    if (m_scanPosition < 0)
    {
        if (!m_anyWaiting.exchange (false, std::memory_order_acq_rel))
            return false;
        m_scanPosition = 0;
    }
    for (; m_scanPosition < maxIds; ++m_scanPosition)
    {
        Slot& slot = m_slots[(size_t)m_scanPosition];
        if (!slot.waiting.load (std::memory_order_acquire))
            continue;
        // Seen after the id's writer filled its slot, so every entry that writer queued before
        // has claimed its place by now. Those are older and come first, also while a writer
        // is still filling a place in front of them.
        if (m_writePosition.load (std::memory_order_acquire) !=
            m_readPosition.load (std::memory_order_relaxed))
            return false;
        slot.waiting.exchange (false, std::memory_order_acq_rel);
        out = {m_scanPosition++, slot.value.load (std::memory_order_acquire),
               slot.stamp.load (std::memory_order_acquire)};
        return true;
    }
    m_scanPosition = -1;
    return false;
}

} // namespace lumox
