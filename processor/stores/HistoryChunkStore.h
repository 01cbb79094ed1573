#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace lumox
{

class SavedFormReader;

/**
    A sparse array of 16-bit codes: one index slot per 2048 codes, each slot either absent (it
    reads as the empty code) or a chunk that the first write into its range creates.

    The audio thread writes; other threads read, save, load, clear and re-index. The index lock
    guards the index and is taken by every operation; the chunk lock is taken after it whenever
    chunks are created or dropped, and alone for the pool of spare chunks. No operation holds the
    index lock for longer than one chunk copy or one exchange of index vectors (save copies chunk
    by chunk, load and re-index build the new index outside the locks), except a write that finds
    the spare pool empty and allocates its chunk. A third lock serialises the structural
    operations (clear, re-index, load, freeing dropped chunks); set, get and save never take it.

    Real-time behaviour of a write into a new chunk: the chunk comes from a small pool of spare
    chunks that `reserveSpareChunks` refills off the audio thread; only an empty pool makes the
    write allocate. Clear moves the live chunks onto a list of dropped chunks, one pointer each,
    so it neither allocates nor frees, however often it runs; the next `reserveSpareChunks`
    recycles or frees them, outside the locks.
*/
class HistoryChunkStore
{
public:
    using Code = juce::uint16;

    static constexpr int valuesPerChunk = 2048;
    static constexpr size_t chunkBytes = valuesPerChunk * sizeof (Code);
    static constexpr juce::int32 savedVersion = 3;
    /** Bytes of the saved form before the first chunk. */
    static constexpr size_t savedHeaderSize = 38;
    /** Bytes of one saved chunk: its slot and its codes. */
    static constexpr size_t savedChunkSize = 8 + chunkBytes;
    /** Largest capacity accepted; keeps a crafted saved form from sizing a huge index. */
    static constexpr juce::int64 maxCapacity = juce::int64{1} << 31;
    /** Spare chunks kept ready for the audio thread; one lasts 20.48 s at 100 values a second. */
    static constexpr int spareChunkTarget = 4;

    /** A store without index: every write is ignored, every read gives the empty code 0; first
        written 1, last written 0. Any thread. */
    HistoryChunkStore();
    ~HistoryChunkStore();

    /** Drops every chunk and sizes the index for `capacity` codes that read as `emptyCode` until
        written; nothing is written afterwards. The capacity must be a multiple
        of 2048 from 0 to maxCapacity, otherwise false and nothing changes. Refills the spare
        chunks. Message thread. */
    bool reindex (juce::int64 capacity, Code emptyCode);

    /** Drops every chunk and makes `emptyCode` the code of unwritten positions; nothing is
        written afterwards. Neither allocates nor frees. Any thread. */
    void clear (Code emptyCode);

    /** Stores the code when 0 <= index < capacity and returns true; otherwise returns false.
        Audio thread. */
    bool set (juce::int64 index, Code code);

    /** The stored code, or the empty code where nothing was written or outside the capacity.
        Any thread. */
    Code get (juce::int64 index) const;

    /** The codes of one chunk's range: copies the chunk at the slot into `codes`, or fills
        them with the empty code where the slot has no chunk or lies outside the index. Takes
        the index lock once, so long runs of reads cost one lock per 2048 codes. Any thread. */
    void readChunk (juce::int64 slot, std::array<Code, valuesPerChunk>& codes) const;

    /** Frees the chunks that clear dropped (the first of them refill the spare pool) and tops
        the pool up to spareChunkTarget, allocating outside the locks. Message thread, from time
        to time. */
    void reserveSpareChunks();

    /** Appends the saved form (little-endian): version 3, element size 2, 2048 codes per chunk,
        the slot count, the empty code, first and last written, the chunk count, then per chunk
        its 64-bit slot and its 2048 codes, in ascending slot order. Chunks that hold only the
        empty code are dropped from the store instead of saved. Copies chunk by chunk, so the
        audio thread may keep writing; first and last written are taken before the copy starts.
        Message thread. */
    void save (juce::MemoryOutputStream& out);

    /** Replaces the content with a saved form whose slot count must give exactly `capacity`.
        The form is parsed whole before anything changes: a wrong version, element size or chunk
        size, another slot count, a written range that is neither empty nor inside the capacity,
        more chunks than slots or than the rest of the block holds, or chunk slots that are out
        of range or not strictly ascending make it return false with the store untouched. On
        success the reader stands past the form. Message thread. */
    bool load (SavedFormReader& reader, juce::int64 capacity);

    /** Number of codes the index has room for; 0 before the first re-index. Any thread. */
    juce::int64 getCapacity() const { return m_capacity.load(); }
    /** Code of positions that hold no written value. Any thread. */
    Code getEmptyCode() const { return m_emptyCode.load(); }
    /** Lowest index written; when nothing is written, the capacity (1 while the capacity is
        0), so that it lies above last written. Any thread. */
    juce::int64 getFirstWritten() const { return m_firstWritten.load(); }
    /** Highest index written; 0 when nothing is written. Any thread. */
    juce::int64 getLastWritten() const { return m_lastWritten.load(); }
    /** Chunks in the index. Any thread. */
    int getNumChunks() const { return m_numChunks.load(); }
    /** Spare chunks ready for writes into new ranges. Any thread. */
    int getNumSpareChunks() const;

private:
    struct Chunk
    {
        std::array<Code, valuesPerChunk> codes;
        Chunk* nextDropped = nullptr; // the list of dropped chunks
    };
    using ChunkPtr = std::unique_ptr<Chunk>;
    using Index = std::vector<ChunkPtr>;

    struct Parsed
    {
        Code emptyCode = 0;
        juce::int64 firstWritten = 1;
        juce::int64 lastWritten = 0;
        juce::int32 numChunks = 0;
        Index index;
    };

    /** A chunk filled with the empty code, from the pool or new. Called under the index lock. */
    ChunkPtr takeChunk();
    /** Gives a dropped chunk to the pool; returns it when the pool is full, for the caller to
        free outside the locks. Called under the chunk lock. */
    ChunkPtr recycleChunk (ChunkPtr chunk);
    /** Copies the chunk at the slot into the buffer; false when the slot has none. Holds the
        index lock for the copy only. */
    bool copyChunk (size_t slot, Chunk& buffer) const;
    /** Drops the chunk at the slot when it still holds only the empty code. */
    void dropIfEmpty (size_t slot);
    static bool holdsOnly (const Chunk& chunk, Code code);
    /** Frees the chunks that clear dropped, recycling what the pool takes. */
    void releaseDroppedChunks();
    static void freeChunks (Chunk* list);
    /** Swaps in a new index and the fields given. Called under the retire lock. */
    void replaceIndex (Index& index, juce::int64 capacity, Code emptyCode, juce::int64 firstWritten,
                       juce::int64 lastWritten, int numChunks);

    static bool parse (SavedFormReader& reader, juce::int64 capacity, Parsed& parsed);
    static bool parseChunks (SavedFormReader& reader, Parsed& parsed);
    static bool isValidWrittenRange (juce::int64 first, juce::int64 last, juce::int64 capacity);
    /** Writes the codes little-endian, converting the chunk in place on big-endian machines. */
    static void writeCodes (juce::MemoryOutputStream& out, Chunk& chunk);
    /** First written of a store with nothing written. */
    static juce::int64 nothingWrittenFirst (juce::int64 capacity);

    mutable juce::SpinLock m_indexLock;
    mutable juce::SpinLock m_chunkLock;
    /** Serialises clear, re-index and load, and guards the dropped chunks; never taken by set,
        get or save, nor held while chunks are freed. */
    juce::SpinLock m_retireLock;
    Index m_index;
    /** The chunks clears dropped since the last release, owned; guarded by the retire lock. */
    Chunk* m_dropped = nullptr;
    std::atomic<juce::int64> m_capacity{0};
    std::atomic<Code> m_emptyCode{0};
    std::atomic<juce::int64> m_firstWritten{1};
    std::atomic<juce::int64> m_lastWritten{0};
    std::atomic<int> m_numChunks{0};
    std::array<ChunkPtr, spareChunkTarget> m_spareChunks;
    int m_numSpareChunks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryChunkStore)
};

} // namespace lumox
