/*
 * Keeps a long run of codes in fixed-size chunks that exist only where something was set; an
 * absent chunk reads as the empty code. Writing draws chunks from a pool of spares, clearing only
 * unlinks them onto a dropped list, and reserveSpareChunks later turns that list back into spares
 * or frees it. Saving writes the chunks that hold more than empty codes, and loading parses a
 * whole block before swapping it in. Locks nest in one order: m_retireLock, m_indexLock,
 * m_chunkLock.
 */
#include "processor/stores/HistoryChunkStore.h"

#include "engine/SavedForm.h"

#include <algorithm>
#include <new>
#include <utility>

namespace lumox
{

HistoryChunkStore::HistoryChunkStore() = default;

HistoryChunkStore::~HistoryChunkStore()
{
    // The dropped list is linked by raw pointers, so no ChunkPtr frees it; the index and the
    // spares free themselves.
    freeChunks (m_dropped);
}

bool HistoryChunkStore::reindex (juce::int64 capacity, Code emptyCode)
{
    // A capacity that isn't a whole number of chunks is refused with the store unchanged; 0 is
    // accepted and gives an index without slots.
    if (capacity < 0 || capacity > maxCapacity || capacity % valuesPerChunk != 0)
        return false;
    const auto numSlots = (size_t)(capacity / valuesPerChunk);
    Index index (numSlots);
    {
        const juce::SpinLock::ScopedLockType retireLock (m_retireLock);
        replaceIndex (index, capacity, emptyCode, nothingWrittenFirst (capacity), 0, 0);
    }
    // The old index and its chunks are freed here, outside the locks.
    index.clear();
    reserveSpareChunks();
    return true;
}

void HistoryChunkStore::clear (Code emptyCode)
{
    const juce::SpinLock::ScopedLockType retireLock (m_retireLock);
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    // The chunks join those dropped before, to be freed off the audio thread.
    for (auto& chunk : m_index)
    {
        if (chunk == nullptr)
            continue;
        // Linking through the chunk itself needs no allocation, and release() leaves the slot
        // null, so it reads as empty from then on.
        chunk->nextDropped = m_dropped;
        m_dropped = chunk.release();
    }
    m_numChunks = 0;
    m_emptyCode = emptyCode;
    m_firstWritten = nothingWrittenFirst (m_capacity.load());
    m_lastWritten = 0;
}

bool HistoryChunkStore::set (juce::int64 index, Code code)
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    if (index < 0 || index >= m_capacity.load())
        return false;
    auto& chunk = m_index[(size_t)(index / valuesPerChunk)];
    if (chunk == nullptr)
    {
        chunk = takeChunk();
        if (chunk == nullptr)
            return false;
        ++m_numChunks;
    }
    chunk->codes[(size_t)(index % valuesPerChunk)] = code;
    // In an empty store of capacity 1000 the range is first 1000, last 0, so a write at 700 gives
    // 700 to 700, and one at 300 then gives 300 to 700. Writing the empty code widens it too.
    if (index < m_firstWritten.load())
        m_firstWritten = index;
    if (index > m_lastWritten.load())
        m_lastWritten = index;
    return true;
}

HistoryChunkStore::Code HistoryChunkStore::get (juce::int64 index) const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    if (index < 0 || index >= m_capacity.load())
        return m_emptyCode.load();
    const auto& chunk = m_index[(size_t)(index / valuesPerChunk)];
    return chunk != nullptr ? chunk->codes[(size_t)(index % valuesPerChunk)] : m_emptyCode.load();
}

// Copies the whole slot under one lock, so that no set can change it halfway; a slot out of range
// or without a chunk gives empty codes.
void HistoryChunkStore::readChunk (juce::int64 slot, std::array<Code, valuesPerChunk>& codes) const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    if (slot >= 0 && slot < (juce::int64)m_index.size() && m_index[(size_t)slot] != nullptr)
        codes = m_index[(size_t)slot]->codes;
    else
        codes.fill (m_emptyCode.load());
}

void HistoryChunkStore::reserveSpareChunks()
{
    releaseDroppedChunks();
    for (int missing = spareChunkTarget - getNumSpareChunks(); missing > 0; --missing)
    {
        ChunkPtr chunk (new (std::nothrow) Chunk);
        if (chunk == nullptr)
            return;
        // Declared before the lock, so that a chunk the pool no longer has room for is freed after
        // the lock is released.
        ChunkPtr surplus;
        const juce::SpinLock::ScopedLockType chunkLock (m_chunkLock);
        surplus = recycleChunk (std::move (chunk));
    }
}

int HistoryChunkStore::getNumSpareChunks() const
{
    const juce::SpinLock::ScopedLockType chunkLock (m_chunkLock);
    return m_numSpareChunks;
}

