/*
 * Keeps a long run of floats in fixed-size pages that are created on first write, and turns them
 * into a saved form and back. A write finds its slot by dividing the index, takes a page from a
 * small pool if the slot is bare, then widens the written range. Pages leaving the index through
 * clear or an empty-page drop go back to that pool first; the surplus is freed later or outside
 * the locks. Where both locks are needed, the index lock comes before the page lock, and new code
 * must keep that order to avoid a deadlock. Reindex and load build the new index unlocked and swap
 * it in.
 */
#include "processor/stores/PagedValueStore.h"

#include "engine/SavedForm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace lumox
{

namespace
{
constexpr size_t pageBytes = PagedValueStore::valuesPerPage * sizeof (float);
// A saved page is its 64-bit slot (8 bytes) followed by its values: 8 + 2048 * 4 = 8200 bytes.
// parsePages relies on this to check the page count, so it must change together with what save
// writes per page.
constexpr size_t savedPageSize = 8 + pageBytes;

// Reads the values as one raw block, which is already right on a little-endian machine; a
// big-endian one swaps each float in place afterwards. When it returns false the buffer must not
// be used.
bool readPageValues (SavedFormReader& reader, float* values)
{
    if (!reader.readBytes (values, pageBytes))
        return false;
#if JUCE_BIG_ENDIAN
    for (int i = 0; i < PagedValueStore::valuesPerPage; ++i)
        values[i] = juce::ByteOrder::swapIfBigEndian (values[i]);
#endif
    return true;
}

// Counterpart of readPageValues: both branches must yield the same little-endian bytes, so that a
// form saved on one platform loads on another.
void writePageValues (juce::MemoryOutputStream& out, const float* values)
{
#if JUCE_LITTLE_ENDIAN
    appendBytes (out, values, pageBytes);
#else
    for (int i = 0; i < PagedValueStore::valuesPerPage; ++i)
        appendFloat (out, values[i]);
#endif
}

bool isEmptyPage (const float* values, float emptyValue)
{
    // A not-a-number value never equals the empty value, so a page holding one is kept.
    return std::all_of (values, values + PagedValueStore::valuesPerPage,
                        [emptyValue] (float v) { return v == emptyValue; });
}
} // namespace

PagedValueStore::PagedValueStore() = default;

PagedValueStore::~PagedValueStore()
{
    // The index and the pool free their pages themselves, but the set-aside list is a raw pointer
    // chain that nothing frees automatically. It must be emptied after clear, which may have just
    // added to it.
    clear();
    releaseRetiredPages();
}

bool PagedValueStore::reindex (juce::int64 capacity, float emptyValue)
{
    // The slot count must fit in 32 bits because save writes it as an int32. A capacity of 8640512
    // gives 4219 slots; 5000 is refused since it is not a whole number of pages.
    if (capacity <= 0 || capacity % valuesPerPage != 0 ||
        capacity / valuesPerPage > std::numeric_limits<juce::int32>::max())
        return false;

    // Allocated before the locks are taken, so a writer on the audio thread waits only for the
    // swap.
    Index index ((size_t)(capacity / valuesPerPage));
    releaseRetiredPages();
    {
        const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        m_index.swap (index);
        m_emptyValue = emptyValue;
        m_indexed = true;
        m_pageCount = 0;
        // First written starts at the capacity and last written at 0, so the min and max in set
        // give the right range from the first write on, even when that write is at index 0.
        m_firstWritten = capacity;
        m_lastWritten = 0;
    }
    // `index` now holds the old pages and frees them here, outside the locks.
    index.clear();
    reserveSparePages();
    return true;
}

void PagedValueStore::clear()
{
    // Both locks are held throughout: the index lock for the slots and the range, the page lock
    // for the pool and the set-aside list that retirePage changes. The index keeps its size, so
    // the store stays indexed and writable.
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
    for (auto& page : m_index)
        if (page != nullptr)
            retirePage (std::move (page));
    m_pageCount = 0;
    m_firstWritten = nothingWrittenFirst();
    m_lastWritten = 0;
}

void PagedValueStore::set (juce::int64 index, float value)
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    if (!m_indexed || index < 0 || index >= capacityUnlocked())
        return;

    // Index 5000 lands in slot 5000 / 2048 = 2, at offset 5000 % 2048 = 904. The reference lets
    // the new page be placed straight into its slot.
    auto& page = m_index[(size_t)(index / valuesPerPage)];
    if (page == nullptr)
    {
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        page = takePage();
        // Without memory the value is dropped, and neither the page count nor the written range
        // changes, so they don't count a write that never happened.
        if (page == nullptr)
            return;
        ++m_pageCount;
    }
    page[(size_t)(index % valuesPerPage)] = value;
    m_firstWritten = std::min (m_firstWritten, index);
    m_lastWritten = std::max (m_lastWritten, index);
}

