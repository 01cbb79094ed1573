#include "editor/graphs/HistoryColumnStore.h"

#include <cmath>

namespace lumox
{

namespace
{
/** Changed stretches longer than this are not resampled in one frame: the filled range gives
    them up and grows back over them. */
constexpr juce::int64 maxDirtyResample = 4 * HistoryColumnStore::pieceLength;
} // namespace

HistoryColumnStore::Budget::Budget (double milliseconds)
    : m_deadline (juce::Time::getMillisecondCounterHiRes() + milliseconds)
{
}

bool HistoryColumnStore::Budget::take()
{
    const bool first = m_pieces++ == 0;
    return first || juce::Time::getMillisecondCounterHiRes() < m_deadline;
}

OxHistoryData::Ptr HistoryColumnStore::getStore() const
{
    const juce::SpinLock::ScopedLockType lock (m_storeLock);
    return m_store;
}

void HistoryColumnStore::drop()
{
    // Whoever still reads the old columns (the overview strip until it takes the new ones)
    // sees them emptied at once.
    if (m_store != nullptr)
        m_store->clear (m_store->getEmptyValue());
    setStore (nullptr);
    m_filled = {};
    m_shown = {};
    m_complete = true;
}

void HistoryColumnStore::prepare (const OxHistoryData& source, double columnRate, Range dirty,
                                  Range shown)
{
    const Range written = writtenRange (source);
    if (written.isEmpty() || !(columnRate > 0.0))
    {
        drop();
        return;
    }
    m_shown = intersect (shown, written);
    m_reducing = columnRate < source.getRate();
    if (m_store == nullptr || m_store->getRate() != columnRate)
        restart (source, columnRate, m_shown.isEmpty() ? written.end : m_shown.first);
    else if (!m_reducing && !m_shown.isEmpty())
    {
        // Above the source rate only the shown stretch is kept: a far jump starts afresh, and
        // a stretch grown long while following is given up.
        const bool apart = m_filled.end < m_shown.first || m_filled.first > m_shown.end;
        const juce::int64 held = juce::jmax (minHeldStretch, m_shown.length());
        if (apart || m_filled.length() > maxHeldStretches * held)
            restart (source, columnRate, m_shown.first);
    }
    applyDirty (source, dirty);
    updateComplete (source);
}

void HistoryColumnStore::fillShown (const OxHistoryData& source, Budget& budget)
{
    if (m_store == nullptr || m_shown.isEmpty())
        return;
    growTowards (source, m_shown, budget);
    updateComplete (source);
}

void HistoryColumnStore::fillRest (const OxHistoryData& source, Budget& budget)
{
    if (m_store == nullptr || !m_reducing)
        return;
    growTowards (source, writtenRange (source), budget);
    updateComplete (source);
}

HistoryColumnStore::Range HistoryColumnStore::intersect (Range a, Range b)
{
    const Range r{juce::jmax (a.first, b.first), juce::jmin (a.end, b.end)};
    return r.isEmpty() ? Range{} : r;
}

HistoryColumnStore::Range HistoryColumnStore::writtenRange (const OxHistoryData& source)
{
    const juce::int64 first = source.getFirstWritten();
    const juce::int64 last = source.getLastWritten();
    return last < first ? Range{} : Range{first, last + 1};
}

void HistoryColumnStore::restart (const OxHistoryData& source, double columnRate, juce::int64 at)
{
    OxHistoryData::Ptr store = m_store;
    if (store == nullptr)
        store = new OxHistoryData (source.getEmptyValue());
    store->copyFrom (source, columnRate, m_mode, at, 0);
    if (store->getRate() != columnRate)
    {
        // A rate the store does not take (a window wider than its rate limit allows).
        drop();
        return;
    }
    setStore (store);
    m_filled = {at, at};
}

void HistoryColumnStore::setStore (OxHistoryData::Ptr store)
{
    {
        const juce::SpinLock::ScopedLockType lock (m_storeLock);
        std::swap (m_store, store);
    }
    // The old store, when this was its last reference, goes here, outside the lock.
}

void HistoryColumnStore::applyDirty (const OxHistoryData& source, Range dirty)
{
    if (m_store == nullptr)
        return;
    const Range inside = intersect (dirty, m_filled);
    if (inside.isEmpty())
        return;
    if (inside.length() <= maxDirtyResample)
    {
        m_store->resampleFrom (source, inside.first, inside.length(), m_mode);
        return;
    }
    const Range below{m_filled.first, inside.first};
    const Range above{inside.end, m_filled.end};
    m_filled = below.length() >= above.length() ? below : above;
    if (m_filled.isEmpty())
        m_filled = {inside.first, inside.first};
}

void HistoryColumnStore::growTowards (const OxHistoryData& source, Range target, Budget& budget)
{
    const juce::int64 piece = pieceFor (source);
    while (m_filled.end < target.end && budget.take())
    {
        const juce::int64 n = juce::jmin (piece, target.end - m_filled.end);
        m_store->resampleFrom (source, m_filled.end, n, m_mode);
        m_filled.end += n;
    }
    while (m_filled.first > target.first && budget.take())
    {
        const juce::int64 n = juce::jmin (piece, m_filled.first - target.first);
        m_store->resampleFrom (source, m_filled.first - n, n, m_mode);
        m_filled.first -= n;
    }
}

juce::int64 HistoryColumnStore::pieceFor (const OxHistoryData& source) const
{
    // Each piece recomputes the columns at its two ends whole: pieces of several columns keep
    // that repeated work small where one column spans many source points.
    const double perColumn = source.getRate() / m_store->getRate();
    return juce::jmax (pieceLength, (juce::int64)std::ceil (8.0 * perColumn));
}

void HistoryColumnStore::updateComplete (const OxHistoryData& source)
{
    const Range target = m_reducing ? writtenRange (source) : m_shown;
    m_complete = m_store == nullptr || target.isEmpty() ||
                 (m_filled.first <= target.first && m_filled.end >= target.end);
}

} // namespace lumox