// Takes m_indexLock for the header values and then chunk by chunk, so a set never waits for the
// whole save. Chunks that hold only the empty code also leave the index, which is why saving
// changes the store.
void HistoryChunkStore::save (juce::MemoryOutputStream& out)
{
    size_t numSlots = 0;
    Code emptyCode = 0;
    juce::int64 firstWritten = 0;
    juce::int64 lastWritten = 0;
    {
        const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
        numSlots = m_index.size();
        emptyCode = m_emptyCode.load();
        firstWritten = m_firstWritten.load();
        lastWritten = m_lastWritten.load();
    }
    appendInt32 (out, savedVersion);
    appendInt32 (out, (juce::int32)sizeof (Code));
    appendInt32 (out, valuesPerChunk);
    appendInt32 (out, (juce::int32)numSlots);
    appendUint16 (out, emptyCode);
    appendInt64 (out, firstWritten);
    appendInt64 (out, lastWritten);
    // The number of chunks is known only after the walk, so a 0 keeps its place: of three chunks
    // with one all empty, 2 is written here in the end.
    const auto countPosition = out.getPosition();
    appendInt32 (out, 0);

    int numSaved = 0;
    Chunk buffer;
    for (size_t slot = 0; slot < numSlots; ++slot)
    {
        if (!copyChunk (slot, buffer))
            continue;
        if (holdsOnly (buffer, m_emptyCode.load()))
        {
            dropIfEmpty (slot);
            continue;
        }
        appendInt64 (out, (juce::int64)slot);
        writeCodes (out, buffer);
        ++numSaved;
    }
    replaceInt32 (out, countPosition, numSaved);
}

bool HistoryChunkStore::load (SavedFormReader& reader, juce::int64 capacity)
{
    Parsed parsed;
    if (!parse (reader, capacity, parsed))
        return false;
    {
        const juce::SpinLock::ScopedLockType retireLock (m_retireLock);
        replaceIndex (parsed.index, capacity, parsed.emptyCode, parsed.firstWritten,
                      parsed.lastWritten, parsed.numChunks);
    }
    parsed.index.clear();
    reserveSpareChunks();
    return true;
}

HistoryChunkStore::ChunkPtr HistoryChunkStore::takeChunk()
{
    ChunkPtr chunk;
    {
        const juce::SpinLock::ScopedLockType chunkLock (m_chunkLock);
        if (m_numSpareChunks > 0)
            chunk = std::move (m_spareChunks[(size_t)--m_numSpareChunks]);
    }
    // An empty pool means nobody refilled it in time; allocating beats losing the value.
    if (chunk == nullptr)
        chunk.reset (new (std::nothrow) Chunk);
    // A recycled chunk still holds its old codes. The caller, set, holds m_indexLock, so the empty
    // code cannot change between this fill and the write.
    if (chunk != nullptr)
        chunk->codes.fill (m_emptyCode.load());
    return chunk;
}

// Caller holds m_chunkLock. A full pool hands the chunk back, so that the caller can free it once
// the lock is gone.
HistoryChunkStore::ChunkPtr HistoryChunkStore::recycleChunk (ChunkPtr chunk)
{
    if (m_numSpareChunks == spareChunkTarget)
        return chunk;
    m_spareChunks[(size_t)m_numSpareChunks++] = std::move (chunk);
    return nullptr;
}

bool HistoryChunkStore::copyChunk (size_t slot, Chunk& buffer) const
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    if (slot >= m_index.size() || m_index[slot] == nullptr)
        return false;
    buffer.codes = m_index[slot]->codes;
    return true;
}

void HistoryChunkStore::dropIfEmpty (size_t slot)
{
    ChunkPtr surplus;
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    // Checked again under the lock, because a set may have written to the chunk since save copied
    // it.
    if (slot >= m_index.size() || m_index[slot] == nullptr ||
        !holdsOnly (*m_index[slot], m_emptyCode.load()))
        return;
    const juce::SpinLock::ScopedLockType chunkLock (m_chunkLock);
    surplus = recycleChunk (std::move (m_index[slot]));
    --m_numChunks;
}

bool HistoryChunkStore::holdsOnly (const Chunk& chunk, Code code)
{
    return std::all_of (chunk.codes.begin(), chunk.codes.end(),
                        [code] (Code c) { return c == code; });
}

void HistoryChunkStore::releaseDroppedChunks()
{
    Chunk* dropped = nullptr;
    {
        const juce::SpinLock::ScopedLockType retireLock (m_retireLock);
        std::swap (dropped, m_dropped);
    }
    // Outside the locks, so a clear on the audio thread never waits for the frees.
    while (dropped != nullptr)
    {
        ChunkPtr chunk (dropped);
        dropped = std::exchange (chunk->nextDropped, nullptr);
        ChunkPtr surplus;
        {
            const juce::SpinLock::ScopedLockType chunkLock (m_chunkLock);
            surplus = recycleChunk (std::move (chunk));
        }
    }
}

