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

bool HostNotificationQueue::push (int id, float value)
{
    size_t position = m_writePosition.load (std::memory_order_relaxed);
    for (;;)
    {
        Cell& cell = m_cells[position & mask];
        const size_t sequence = cell.sequence.load (std::memory_order_acquire);
        const auto lag = (std::ptrdiff_t) (sequence - position);
        if (lag < 0)
            return false; // the reader is a whole lap behind
        if (lag > 0)
        {
            position = m_writePosition.load (std::memory_order_relaxed);
            continue; // another writer took this position
        }
        if (m_writePosition.compare_exchange_weak (position, position + 1,
                                                   std::memory_order_relaxed))
        {
            cell.entry = {id, value};
            cell.sequence.store (position + 1, std::memory_order_release);
            return true;
        }
    }
}

bool HostNotificationQueue::pop (Entry& out)
{
    size_t position = m_readPosition.load (std::memory_order_relaxed);
    for (;;)
    {
        Cell& cell = m_cells[position & mask];
        const size_t sequence = cell.sequence.load (std::memory_order_acquire);
        const auto lag = (std::ptrdiff_t) (sequence - (position + 1));
        if (lag < 0)
            return false; // nothing written here yet
        if (lag > 0)
        {
            position = m_readPosition.load (std::memory_order_relaxed);
            continue; // another reader took this position
        }
        if (m_readPosition.compare_exchange_weak (position, position + 1,
                                                  std::memory_order_relaxed))
        {
            out = cell.entry;
            cell.sequence.store (position + capacity, std::memory_order_release);
            return true;
        }
    }
}

} // namespace lumox
