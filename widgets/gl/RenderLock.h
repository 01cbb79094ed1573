#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    The shared/exclusive lock between frames and the message thread.

    Each frame and each window refresh hold an OxOglComponent's render lock shared, trying once:
    they are skipped, never delayed, while an exclusive holder has it, and they may run side by
    side. Stopping the render thread and destroying the component hold it exclusively, waiting,
    so they wait for the running frame and keep new ones out. A waiting holder spins (yielding,
    never sleeping) because the holders it waits for are short.

    The lock orders nothing else: a shared holder never waits for it, so taking it cannot
    deadlock with the other locks of the toolkit.
*/
class RenderLock
{
public:
    enum Mode
    {
        shared = 0,
        exclusive = 1
    };

    RenderLock() = default;

    /** One attempt. Shared is granted without an exclusive holder; exclusive without any holder.
        Any thread. */
    bool tryAcquire (Mode mode);

    /** Gives back a hold granted by tryAcquire. Any thread. */
    void release (Mode mode);

    /** The current holders. Any thread; a snapshot. */
    int getSharedCount() const;
    bool isHeldExclusively() const;

private:
    juce::CriticalSection m_guard;
    juce::int32 m_sharedCount = 0;
    bool m_exclusive = false;

    JUCE_DECLARE_NON_COPYABLE (RenderLock)
};

} // namespace lumox
