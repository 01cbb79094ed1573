#pragma once

#include "widgets/gl/RenderLock.h"

namespace lumox
{

/** Holds a RenderLock for its own lifetime when it could take it. */
class ScopedRenderLock
{
public:
    enum Wait
    {
        tryOnce = 0,
        waitUntilAcquired = 1
    };

    /** Tries at construction; with waitUntilAcquired it repeats the attempt, yielding the
        processor between attempts, until it is granted. Any thread. */
    ScopedRenderLock (RenderLock& lock, RenderLock::Mode mode, Wait wait);

    /** Releases only what was acquired. */
    ~ScopedRenderLock();

    /** Thread of the holder. */
    bool isAcquired() const { return m_acquired; }

private:
    RenderLock& m_lock;
    const RenderLock::Mode m_mode;
    bool m_acquired = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedRenderLock)
};

} // namespace lumox
