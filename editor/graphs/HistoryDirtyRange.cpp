/*
 * Merges the reported index ranges into one covering range, so indexes between two separate
 * reports count as changed too, until take hands the range over and the next report starts afresh.
 */
#include "editor/graphs/HistoryDirtyRange.h"

#include <limits>

namespace lumox
{

void HistoryDirtyRange::widen (juce::int64 first, juce::int64 count)
{
    if (count <= 0)
        return;
    constexpr auto maxIndex = std::numeric_limits<juce::int64>::max();
    // Compared before adding, so a count that reaches past the largest index ends there instead of
    // overflowing.
    const juce::int64 end = first > maxIndex - count ? maxIndex : first + count;
    const juce::SpinLock::ScopedLockType lock (m_lock);
    if (!m_set)
    {
        m_range = {first, end};
        m_set = true;
        return;
    }
    m_range.first = juce::jmin (m_range.first, first);
    m_range.end = juce::jmax (m_range.end, end);
}

HistoryDirtyRange::Range HistoryDirtyRange::take()
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    if (!m_set)
        return {};
    m_set = false;
    return m_range;
}

HistoryDirtyRange::Range HistoryDirtyRange::peek() const
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    return m_set ? m_range : Range{};
}

} // namespace lumox