float PagedValueStore::get (juce::int64 index) const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    // Before the first reindex the capacity is 0, so this test also turns away every index then
    // and the initial empty value is returned.
    if (index < 0 || index >= capacityUnlocked())
        return m_emptyValue;
    const auto& page = m_index[(size_t)(index / valuesPerPage)];
    return page == nullptr ? m_emptyValue : page[(size_t)(index % valuesPerPage)];
}

void PagedValueStore::reserveSparePages()
{
    // Recycling set-aside pages first lowers the number that must be allocated below.
    releaseRetiredPages();
    int missing = 0;
    {
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        missing = sparePageCount - m_numSparePages;
    }

    std::array<Page, sparePageCount> fresh;
    // A failed allocation leaves a null entry, which the loop below skips; the pool then simply
    // stays short until the next call.
    for (int i = 0; i < missing; ++i)
        fresh[(size_t)i].reset (new (std::nothrow) float[valuesPerPage]);

    {
        // The pool may have changed while the lock was released, for instance refilled by a clear,
        // so its room is checked again for each page instead of trusting `missing`.
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        for (auto& page : fresh)
            if (page != nullptr && m_numSparePages < sparePageCount)
                m_sparePages[(size_t)m_numSparePages++] = std::move (page);
    }
    // Pages the pool had no room for any more are freed here, outside the lock.
}

int PagedValueStore::getNumSparePages() const
{
    const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
    return m_numSparePages;
}

juce::int64 PagedValueStore::getCapacity() const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    return capacityUnlocked();
}

bool PagedValueStore::isIndexed() const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    return m_indexed;
}

float PagedValueStore::getEmptyValue() const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    return m_emptyValue;
}

int PagedValueStore::getNumPages() const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    return m_pageCount;
}

juce::int64 PagedValueStore::getFirstWritten() const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    return m_firstWritten;
}

juce::int64 PagedValueStore::getLastWritten() const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    return m_lastWritten;
}

