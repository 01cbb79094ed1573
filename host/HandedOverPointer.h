#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace lumox::host
{

/**
    A pointer the message thread hands to a device thread that never waits for it. The device
    thread takes it with acquire() and holds it as in use until release(); the message thread
    swaps it with exchange(), which waits, if need be, until no pass of the device thread uses
    the old one, so that the old one may then be stopped or released.

    All accesses are sequentially consistent: the device thread writes its mark and then reads
    the pointer again, the message thread writes the pointer and then reads the mark, and with a
    weaker order each could miss the other's write.
*/
template <typename T> class HandedOverPointer
{
public:
    /** The pointer handed over last. Any thread. */
    T* get() const { return m_current.load(); }

    /** The pointer handed over last, marked as in use until release(). Never waits. Device
        thread. */
    T* acquire()
    {
        // Marked before it is read again, so that the message thread, which swaps the pointer
        // before it looks at the mark, never misses a pass that still uses the old one.
        auto* pointer = m_current.load();
        for (;;)
        {
            m_inUse.store (pointer);
            auto* const now = m_current.load();
            if (now == pointer)
                return pointer;
            pointer = now;
        }
    }

    /** Ends the use acquire() began. Device thread. */
    void release() { m_inUse.store (nullptr); }

    /** Hands that pointer (or none) over and answers the one before, once no pass that took it
        uses it any more. Message thread. */
    T* exchange (T* next)
    {
        auto* const old = m_current.exchange (next);
        if (old == nullptr || old == next)
            return old;
        while (m_inUse.load() == old)
            juce::Thread::sleep (1);
        return old;
    }

private:
    std::atomic<T*> m_current{nullptr};
    std::atomic<T*> m_inUse{nullptr};
};

} // namespace lumox::host
