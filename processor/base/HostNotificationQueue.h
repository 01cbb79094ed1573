#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace lumox
{

/**
    A fixed-size queue of parameter values the host is still to be told of: the changes the
    processor makes itself on the audio thread, handed to the message thread in their order.

    Bounded and lock-free for any number of writing and reading threads (each cell carries a
    sequence number that says whose turn it is); it never allocates after construction. A full
    queue refuses the value.
*/
class HostNotificationQueue
{
public:
    static constexpr size_t capacity = 1024;

    struct Entry
    {
        int id = 0;
        float value = 0.0f;
    };

    /** Message thread (owned by the processor). */
    HostNotificationQueue();

    /** Appends the value; false when the queue is full. Any thread. */
    bool push (int id, float value);

    /** Takes the oldest value; false when the queue is empty. Any thread. */
    bool pop (Entry& out);

private:
    static_assert ((capacity & (capacity - 1)) == 0, "a power of two");
    static constexpr size_t mask = capacity - 1;

    struct Cell
    {
        std::atomic<size_t> sequence{0};
        Entry entry;
    };

    std::array<Cell, capacity> m_cells;
    alignas (64) std::atomic<size_t> m_writePosition{0};
    alignas (64) std::atomic<size_t> m_readPosition{0};
};

} // namespace lumox
