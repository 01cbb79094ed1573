#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace lumox
{

/**
    A fixed-size queue of parameter values the host is still to be told of: the changes made off
    the message thread (the processor's own changes on the audio thread, host calls under the
    message-manager lock), handed to the message thread in their order.

    Any number of threads may write at once without allocating, locking or waiting; one thread
    reads. When the queue is full the newest value of each id is still kept, in a slot per id,
    and read after what the queue holds: the host may miss intermediate values then, but it
    always ends on the last one.
*/
class HostNotificationQueue
{
public:
    static constexpr size_t capacity = 1024;

    /** Ids 0 .. maxIds - 1 have a slot for their newest value; others are dropped when full. */
    static constexpr int maxIds = 3000;

    struct Entry
    {
        int id = 0;
        float value = 0.0f;
        std::uint64_t stamp = 0; ///< the writer's mark, read back with the value
    };

    /** Message thread (owned by the processor or the controller). */
    HostNotificationQueue();

    /** Appends the value with the writer's stamp. False when the queue was full, or the id
        already waits in its slot: the value and stamp then replace those in the id's slot (or
        are dropped for an id without one). Any thread. */
    bool push (int id, float value, std::uint64_t stamp = 0);

    /** Takes the oldest queued value, else the value of an id waiting in its slot; false when
        there is nothing, or nothing yet (a writer is still filling a queued place, which comes
        before the waiting values). The newest value of an id may be read twice, never an older
        one after it. The one reading thread. */
    bool pop (Entry& out);

private:
    bool popQueued (Entry& out);
    bool popWaiting (Entry& out);

    static_assert ((capacity & (capacity - 1)) == 0, "a power of two");
    static constexpr size_t mask = capacity - 1;

    struct Cell
    {
        std::atomic<size_t> sequence{0};
        Entry entry;
    };

    /** The newest value of an id that did not fit in the queue. */
    struct Slot
    {
        std::atomic<bool> waiting{false};
        std::atomic<float> value{0.0f};
        std::atomic<std::uint64_t> stamp{0};
    };

    void fillSlot (Slot& slot, float value, std::uint64_t stamp);

    std::array<Cell, capacity> m_cells;
    alignas (64) std::atomic<size_t> m_writePosition{0};
    alignas (64) std::atomic<size_t> m_readPosition{0};
    std::array<Slot, maxIds> m_slots;
    std::atomic<bool> m_anyWaiting{false};
    int m_scanPosition = -1; // the reader's walk over the slots; -1 between walks
};

} // namespace lumox