void PagedValueStore::save (juce::MemoryBlock& block)
{
    Header header;
    size_t slotCount = 0;
    {
        const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
        slotCount = m_index.size();
    }

    // Only the header and the list of occupied slots are taken in one go; every page is then
    // copied under the index lock on its own, so a write waits for one page copy at most.
    std::vector<size_t> slots;
    // Reserving outside the lock and scanning no further than the reserved capacity means
    // push_back never allocates while the index lock is held.
    slots.reserve (slotCount);
    {
        const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
        header = {(juce::int32)m_index.size(), m_emptyValue, m_firstWritten, m_lastWritten};
        const size_t scanned = std::min (m_index.size(), slots.capacity());
        for (size_t slot = 0; slot < scanned; ++slot)
            if (m_index[slot] != nullptr)
                slots.push_back (slot);
    }

    juce::MemoryOutputStream out (block, true);
    appendInt32 (out, savedVersion);
    appendInt32 (out, (juce::int32)sizeof (float));
    appendInt32 (out, valuesPerPage);
    appendInt32 (out, header.slotCount);
    appendFloat (out, header.emptyValue);
    appendInt64 (out, header.firstWritten);
    appendInt64 (out, header.lastWritten);
    // The count is not known yet, since pages may vanish or turn out empty before they are copied.
    // A zero holds its place and is overwritten once the loop has counted the pages really
    // written.
    const auto countPosition = out.getPosition();
    appendInt32 (out, 0);

    std::vector<float> values ((size_t)valuesPerPage);
    juce::int32 savedPages = 0;
    for (const auto slot : slots)
    {
        // The copy goes into a private buffer, so the emptiness test and the output, which may
        // grow the block, run without a lock.
        if (!copyPage (slot, values.data()))
            continue;
        if (isEmptyPage (values.data(), header.emptyValue))
        {
            dropIfEmpty (slot);
            continue;
        }
        appendInt64 (out, (juce::int64)slot);
        writePageValues (out, values.data());
        ++savedPages;
    }
    replaceInt32 (out, countPosition, savedPages);
}

bool PagedValueStore::load (const juce::MemoryBlock& block, juce::uint64& position)
{
    // Everything is parsed into local objects first; a failure on the way returns with the store
    // and the caller's position unchanged, and the partly filled index frees its own pages.
    SavedFormReader reader (block, position);
    Header header;
    if (!parseHeader (reader, header))
        return false;

    Index index;
    juce::int32 pageCount = 0;
    if (!parsePages (reader, header, index, pageCount))
        return false;

    {
        const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        // A reindex may have run meanwhile; the form was checked against the old capacity.
        if (m_index.size() != index.size())
            return false;
        m_index.swap (index);
        m_emptyValue = header.emptyValue;
        m_pageCount = pageCount;
        m_firstWritten = header.firstWritten;
        m_lastWritten = header.lastWritten;
    }
    // `index` now holds the old pages and frees them here, outside the locks.
    index.clear();
    reserveSparePages();
    position = reader.getPosition();
    return true;
}

juce::int64 PagedValueStore::capacityUnlocked() const
{
    return (juce::int64)m_index.size() * valuesPerPage;
}

juce::int64 PagedValueStore::nothingWrittenFirst() const
{
    // With no index the capacity is 0, which would equal last written; 1 keeps first above last,
    // so the range still reads as empty.
    return m_indexed ? capacityUnlocked() : 1;
}

// The caller must hold the index lock too, because the empty value is read here. Pool entries
// below m_numSparePages are the filled ones, so with 4 spares entry 3 is taken.
PagedValueStore::Page PagedValueStore::takePage()
{
    Page page;
    if (m_numSparePages > 0)
        page = std::move (m_sparePages[(size_t)--m_numSparePages]);
    else
        page.reset (new (std::nothrow) float[valuesPerPage]);
    // The fill is needed in both cases: a recycled page still holds old values and a new one is
    // uninitialised.
    if (page != nullptr)
        std::fill (page.get(), page.get() + valuesPerPage, m_emptyValue);
    return page;
}

PagedValueStore::Page PagedValueStore::recyclePage (Page page)
{
    if (m_numSparePages < sparePageCount)
        m_sparePages[(size_t)m_numSparePages++] = std::move (page);
    // After the move into the pool `page` is null, and callers read that null as "taken".
    return page;
}

void PagedValueStore::retirePage (Page page)
{
    page = recyclePage (std::move (page));
    if (page == nullptr)
        return;
    // The page itself holds the list's link, so setting aside never allocates nor runs out.
    auto* const aside = page.release();
    // The address is copied as bytes because the buffer is an array of floats. The page's old
    // values are overwritten, which is harmless as takePage refills a page before use.
    std::memcpy (aside, &m_retired, sizeof (m_retired));
    m_retired = aside;
}