void HistoryChunkStore::freeChunks (Chunk* list)
{
    while (list != nullptr)
        delete std::exchange (list, list->nextDropped);
}

// Both callers hold m_retireLock. Afterwards index holds the old chunks, for the caller to free
// outside the locks. One hold of m_indexLock covers it all, so no reader meets the new capacity
// with the old slots.
void HistoryChunkStore::replaceIndex (Index& index, juce::int64 capacity, Code emptyCode,
                                      juce::int64 firstWritten, juce::int64 lastWritten,
                                      int numChunks)
{
    const juce::SpinLock::ScopedLockType indexLock (m_indexLock);
    const juce::SpinLock::ScopedLockType chunkLock (m_chunkLock);
    std::swap (m_index, index);
    m_capacity = capacity;
    m_emptyCode = emptyCode;
    m_firstWritten = firstWritten;
    m_lastWritten = lastWritten;
    m_numChunks = numChunks;
}

bool HistoryChunkStore::parse (SavedFormReader& reader, juce::int64 capacity, Parsed& parsed)
{
    if (capacity < 0 || capacity > maxCapacity)
        return false;
    juce::int32 version = 0;
    juce::int32 elementSize = 0;
    juce::int32 codesPerChunk = 0;
    juce::int32 numSlots = 0;
    // Fields are read in the order save writes them, and the first mismatch ends the chain. The
    // product is taken in 64 bits so that a large slot count cannot overflow.
    if (!(reader.readInt32 (version) && version == savedVersion && reader.readInt32 (elementSize) &&
          elementSize == (juce::int32)sizeof (Code) && reader.readInt32 (codesPerChunk) &&
          codesPerChunk == valuesPerChunk && reader.readInt32 (numSlots) &&
          (juce::int64)numSlots * valuesPerChunk == capacity))
        return false;
    if (!(reader.readUint16 (parsed.emptyCode) && reader.readInt64 (parsed.firstWritten) &&
          reader.readInt64 (parsed.lastWritten) &&
          isValidWrittenRange (parsed.firstWritten, parsed.lastWritten, capacity) &&
          reader.readInt32 (parsed.numChunks)))
        return false;
    // Checked before anything is allocated: every chunk claimed must be in the block.
    if (parsed.numChunks < 0 || parsed.numChunks > numSlots ||
        reader.getNumBytesLeft() / savedChunkSize < (juce::uint64)parsed.numChunks)
        return false;
    parsed.index.resize ((size_t)numSlots);
    return parseChunks (reader, parsed);
}

bool HistoryChunkStore::parseChunks (SavedFormReader& reader, Parsed& parsed)
{
    const auto numSlots = (juce::int64)parsed.index.size();
    juce::int64 previousSlot = -1;
    for (juce::int32 i = 0; i < parsed.numChunks; ++i)
    {
        juce::int64 slot = 0;
        // Slots must rise strictly, as save writes them: 2, 5, 5 fails at the second 5. So no slot
        // is filled twice, and numChunks matches the slots filled.
        if (!reader.readInt64 (slot) || slot <= previousSlot || slot >= numSlots)
            return false;
        ChunkPtr chunk (new Chunk);
        if (!reader.readBytes (chunk->codes.data(), chunkBytes))
            return false;
        for (auto& code : chunk->codes)
            code = juce::ByteOrder::swapIfBigEndian (code);
        parsed.index[(size_t)slot] = std::move (chunk);
        previousSlot = slot;
    }
    return true;
}

bool HistoryChunkStore::isValidWrittenRange (juce::int64 first, juce::int64 last,
                                             juce::int64 capacity)
{
    // A first above last means that nothing is written; save stores that form too, for example
    // 1000 and 0 at capacity 1000.
    if (first <= last)
        return first >= 0 && last < capacity;
    return last >= 0 && first <= nothingWrittenFirst (capacity);
}

// Swaps the bytes in place to the little-endian saved form, so chunk must be a scratch copy, like
// the buffer in save, and not one still in the index.
void HistoryChunkStore::writeCodes (juce::MemoryOutputStream& out, Chunk& chunk)
{
    for (auto& code : chunk.codes)
        code = juce::ByteOrder::swapIfBigEndian (code);
    appendBytes (out, chunk.codes.data(), chunkBytes);
}

// The result is at least 1, because at capacity 0 a first of 0 beside a last of 0 would read as a
// range holding index 0.
juce::int64 HistoryChunkStore::nothingWrittenFirst (juce::int64 capacity)
{
    return std::max<juce::int64> (capacity, 1);
}

} // namespace lumox
