#include "processor/stores/PagedValueStore.h"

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
constexpr size_t savedPageSize = 8 + pageBytes;

bool readBytes (const juce::MemoryBlock& block, juce::uint64& position, void* target, size_t size)
{
    if (position > block.getSize() || block.getSize() - position < size)
        return false;
    std::memcpy (target, static_cast<const char*> (block.getData()) + position, size);
    position += size;
    return true;
}

bool readInt32 (const juce::MemoryBlock& block, juce::uint64& position, juce::int32& value)
{
    char bytes[4];
    if (!readBytes (block, position, bytes, sizeof (bytes)))
        return false;
    value = (juce::int32)juce::ByteOrder::littleEndianInt (bytes);
    return true;
}

bool readInt64 (const juce::MemoryBlock& block, juce::uint64& position, juce::int64& value)
{
    char bytes[8];
    if (!readBytes (block, position, bytes, sizeof (bytes)))
        return false;
    value = (juce::int64)juce::ByteOrder::littleEndianInt64 (bytes);
    return true;
}

bool readFloat (const juce::MemoryBlock& block, juce::uint64& position, float& value)
{
    juce::int32 bits = 0;
    if (!readInt32 (block, position, bits))
        return false;
    std::memcpy (&value, &bits, sizeof (value));
    return true;
}

bool readPageValues (const juce::MemoryBlock& block, juce::uint64& position, float* values)
{
    if (!readBytes (block, position, values, pageBytes))
        return false;
#if JUCE_BIG_ENDIAN
    for (int i = 0; i < PagedValueStore::valuesPerPage; ++i)
        values[i] = juce::ByteOrder::swapIfBigEndian (values[i]);
#endif
    return true;
}

void writePageValues (juce::MemoryOutputStream& out, const float* values)
{
#if JUCE_LITTLE_ENDIAN
    out.write (values, pageBytes);
#else
    for (int i = 0; i < PagedValueStore::valuesPerPage; ++i)
        out.writeFloat (values[i]);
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
    clear();
}

bool PagedValueStore::reindex (juce::int64 capacity, float emptyValue)
{
    if (capacity <= 0 || capacity % valuesPerPage != 0 ||
        capacity / valuesPerPage > std::numeric_limits<juce::int32>::max())
        return false;

    Index index ((size_t)(capacity / valuesPerPage));
    {
        const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        m_index.swap (index);
        m_emptyValue = emptyValue;
        m_indexed = true;
        m_pageCount = 0;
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
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
    // Pages beyond what the pool takes are freed right here, under the locks.
    for (auto& page : m_index)
        if (page != nullptr)
            recyclePage (std::move (page));
    m_pageCount = 0;
    m_firstWritten = nothingWrittenFirst();
    m_lastWritten = 0;
}

void PagedValueStore::set (juce::int64 index, float value)
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    if (!m_indexed || index < 0 || index >= capacityUnlocked())
        return;

    auto& page = m_index[(size_t)(index / valuesPerPage)];
    if (page == nullptr)
    {
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        page = takePage();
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
    if (index < 0 || index >= capacityUnlocked())
        return m_emptyValue;
    const auto& page = m_index[(size_t)(index / valuesPerPage)];
    return page == nullptr ? m_emptyValue : page[(size_t)(index % valuesPerPage)];
}

void PagedValueStore::reserveSparePages()
{
    int missing = 0;
    {
        const juce::SpinLock::ScopedLockType pageLock (m_pageLock);
        missing = sparePageCount - m_numSparePages;
    }

    std::array<Page, sparePageCount> fresh;
    for (int i = 0; i < missing; ++i)
        fresh[(size_t)i].reset (new (std::nothrow) float[valuesPerPage]);

    {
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
    out.writeInt (savedVersion);
    out.writeInt ((int)sizeof (float));
    out.writeInt (valuesPerPage);
    out.writeInt (header.slotCount);
    out.writeFloat (header.emptyValue);
    out.writeInt64 (header.firstWritten);
    out.writeInt64 (header.lastWritten);
    const auto countPosition = (size_t)out.getPosition();
    out.writeInt (0);

    std::vector<float> values ((size_t)valuesPerPage);
    juce::int32 savedPages = 0;
    for (const auto slot : slots)
    {
        if (!copyPage (slot, values.data()))
            continue;
        if (isEmptyPage (values.data(), header.emptyValue))
        {
            dropIfEmpty (slot);
            continue;
        }
        out.writeInt64 ((juce::int64)slot);
        writePageValues (out, values.data());
        ++savedPages;
    }
    out.flush();

    const auto countField = juce::ByteOrder::swapIfBigEndian ((juce::uint32)savedPages);
    std::memcpy (static_cast<char*> (block.getData()) + countPosition, &countField,
                 sizeof (countField));
}

bool PagedValueStore::load (const juce::MemoryBlock& block, juce::uint64& position)
{
    juce::uint64 readPosition = position;
    Header header;
    if (!parseHeader (block, readPosition, header))
        return false;

    Index index;
    juce::int32 pageCount = 0;
    if (!parsePages (block, readPosition, header, index, pageCount))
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
    position = readPosition;
    return true;
}

juce::int64 PagedValueStore::capacityUnlocked() const
{
    return (juce::int64)m_index.size() * valuesPerPage;
}

juce::int64 PagedValueStore::nothingWrittenFirst() const
{
    return m_indexed ? capacityUnlocked() : 1;
}

PagedValueStore::Page PagedValueStore::takePage()
{
    Page page;
    if (m_numSparePages > 0)
        page = std::move (m_sparePages[(size_t)--m_numSparePages]);
    else
        page.reset (new (std::nothrow) float[valuesPerPage]);
    if (page != nullptr)
        std::fill (page.get(), page.get() + valuesPerPage, m_emptyValue);
    return page;
}

PagedValueStore::Page PagedValueStore::recyclePage (Page page)
{
    if (m_numSparePages < sparePageCount)
        m_sparePages[(size_t)m_numSparePages++] = std::move (page);
    return page;
}

bool PagedValueStore::copyPage (size_t slot, float* buffer) const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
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
        --m_pageCount;
        dropped = recyclePage (std::move (m_index[slot]));
    }
    // A page the pool had no room for is freed here, outside the locks.
}

