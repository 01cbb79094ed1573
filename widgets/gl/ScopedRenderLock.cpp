/*
 * Ties a hold on a RenderLock to a scope: the constructor records whether it was granted, and the
 * destructor releases it in the same mode.
 */
#include "widgets/gl/ScopedRenderLock.h"

#include <thread>

namespace lumox
{

ScopedRenderLock::ScopedRenderLock (RenderLock& lock, RenderLock::Mode mode, Wait wait)
    : m_lock (lock), m_mode (mode)
{
    m_acquired = m_lock.tryAcquire (m_mode);
    while (!m_acquired && wait == waitUntilAcquired)
    {
        std::this_thread::yield();
        m_acquired = m_lock.tryAcquire (m_mode);
    }
}

ScopedRenderLock::~ScopedRenderLock()
{
    if (m_acquired)
        m_lock.release (m_mode);
}

} // namespace lumox
