#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace lumox
{

class SavedFormReader;

/**
    A float per block index for a whole day, in pages of 2048 values that exist only where
    something was written; absent pages read as the empty value.

    The audio thread writes one value per analysis block; the message thread reads, saves and
    loads. The index lock guards every operation; the page lock is taken after it whenever pages
    are created or dropped, and alone for the pool of spare pages.

    Pages for new ranges come from a small pool of spare pages that the owner's thread refills
    (reindex, load and `reserveSparePages`), so that a write into a new page does not allocate on
    the audio thread. Only when the pool is empty does such a write allocate its page itself.
    Clear neither allocates nor frees: the pages it drops refill the pool, and the rest wait aside
    until the owner's thread frees them (`reserveSparePages`, reindex, load).

    Save and load never hold a lock for longer than one scan of the index, one page copy or one
    exchange of pointers: save copies page by page, load parses into a new index and swaps it in
    whole.
*/
class PagedValueStore
{
public:
    static constexpr int valuesPerPage = 2048;
    /** One day at 100 values per second, rounded up to whole pages. */
    static constexpr juce::int64 dayCapacity = 8640512;
    static constexpr juce::int32 savedVersion = 3;
    /** Spare pages kept ready for the audio thread; one page lasts 20.48 s of history. */
    static constexpr int sparePageCount = 4;

    /** A store without index: every write is ignored, every read gives 0. Any thread. */
    PagedValueStore();
    /** Drops every page and the index. Message thread. */
    ~PagedValueStore();

    /** Drops every page and makes room for `capacity` values that read as `emptyValue` until
        written; the capacity must be a positive multiple of 2048 (otherwise false, and the store
        is left as it was). Refills the spare pages. Message thread. */
    bool reindex (juce::int64 capacity, float emptyValue);

    /** Drops every page and marks nothing written. The pages refill the spare pool first and
        the rest are set aside for `reserveSparePages` to free, so a reset served on the audio
        thread neither allocates nor frees. Any thread. */
    void clear();

    /** Stores the value when 0 <= index < capacity; otherwise nothing happens. A new page comes
        from the spare pool when it has one. Audio thread. */
    void set (juce::int64 index, float value);

    /** The stored value, or the empty value where nothing was stored or outside the capacity.
        Any thread. */
    float get (juce::int64 index) const;

    /** Frees the pages that clear set aside (the first of them refill the pool) and tops the
        pool of spare pages up to `sparePageCount`, allocating outside the locks. Message thread,
        from time to time. */
    void reserveSparePages();

    /** Number of spare pages ready for new ranges. Any thread. */
    int getNumSparePages() const;

    /** Number of values the index has room for; 0 before the first reindex. Any thread. */
    juce::int64 getCapacity() const;
    /** True once a reindex succeeded. Any thread. */
    bool isIndexed() const;
    /** Value of positions that hold no written value. Any thread. */
    float getEmptyValue() const;
    /** Number of pages that exist. Any thread. */
    int getNumPages() const;
    /** Lowest index written; the capacity when nothing is written (1 before the first
        reindex). Any thread. */
    juce::int64 getFirstWritten() const;
    /** Highest index written; 0 when nothing is written. Any thread. */
    juce::int64 getLastWritten() const;

    /** Appends the saved form (little-endian): version 3, element size 4, 2048 values per page,
        the slot count, the empty value, first and last written, the page count, then per page
        its 64-bit slot and 2048 floats in ascending slot order. Pages whose every value equals
        the empty value are dropped from the store instead of saved. Any thread but the audio
        thread (hosts save on their own threads while they play). */
    void save (juce::MemoryBlock& block);

    /** Replaces the content with a saved form read at the position. The form must match this
        store's capacity (so the store must be indexed), have a finite empty value, first and
        last written that describe either nothing written or a range inside the capacity, a page
        count no larger than the slot count that the rest of the block holds, and each page slot
        inside the capacity and only once. Anything else returns false and leaves the store and
        the position untouched. On success the position advances past the form. Any thread but
        the audio thread. */
    bool load (const juce::MemoryBlock& block, juce::uint64& position);

private:
    using Page = std::unique_ptr<float[]>;
    using Index = std::vector<Page>;

    struct Header
    {
        juce::int32 slotCount = 0;
        float emptyValue = 0.0f;
        juce::int64 firstWritten = 1;
        juce::int64 lastWritten = 0;
    };

    juce::int64 capacityUnlocked() const;
    /** First written when nothing is written. */
    juce::int64 nothingWrittenFirst() const;
    /** A page filled with the empty value, from the pool or new; null when memory ran out.
        Called under the page lock. */
    Page takePage();
    /** Gives a dropped page to the pool; returns it when the pool is full, for the caller to
        free. Called under the page lock. */
    Page recyclePage (Page page);
    /** Gives a page that clear dropped to the pool, or else sets it aside. Called under the page
        lock. */
    void retirePage (Page page);
    /** Frees the pages set aside by clear outside the page lock, after the pool took what it
        has room for. */
    void releaseRetiredPages();
    /** Copies the page at the slot into the buffer; false when it no longer exists. */
    bool copyPage (size_t slot, float* buffer) const;
    /** Drops the page at the slot when it still holds only the empty value. */
    void dropIfEmpty (size_t slot);
    bool parseHeader (SavedFormReader& reader, Header& header) const;
    bool parsePages (SavedFormReader& reader, const Header& header, Index& index,
                     juce::int32& pageCount) const;

    mutable juce::SpinLock m_indexLock;
    mutable juce::SpinLock m_pageLock;
    Index m_index;
    float m_emptyValue = 0.0f;
    bool m_indexed = false;
    juce::int32 m_pageCount = 0;
    juce::int64 m_firstWritten = 1;
    juce::int64 m_lastWritten = 0;
    std::array<Page, sparePageCount> m_sparePages;
    int m_numSparePages = 0;
    /** The pages clear set aside, owned, each holding the next one's address in its first
        bytes; guarded by the page lock. */
    float* m_retired = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PagedValueStore)
};

} // namespace lumox