bool PagedValueStore::parseHeader (const juce::MemoryBlock& block, juce::uint64& position,
                                   Header& header) const
{
    juce::int32 version = 0;
    juce::int32 elementSize = 0;
    juce::int32 perPage = 0;
    if (!readInt32 (block, position, version) || version != savedVersion ||
        !readInt32 (block, position, elementSize) || elementSize != (juce::int32)sizeof (float) ||
        !readInt32 (block, position, perPage) || perPage != valuesPerPage)
        return false;
    if (!readInt32 (block, position, header.slotCount) ||
        !readFloat (block, position, header.emptyValue) ||
        !readInt64 (block, position, header.firstWritten) ||
        !readInt64 (block, position, header.lastWritten))
        return false;

    // Only the capacity this store was given is accepted, so a crafted slot count can never
    // size an index; the product is formed in 64 bits.
    const juce::int64 capacity = (juce::int64)header.slotCount * valuesPerPage;
    if (!isIndexed() || capacity != getCapacity() || !std::isfinite (header.emptyValue))
        return false;

    const bool nothingWritten = header.firstWritten == capacity && header.lastWritten == 0;
    const bool validRange = header.firstWritten >= 0 && header.firstWritten <= header.lastWritten &&
                            header.lastWritten < capacity;
    return nothingWritten || validRange;
}

bool PagedValueStore::parsePages (const juce::MemoryBlock& block, juce::uint64& position,
                                  const Header& header, Index& index, juce::int32& pageCount) const
{
    if (!readInt32 (block, position, pageCount) || pageCount < 0 || pageCount > header.slotCount)
        return false;
    // Every page must be present in the block before any of them is allocated.
    if (position > block.getSize() ||
        (block.getSize() - position) / savedPageSize < (juce::uint64)pageCount)
        return false;

    index.resize ((size_t)header.slotCount);
    for (juce::int32 i = 0; i < pageCount; ++i)
    {
        juce::int64 slot = 0;
        if (!readInt64 (block, position, slot) || slot < 0 || slot >= header.slotCount)
            return false;
        auto& page = index[(size_t)slot];
        if (page != nullptr)
            return false;
        page.reset (new (std::nothrow) float[valuesPerPage]);
        if (page == nullptr || !readPageValues (block, position, page.get()))
            return false;
    }
    return true;
}

} // namespace lumox
