/*
 * Keeps a count of shared holders and a flag for the exclusive one, both under a briefly held
 * guard.
 */
#include "widgets/gl/RenderLock.h"

namespace lumox
{

bool RenderLock::tryAcquire (Mode mode)
{
    const juce::ScopedLock sl (m_guard);
    if (m_exclusive)
        return false;
    if (mode == shared)
    {
        ++m_sharedCount;
        return true;
    }
    // A refused exclusive attempt leaves no mark, so new shared holders still get in while it is
    // being retried.
    if (m_sharedCount > 0)
        return false;
    m_exclusive = true;
    return true;
}

void RenderLock::release (Mode mode)
{
    const juce::ScopedLock sl (m_guard);
    if (mode == shared)
        --m_sharedCount;
    else
        m_exclusive = false;
}

int RenderLock::getSharedCount() const
{
    const juce::ScopedLock sl (m_guard);
    return m_sharedCount;
}

bool RenderLock::isHeldExclusively() const
{
    const juce::ScopedLock sl (m_guard);
    return m_exclusive;
}

} // namespace lumox
