#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace lumox
{

/**
    The parameter edits that arrive off the message thread (the audio thread's automation outputs
    and transport pulses, host calls made under the message-manager lock) until the message
    thread sends them to the host: a fixed ring into which any number of threads may push at
    once, drained by one thread. Pushing never allocates, locks or waits.
*/
class PendingEditQueue
{
public:
    static constexpr std::uint32_t capacity = 1024;

    PendingEditQueue();

    /** Queues one edit; false, dropping it, when the queue is full. Any thread. */
    bool push (int index, float value);

    /** Takes the oldest edit that is completely written; false when there is none. The one
        draining thread (the message thread). */
    bool pop (int& index, float& value);

private:
    /** An edit and the ticket that says whose turn the slot is: the push position it waits
        for, that position + 1 once written, and the next round's position once taken. */
    struct Slot
    {
        std::atomic<std::uint32_t> ticket{0};
        int index = 0;
        float value = 0.0f;
    };

    static_assert ((capacity & (capacity - 1)) == 0, "positions wrap by masking");

    std::array<Slot, capacity> m_slots;
    std::atomic<std::uint32_t> m_pushPosition{0};
    std::uint32_t m_popPosition = 0;
};

} // namespace lumox