void PagedValueStore::releaseRetiredPages()
{
    float* retired = nullptr;
    {
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        // Detaching the whole chain at once lets the loop walk it without the lock, while a clear
        // running meanwhile starts a new chain.
        std::swap (retired, m_retired);
    }
    while (retired != nullptr)
    {
        Page page (retired);
        // The link must be read before the page is recycled: once in the pool, the page can be
        // taken and overwritten by another thread.
        std::memcpy (&retired, page.get(), sizeof (retired));
        {
            const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
            page = recyclePage (std::move (page));
        }
        // A page the pool had no room for is freed here, outside the lock.
    }
}

bool PagedValueStore::copyPage (size_t slot, float* buffer) const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    // The slot comes from an earlier scan; since then a clear may have emptied it or a reindex may
    // have installed a shorter index.
    if (slot >= m_index.size() || m_index[slot] == nullptr)
        return false;
    std::copy (m_index[slot].get(), m_index[slot].get() + valuesPerPage, buffer);
    return true;
}

void PagedValueStore::dropIfEmpty (size_t slot)
{
    Page dropped;
    {
        const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        // The audio thread may have written into the page since it was copied.
        if (slot >= m_index.size() || m_index[slot] == nullptr ||
            !isEmptyPage (m_index[slot].get(), m_emptyValue))
            return;
        // First and last written are left alone, so the written range can span slots that have no
        // page.
        --m_pageCount;
        dropped = recyclePage (std::move (m_index[slot]));
    }
    // A page the pool had no room for is freed here, outside the locks.
}

bool PagedValueStore::parseHeader (SavedFormReader& reader, Header& header) const
{
    juce::int32 version = 0;
    juce::int32 elementSize = 0;
    juce::int32 perPage = 0;
    if (!reader.readInt32 (version) || version != savedVersion || !reader.readInt32 (elementSize) ||
        elementSize != (juce::int32)sizeof (float) || !reader.readInt32 (perPage) ||
        perPage != valuesPerPage)
        return false;
    if (!reader.readInt32 (header.slotCount) || !reader.readFloat (header.emptyValue) ||
        !reader.readInt64 (header.firstWritten) || !reader.readInt64 (header.lastWritten))
        return false;

    // Only the capacity this store was given is accepted, so a crafted slot count can never
    // size an index; the product is formed in 64 bits.
    const juce::int64 capacity = (juce::int64)header.slotCount * valuesPerPage;
    if (!isIndexed() || capacity != getCapacity() || !std::isfinite (header.emptyValue))
        return false;

    // With a capacity of 8640512, first 8640512 and last 0 means nothing written, whereas first 0
    // and last 0 is a valid range of one value at index 0.
    const bool nothingWritten = header.firstWritten == capacity && header.lastWritten == 0;
    const bool validRange = header.firstWritten >= 0 && header.firstWritten <= header.lastWritten &&
                            header.lastWritten < capacity;
    return nothingWritten || validRange;
}

bool PagedValueStore::parsePages (SavedFormReader& reader, const Header& header, Index& index,
                                  juce::int32& pageCount) const
{
    if (!reader.readInt32 (pageCount) || pageCount < 0 || pageCount > header.slotCount)
        return false;
    // Every page must be present in the block before any of them is allocated.
    if (reader.getNumBytesLeft() / savedPageSize < (juce::uint64)pageCount)
        return false;

    index.resize ((size_t)header.slotCount);
    for (juce::int32 i = 0; i < pageCount; ++i)
    {
        juce::int64 slot = 0;
        if (!reader.readInt64 (slot) || slot < 0 || slot >= header.slotCount)
            return false;
        auto& page = index[(size_t)slot];
        // A slot that is already filled means the form lists it twice; accepting it would make the
        // page count exceed the pages that exist.
        if (page != nullptr)
            return false;
        page.reset (new (std::nothrow) float[valuesPerPage]);
        if (page == nullptr || !readPageValues (reader, page.get()))
            return false;
    }
    return true;
}

} // namespace lumox
